// The browser side of the game's web back end (src/platform/web): page size
// and safe area, the page's events, fetch, device facts and the flush of the
// stored files. Each function is called from C++ by its name.
mergeInto(LibraryManager.library, {
  // Pulled in by name at link time: SDL's audio resumes the Web Audio context
  // on the first touch or click through autoResumeAudioContext.
  js_keep_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  js_keep_runtime: function () {},

  js_page_width_px: function () {
    return Math.max(1, Math.round(window.innerWidth * (window.devicePixelRatio || 1)));
  },
  js_page_height_px: function () {
    return Math.max(1, Math.round(window.innerHeight * (window.devicePixelRatio || 1)));
  },
  // One inset from env(safe-area-inset-*) in device pixels (0 top, 1 bottom,
  // 2 left, 3 right), read from the page's probe element.
  js_safe_inset_px: function (side) {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return 0;
    var names = ['padding-top', 'padding-bottom', 'padding-left', 'padding-right'];
    var css = parseFloat(getComputedStyle(probe).getPropertyValue(names[side])) || 0;
    return Math.round(css * (window.devicePixelRatio || 1));
  },

  // The back gesture or button pops a history entry that the page pushed; it
  // is pushed again at once, so the browser never leaves the game. pagehide
  // counts as the page hidden.
  js_install_page_listeners: function () {
    var call = function (name, arg) { var fn = Module['_' + name]; if (fn) fn(arg); };
    var guard = function () { history.pushState({ vellora: true }, ''); };
    if (!history.state || !history.state.vellora) guard();
    window.addEventListener('popstate', function () { guard(); call('vellora_page_back', 0); });
    document.addEventListener('visibilitychange', function () { call('vellora_page_visibility', document.hidden ? 1 : 0); });
    window.addEventListener('pagehide', function () { call('vellora_page_visibility', 1); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) call('vellora_page_visibility', 0); });
    window.addEventListener('resize', function () { call('vellora_page_resize', 0); });
  },

  // fetch(url) with a time-out; the result comes back through
  // vellora_http_done (status 0 and an error text when it failed).
  js_start_fetch: function (id, url, timeoutMs) {
    var target = UTF8ToString(url);
    var ctl = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = ctl && timeoutMs > 0 ? setTimeout(function () { ctl.abort(); }, timeoutMs) : null;
    var send = function (status, body, error) {
      if (timer) clearTimeout(timer);
      var b = allocateUTF8(body), e = allocateUTF8(error);
      try { Module['_vellora_http_done'](id, status, b, e); } finally { _free(b); _free(e); }
    };
    fetch(target, { method: 'GET', signal: ctl ? ctl.signal : undefined, credentials: 'omit', redirect: 'follow' })
      .then(function (r) { return r.text().then(function (t) { send(r.status, t, ''); }); })
      .catch(function (err) {
        send(0, '', err && err.name === 'AbortError' ? 'timed out' : String((err && err.message) || err));
      });
  },

  // What the browser says of itself: kind 0 its name and version
  // ("Chrome 120.0"), 1 the device ("Linux; Android 14; Pixel 7").
  js_browser_fact: function (kind) {
    var ua = navigator.userAgent || '';
    var text = '';
    if (kind === 0) {
      var m = ua.match(/(Edg|OPR|Firefox|CriOS|Chrome|Version)\/([\d.]+)/);
      var names = { Edg: 'Edge', OPR: 'Opera', CriOS: 'Chrome', Version: 'Safari' };
      text = m ? (names[m[1]] || m[1]) + ' ' + m[2] : ua.slice(0, 60);
    } else {
      var inner = ua.match(/\(([^)]*)\)/);
      var parts = inner ? inner[1].split(';').map(function (s) { return s.trim(); })
        .filter(function (s) { return s && s !== 'K' && s !== 'U'; }) : [];
      text = parts.slice(0, 3).join('; ') || navigator.platform || 'Browser';
    }
    return allocateUTF8(text);
  },
  js_heap_bytes: function () { return HEAP8.length; },

  // The share sheet where the browser has one; else the clipboard, through
  // the asynchronous clipboard where it is allowed and a selected text
  // field where it is not (plain http).
  js_share_text: function (textPtr, urlPtr) {
    var text = UTF8ToString(textPtr), url = UTF8ToString(urlPtr);
    if (navigator.share) {
      navigator.share({ text: text, url: url }).catch(function (err) {
        if (!err || err.name !== 'AbortError') console.warn('share failed: ' + err);
      });
      return 1;
    }
    var both = url ? text + '\n' + url : text;
    var viaField = function () {
      var field = document.createElement('textarea');
      field.value = both;
      field.setAttribute('readonly', '');
      field.style.position = 'fixed';
      field.style.opacity = '0';
      document.body.appendChild(field);
      field.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
      field.remove();
      return ok;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(both).catch(function (err) {
        if (!viaField()) console.warn('the clipboard cannot be written: ' + err);
      });
      return 2;
    }
    return viaField() ? 2 : 0;
  },

  js_page_address: function (part) {
    var l = window.location;
    var text = part === 0 ? l.hash.replace(/^#/, '') : part === 1 ? l.search.replace(/^\?/, '') : l.origin + l.pathname;
    return allocateUTF8(text);
  },

  js_flush_documents: function () {
    if (Module.vellora && Module.vellora.flushDocuments) Module.vellora.flushDocuments();
  },
});
