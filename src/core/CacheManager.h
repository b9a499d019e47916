#pragma once
// CSH: the image cache. Loads the UI sheet and the layout sheet once, defines
// the sprite sequences that the digit displays and star effects animate, and
// keeps the large single images loaded for the whole run (in an invisible
// group), so screens rebuilt on every visit never wait for them.
#include <memory>
#include <string>

#include "core/SheetInfo.h"
#include "platform/Display.h"
#include "platform/Ref.h"

// A sheet description with its loaded image.
struct LoadedSheet {
    SheetInfo info;
    std::shared_ptr<plat::ImageSheet> sheet;  // nullptr when the image is missing
};

class CacheManager {
public:
    static constexpr const char* UI_SHEET_INFO = "images/uisheet.json";
    static constexpr const char* UI_SHEET_IMAGE = "images/uisheet.png";
    static constexpr const char* LAYOUT_SHEET_IMAGE = "images/layoutsheet.png";
    static constexpr const char* PALETTE_SHEET_INFO = "images/palettesheet.json";
    static constexpr const char* PALETTE_SHEET_IMAGE = "images/palettesheet.png";
    static constexpr int LAYOUT_SHEET_SIZE = 1024;
    static constexpr int LAYOUT_FRAMES = 40;
    static constexpr int LAYOUT_FRAME_WIDTH = 128;
    static constexpr int LAYOUT_FRAME_HEIGHT = 112;
    static constexpr int LAYOUT_FRAMES_PER_ROW = 8;

    // Creates the invisible cache group on the engine's stage.
    CacheManager();
    ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    void init() {}
    // The image step of the preload: the cached images, the UI sheet and its
    // sequences, the layout sheet. Safe to call again (reloads nothing twice).
    void loadImages();
    // The same in parts, one per call: each cached image, then the rest of
    // loadImages(). True while parts remain.
    bool loadImagesStep();
    // The board thumbnails; in the browser the sheet comes after the title,
    // and is loaded when it lands.
    void loadLayoutSheet();

    // A sprite sequence "default" on the UI sheet with the named frames, in
    // order; empty (and traced) when the sheet lacks one of them.
    plat::SpriteSequence sequenceOf(const std::vector<std::string>& frameNames) const;
    // Reads a sheet description and its image, for dialogs that load their
    // own sheet when they are built (the palette dialog).
    static LoadedSheet loadSheet(const std::string& infoName, const std::string& imageName);
    static LoadedSheet loadPaletteSheet() { return loadSheet(PALETTE_SHEET_INFO, PALETTE_SHEET_IMAGE); }

    plat::Ref<plat::Group> cacheGroup;
    plat::Ref<plat::Image> background, spinner, title, scrollitempanel, hole, path, peg, question, shadow;

    SheetInfo uiSheetInfo;
    std::shared_ptr<plat::ImageSheet> uiSheet;
    plat::SpriteSequence smallnumSpriteSpec, bignumSpriteSpec, threestarSpriteSpec, bigstarSpriteSpec;

    SheetInfo layoutSheetInfo;
    std::shared_ptr<plat::ImageSheet> layoutSheet;

private:
    int layoutWait_ = 0;  // the late-asset listener while the sheet is on its way
    std::size_t nextImage_ = 0;  // the next cached image for loadImagesStep()
    void cacheImages();
    bool cacheImage(std::size_t index);  // false past the last
    void buildSequences();
};

extern std::unique_ptr<CacheManager> CSH;

// The preloader's image step: fills CSH; nothing when CSH is absent.
void preloadImages();
