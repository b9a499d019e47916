#pragma once
// Opens fonts by name (files under the assets' fonts/ folder, with or without
// .ttf/.otf, or a path) at a pixel size and an outline width, and keeps them
// open: one font object for each, since an outline set on a font applies to
// everything it renders. A missing font
// falls back to the default font with a one-time message naming it.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace plat {

class FontCache {
public:
    explicit FontCache(std::string assetDir);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr only when neither the font nor the default can be opened.
    // outline > 0: the font renders its glyphs' outlines that many pixels wide.
    TTF_Font* get(const std::string& name, int pixelSize, int outline = 0);
    // The file a font name resolves to; empty when there is none.
    std::string resolve(const std::string& name) const;
    // The font itself (not the default) resolves and opens.
    bool opens(const std::string& name) const;
    void closeAll();

private:
    TTF_Font* find(const std::string& name, int pixelSize, int outline);
    std::string defaultFont() const;
    struct Closer {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    std::string assetDir_;
    // Each font file's bytes, which its open fonts read: declared before
    // them, so it outlives them.
    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, Closer>> open_;
    std::map<std::string, std::string> resolved_;  // name -> file actually used
    std::set<std::string> reported_;
    struct Asked {
        std::string name;
        int size;
        int outline;
        TTF_Font* font;
    };
    std::vector<Asked> asked_;  // fonts asked for, by name, size and outline
};

}  // namespace plat
