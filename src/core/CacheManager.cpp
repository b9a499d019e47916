/*
 * Loads the shared images, the UI and layout sheets and the sprite sequences, and keeps them for
 * the rest of the program. The images go into an invisible group, either all at once through
 * loadImages() or one per loadImagesStep() call. Both ways end in loadImages(), which skips what
 * is already there. The sequences are built from the UI sheet's description, so that must be
 * loaded first. The layout sheet may arrive later and is then loaded from a listener.
 */
#include "core/CacheManager.h"

#include <iterator>
#include <utility>

#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<CacheManager> CSH;

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("CSH", message);
}

// Both ends are included: 0 to 9 gives ten names.
std::vector<std::string> numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int k = first; k <= last; ++k) names.push_back(stem + std::to_string(k));
    return names;
}

}  // namespace

CacheManager::CacheManager() {
    // Without an engine the group stays empty, and cacheImage() then refuses each index, so the
    // loops over it end at once.
    if (plat::Engine* e = plat::engine()) {
        cacheGroup = e->display().newGroup(e->display().stage());
        if (auto* g = cacheGroup.get()) {
            g->isVisible = false;
            g->name = "CSH.cacheGroup";
        }
    }
}

CacheManager::~CacheManager() {
    // The waiting callback uses this object, so it must not outlive it.
    if (plat::Engine* e = plat::engine(); e && layoutWait_) e->lateAssets().cancel(layoutWait_);
    if (auto* g = cacheGroup.get()) g->removeSelf();
}

void CacheManager::loadImages() {
    init();
    cacheImages();
    // The description marks the UI sheet as loaded. If it could not be read it is still empty, and
    // the next call tries again.
    if (uiSheetInfo.empty()) {
        LoadedSheet ui = loadSheet(UI_SHEET_INFO, UI_SHEET_IMAGE);
        uiSheetInfo = std::move(ui.info);
        uiSheet = std::move(ui.sheet);
    }
    buildSequences();
    loadLayoutSheet();
}

void CacheManager::loadLayoutSheet() {
    if (layoutSheet) return;
    plat::Engine* e = plat::engine();
    // Once waiting is over, a missing file no longer counts as late: the load below is attempted
    // and its failure traced.
    const bool later = e && e->lateAssets().waiting() &&
                       !e->files().exists(e->files().path(LAYOUT_SHEET_IMAGE, plat::BaseDir::Resource));
    if (later) {
        if (!layoutWait_) layoutWait_ = e->lateAssets().whenIn([this] {
            // Cleared before the function is entered again, so that it could register a new wait
            // and the destructor does not cancel a spent one.
            layoutWait_ = 0;
            loadLayoutSheet();
        });
        return;
    }
    // The frames are computed from the constants, so unlike the UI sheet this one needs no
    // description file.
    layoutSheetInfo = SheetInfo::grid(LAYOUT_SHEET_SIZE, LAYOUT_SHEET_SIZE, LAYOUT_FRAMES, LAYOUT_FRAME_WIDTH,
                                      LAYOUT_FRAME_HEIGHT, LAYOUT_FRAMES_PER_ROW);
    if (e) layoutSheet = e->display().newImageSheet(LAYOUT_SHEET_IMAGE, layoutSheetInfo.getSheet().frames);
    if (!layoutSheet) trace(std::string("missing ") + LAYOUT_SHEET_IMAGE);
}

bool CacheManager::loadImagesStep() {
    // With the nine images of the table, nine calls return true and the tenth loads the rest and
    // returns false. The caller repeats until false.
    if (cacheImage(nextImage_)) {
        ++nextImage_;
        return true;
    }
    loadImages();  // the sheets and sequences; the images are in already
    return false;
}

void CacheManager::cacheImages() {
    for (std::size_t i = 0; cacheImage(i); ++i) {
    }
}

bool CacheManager::cacheImage(std::size_t index) {
    // Pairs each image member with its file, so one piece of code can fill them all by index.
    const std::pair<plat::Ref<plat::Image> CacheManager::*, const char*> table[] = {
        {&CacheManager::background, "images/background.jpg"},
        {&CacheManager::spinner, "images/spinner.png"},
        {&CacheManager::title, "images/title.png"},
        {&CacheManager::scrollitempanel, "images/scrollitempanel.png"},
        {&CacheManager::hole, "images/hole.png"},
        {&CacheManager::path, "images/path.png"},
        {&CacheManager::peg, "images/peg.png"},
        {&CacheManager::question, "images/question.png"},
        {&CacheManager::shadow, "images/shadow.png"},
    };
    if (index >= std::size(table)) return false;
    plat::Engine* e = plat::engine();
    auto* group = cacheGroup.get();
    if (!e || !group) return false;
    auto& [member, file] = table[index];
    plat::Ref<plat::Image>& slot = this->*member;
    // An image already in place is kept, which makes a second pass over the table cheap.
    if (slot) return true;
    slot = e->display().newImage(*group, file);
    if (!slot) trace(std::string("missing ") + file);
    // True even if the image is missing: false means the end of the table, and would keep the
    // images after it from being loaded.
    return true;
}

void CacheManager::buildSequences() {
    // The place in the sequence is the digit itself, counted from 0, and the period follows the 9
    // as the eleventh frame.
    auto small = numbered("num14x22_", 0, 9);
    small.push_back("num14x22_period");
    smallnumSpriteSpec = sequenceOf(small);
    bignumSpriteSpec = sequenceOf(numbered("bignum", 0, 9));
    threestarSpriteSpec = sequenceOf(numbered("threestar", 0, 3));
    bigstarSpriteSpec = sequenceOf({"star32"});
}

plat::SpriteSequence CacheManager::sequenceOf(const std::vector<std::string>& frameNames) const {
    plat::SpriteSequence seq;
    seq.name = "default";
    for (const auto& name : frameNames) {
        auto index = uiSheetInfo.getFrameIndex(name);
        if (!index) {
            // A gap would shift every later place (a 4 would show as 5), so
            // a sequence with a missing frame shows nothing at all.
            trace("UI sheet has no frame " + name);
            seq.frames.clear();
            break;
        }
        seq.frames.push_back(*index);
    }
    // Zero after a missing frame, since the list has been cleared.
    seq.count = static_cast<int>(seq.frames.size());
    return seq;
}

LoadedSheet CacheManager::loadSheet(const std::string& infoName, const std::string& imageName) {
    LoadedSheet out;
    out.info = SheetInfo::load(infoName);
    plat::Engine* e = plat::engine();
    // The result can be partial: nothing at all if the description is empty, or a description
    // without a sheet if the image fails to load.
    if (!e || out.info.empty()) return out;
    out.sheet = e->display().newImageSheet(imageName, out.info.getSheet().frames);
    if (!out.sheet) {
        trace("missing " + imageName);
        return out;
    }
    int w = e->display().textureWidth(*out.sheet->texture), h = e->display().textureHeight(*out.sheet->texture);
    // A size that differs is only traced and the sheet is still returned; frames cut by the
    // description may then not match the picture.
    if (w != out.info.getSheet().sheetContentWidth || h != out.info.getSheet().sheetContentHeight)
        trace(imageName + " is " + std::to_string(w) + "x" + std::to_string(h) + ", its description says otherwise");
    return out;
}

void preloadImages() {
    if (CSH) CSH->loadImages();
}
