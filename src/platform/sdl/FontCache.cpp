/*
 * A request passes through up to three lookups: the exact requests already answered, the file a
 * name stands for, and the fonts open by file, size and outline. Only when all miss is a font
 * opened, from file bytes that are read once and kept. The cache owns the fonts it hands out, and
 * those pointers hold until closeAll or destruction.
 */
#include "platform/sdl/FontCache.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace plat {

namespace {

// The error_code form keeps a bad path from throwing; a folder does not count as a file.
bool isFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The whole file, or nothing when it cannot be read.
std::vector<unsigned char> readAll(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // 64u << 20 is 67,108,864 bytes, which also keeps the size within the int that find passes to
    // SDL. An empty result makes find open the file by path instead.
    if (ec || !in || size == 0 || size > (64u << 20)) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

}  // namespace

FontCache::FontCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}

// SDL_ttf fonts must be closed before TTF_Quit, so the cache has to be gone, or closeAll called,
// by then.
FontCache::~FontCache() { closeAll(); }

void FontCache::closeAll() {
    // These entries hold plain pointers to fonts that open_ owns, so the two are cleared together.
    // File bytes and resolved names stay for the next get.
    asked_.clear();
    open_.clear();
}

std::string FontCache::resolve(const std::string& name) const {
    if (name.empty()) return {};
    // The first hit wins, folder before extension: "Title" finds fonts/Title.ttf before a Title
    // directly in the asset folder. The bare name comes last and lets a path through.
    const std::string bases[] = {assetDir_ + "/fonts/" + name, assetDir_ + "/" + name, name};
    for (const auto& base : bases) {
        for (const char* ext : {"", ".ttf", ".otf", ".TTF", ".OTF"}) {
            std::string p = base + ext;
            if (isFile(p)) return p;
        }
    }
    return {};
}

std::string FontCache::defaultFont() const {
    const std::string candidates[] = {
        assetDir_ + "/fonts/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
    };
    for (const auto& c : candidates) {
        if (isFile(c)) return c;
    }
    return {};
}

bool FontCache::opens(const std::string& name) const {
    const std::string file = resolve(name);
    if (file.empty()) return false;
    // A trial open that bypasses the cache and stores nothing.
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return false;
    TTF_CloseFont(font);
    return true;
}

TTF_Font* FontCache::get(const std::string& name, int pixelSize, int outline) {
    // A screen asks for a handful of fonts and sizes, over and over.
    for (const Asked& a : asked_)
        if (a.size == pixelSize && a.outline == outline && a.name == name) return a.font;
    TTF_Font* font = find(name, pixelSize, outline);
    // Failures are not remembered here, so a null result goes through find again on the next
    // request.
    if (font) asked_.push_back({name, pixelSize, outline, font});
    return font;
}

TTF_Font* FontCache::find(const std::string& name, int pixelSize, int outline) {
    auto known = resolved_.find(name);
    if (known == resolved_.end()) {
        std::string file = resolve(name);
        if (file.empty()) {
            file = defaultFont();
            if (!name.empty() && reported_.insert(name).second) {
                std::cerr << "missing font: " << name << " (using the default font)\n";
            }
        }
        // The default's path, or an empty one, is stored too, so the disk is searched once for
        // each name and a font file added later goes unnoticed.
        known = resolved_.emplace(name, file).first;
    }
    const std::string& file = known->second;
    if (file.empty()) {
        if (reported_.insert("").second) std::cerr << "no default font found: texts stay empty\n";
        return nullptr;
    }
    // Keyed by file, not name, so two missing names that fall back to the default share one font.
    auto key = std::make_tuple(file, pixelSize, outline);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second.get();
    // Read once and opened from memory at every size: FreeType reads glyphs
    // from a file with a seek and a read each, from memory with none.
    auto bytes = files_.find(file);
    if (bytes == files_.end()) bytes = files_.emplace(file, readAll(file)).first;
    // SDL reads these bytes in place without copying them, and map entries do not move when others
    // are added. The 1 makes SDL_ttf close the stream along with the font.
    TTF_Font* font = bytes->second.empty()
                         ? TTF_OpenFont(file.c_str(), pixelSize)
                         : TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size())),
                                          1, pixelSize);
    if (!font) {
        if (reported_.insert(file).second) std::cerr << "cannot open font " << file << ": " << TTF_GetError() << "\n";
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_.emplace(key, std::unique_ptr<TTF_Font, Closer>(font));
    return font;
}

}  // namespace plat
