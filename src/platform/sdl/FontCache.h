#pragma once
// Opens fonts by name (files under the assets' fonts/ folder, with or without
// .ttf/.otf, or a path) at a pixel size, and keeps them open. A missing font
// falls back to the default font with a one-time message naming it.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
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
    TTF_Font* get(const std::string& name, int pixelSize);
    // The file a font name resolves to; empty when there is none.
    std::string resolve(const std::string& name) const;
    // The font itself (not the default) resolves and opens.
    bool opens(const std::string& name) const;
    void closeAll();

private:
    TTF_Font* find(const std::string& name, int pixelSize);
    std::string defaultFont() const;
    struct Closer {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    std::string assetDir_;
    // Each font file's bytes, which its open fonts read: declared before
    // them, so it outlives them.
    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, Closer>> open_;
    std::map<std::string, std::string> resolved_;  // name -> file actually used
    std::set<std::string> reported_;
    struct Asked {
        std::string name;
        int size;
        TTF_Font* font;
    };
    std::vector<Asked> asked_;  // fonts asked for, by name and size
};

}  // namespace plat
