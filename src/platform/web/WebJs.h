#pragma once
// The page-side functions of the web back end (web/library.js).
extern "C" {
int js_page_width_px();
int js_page_height_px();
int js_safe_inset_px(int side);  // 0 top, 1 bottom, 2 left, 3 right
void js_install_page_listeners();
void js_start_fetch(int id, const char* url, int timeoutMs);
char* js_browser_fact(int kind);  // malloc'ed; the caller frees it
double js_heap_bytes();
void js_flush_documents();
// navigator.share with the text and link (1), else the clipboard (2); 0 when
// neither is there.
int js_share_text(const char* text, const char* url);
// A part of the page's address (0 the fragment after '#', 1 the query after
// '?', 2 the address without either); malloc'ed, the caller frees it.
char* js_page_address(int part);
}
