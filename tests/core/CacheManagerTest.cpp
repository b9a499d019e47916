/*
 * Checks how sprite sheets are described, loaded and cached. SheetInfo turns a JSON text or a grid
 * layout into frames numbered from 1, with names that point at them; the plain tests feed it small
 * inputs by hand. The fixture tests use the shared cache CSH, which the fixture has already
 * filled, and compare it with the description file on disk and with sizes written out here.
 * Loading is followed too: a second CacheManager filled step by step has to end up like CSH, and
 * preloadImages() must cope with a full cache and with none.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "UiFixture.h"

namespace {

TEST(SheetInfoTest, ParsesFramesAndIndex) {
    const char* text = R"({"sheet": {"sheetContentWidth": 64, "sheetContentHeight": 32,
        "frames": [{"x": 0, "y": 0, "width": 16, "height": 16}, {"x": 16, "y": 0, "width": 32, "height": 8}]},
        "frameIndex": {"a": 1, "b": 2}})";
    SheetInfo info = SheetInfo::parse(text);
    EXPECT_EQ(info.getSheet().sheetContentWidth, 64);
    EXPECT_EQ(info.numFrames(), 2);
    EXPECT_EQ(info.getFrameIndex("b"), 2);
    EXPECT_EQ(info.getFrameIndex("nope"), std::nullopt);
    // Names and numbers lead to the same records: "b" is 2, the second record, 32 wide. A number
    // past the list gives null.
    ASSERT_NE(info.frame("b"), nullptr);
    EXPECT_EQ(info.frame("b")->width, 32);
    EXPECT_EQ(info.frame(3), nullptr);
}

TEST(SheetInfoTest, DropsWhatItCannotTrust) {
    std::string problems;
    // Frame 2 reaches outside the sheet, "c" points past the list, "d" is not a number.
    const char* text = R"({"sheet": {"sheetContentWidth": 32, "sheetContentHeight": 32,
        "frames": [{"x": 0, "y": 0, "width": 16, "height": 16}, {"x": 24, "y": 0, "width": 16, "height": 16}]},
        "frameIndex": {"a": 1, "b": 2, "c": 9, "d": "1"}})";
    // Frame 2 would end at 24 + 16 = 40 on a sheet 32 wide. Its name is dropped but its place in
    // the list is kept, since removing it would renumber the frames behind it.
    SheetInfo info = SheetInfo::parse(text, &problems);
    EXPECT_EQ(info.numFrames(), 2);  // positions keep their numbers
    EXPECT_EQ(info.getFrameIndex("a"), 1);
    EXPECT_EQ(info.getFrameIndex("b"), std::nullopt);
    EXPECT_EQ(info.getFrameIndex("c"), std::nullopt);
    EXPECT_EQ(info.getFrameIndex("d"), std::nullopt);
    EXPECT_FALSE(problems.empty());

    // Text that is empty, malformed or lacks the expected fields gives an empty result, not an
    // exception.
    for (const char* bad : {"", "not json", "[]", R"({"sheet": {"frames": []}})"}) {
        EXPECT_TRUE(SheetInfo::parse(bad).empty()) << bad;
    }
}

TEST(SheetInfoTest, LayoutGridNumbersLeftToRightTopToBottom) {
    SheetInfo g = SheetInfo::grid(1024, 1024, 40, 128, 112, 8);
    ASSERT_EQ(g.numFrames(), 40);
    EXPECT_EQ(g.frame(1)->x, 0);
    EXPECT_EQ(g.frame(9)->y, 112);
    // With 8 columns, frame 40 has 39 before it: 39 / 8 is row 4 and the remainder 7 is the
    // column, both counted from 0.
    const plat::SheetFrame* last = g.frame(40);  // last of the fifth row
    EXPECT_EQ(last->x, 7 * 128);
    EXPECT_EQ(last->y, 4 * 112);
    EXPECT_EQ(last->width, 128);
    EXPECT_EQ(last->height, 112);
}

class CacheManagerTest : public UiFixture {};

TEST_F(CacheManagerTest, ReadsEveryFrameOfTheUiSheetAsWritten) {
    // The art test checks the description file against the sheet; here the
    // cache's reading of it is checked against the file itself.
    std::ifstream in(std::string(VELLORA_ASSET_DIR) + "/images/uisheet.json");
    auto doc = nlohmann::json::parse(in);
    ASSERT_FALSE(CSH->uiSheetInfo.empty());
    ASSERT_TRUE(CSH->uiSheet);
    EXPECT_EQ(CSH->uiSheetInfo.getSheet().sheetContentWidth, 512);
    EXPECT_EQ(CSH->uiSheetInfo.frameIndex().size(), doc["frameIndex"].size());
    for (const auto& [name, pos] : doc["frameIndex"].items()) {
        auto index = CSH->uiSheetInfo.getFrameIndex(name);
        ASSERT_EQ(index, pos.get<int>()) << name;
        // Frame numbers start at 1 and the JSON array at 0, hence the - 1.
        const auto& rec = doc["sheet"]["frames"][*index - 1];
        const plat::SheetFrame* f = CSH->uiSheet->frame(*index);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->x, rec["x"].get<int>()) << name;
        EXPECT_EQ(f->width, rec["width"].get<int>()) << name;
        EXPECT_EQ(f->height, rec["height"].get<int>()) << name;
    }
    EXPECT_EQ(CSH->uiSheetInfo.getFrameIndex("no_such_frame"), std::nullopt);
}

TEST_F(CacheManagerTest, SequencesShowTheirFramesAtTheirSizes) {
    struct Case {
        const plat::SpriteSequence* seq;
        size_t places;
        int w, h;
    };
    const Case cases[] = {
        {&CSH->smallnumSpriteSpec, 11, 14, 22},
        {&CSH->bignumSpriteSpec, 10, 48, 64},
        {&CSH->threestarSpriteSpec, 4, 80, 24},
        {&CSH->bigstarSpriteSpec, 1, 32, 32},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.seq->frames.size(), c.places);
        EXPECT_EQ(c.seq->name, "default");
        for (int index : c.seq->frames) {
            EXPECT_EQ(CSH->uiSheet->frame(index)->width, c.w);
            EXPECT_EQ(CSH->uiSheet->frame(index)->height, c.h);
        }
    }
    // A place in the sequence stands for a character: the small period follows ten other places at
    // 10, and the big 7 sits at 7. The order of the frames therefore matters as much as their
    // sizes.
    EXPECT_EQ(CSH->smallnumSpriteSpec.frames[10], CSH->uiSheetInfo.getFrameIndex("num14x22_period"));
    EXPECT_EQ(CSH->bignumSpriteSpec.frames[7], CSH->uiSheetInfo.getFrameIndex("bignum7"));
}

TEST_F(CacheManagerTest, SequenceWithAMissingFrameShowsNothingRatherThanShiftedDigits) {
    // Skipping the missing name would move "bignum2" to place 1, where it would be shown for a 1,
    // so the whole sequence is left empty.
    auto seq = CSH->sequenceOf({"bignum0", "bignum_missing", "bignum2"});
    EXPECT_TRUE(seq.frames.empty());
    EXPECT_EQ(seq.count, 0);
}

// In parts (a preload spread over frames): one cached image a call, then
// the sheets and sequences, and in the end what loadImages() gives.
TEST_F(CacheManagerTest, InPartsOneImageACallThenTheSheets) {
    CacheManager parts;
    int calls = 0;
    // True means more is to come. The nine true calls load one image each, and the tenth, which
    // returns false, brings the sheets and sequences. The limit of 50 stops a loader that never
    // finishes.
    while (parts.loadImagesStep()) {
        ++calls;
        ASSERT_LT(calls, 50);
        EXPECT_FALSE(parts.uiSheet) << "the sheet comes after the images, call " << calls;
    }
    EXPECT_EQ(calls, 9);
    for (const auto* image : {&parts.background, &parts.spinner, &parts.title, &parts.scrollitempanel, &parts.hole,
                              &parts.path, &parts.peg, &parts.question, &parts.shadow})
        EXPECT_TRUE(*image);
    ASSERT_TRUE(parts.uiSheet);
    EXPECT_EQ(parts.bignumSpriteSpec.count, CSH->bignumSpriteSpec.count);
    EXPECT_TRUE(parts.layoutSheet);
}

TEST_F(CacheManagerTest, CachedImagesStayInAnInvisibleGroup) {
    ASSERT_TRUE(CSH->cacheGroup);
    EXPECT_FALSE(CSH->cacheGroup->isVisible);
    ASSERT_TRUE(CSH->background);
    ASSERT_TRUE(CSH->spinner);
    EXPECT_EQ(CSH->spinner->parent(), CSH->cacheGroup.get());
    int n = CSH->cacheGroup->numChildren();
    // An unchanged child count shows that no image was added to the group a second time.
    preloadImages();  // a second run reloads nothing
    EXPECT_EQ(CSH->cacheGroup->numChildren(), n);
    EXPECT_EQ(CSH->layoutSheetInfo.numFrames(), 40);
}

TEST_F(CacheManagerTest, PaletteSheetLoadsWithItsThreeFrames) {
    LoadedSheet p = CacheManager::loadPaletteSheet();
    ASSERT_TRUE(p.sheet);
    const std::tuple<const char*, int, int> frames[] = {
        {"garage_palette", 120, 312}, {"garage_thumbhs", 16, 16}, {"garage_thumbv", 12, 40}};
    for (const auto& [name, w, h] : frames) {
        auto index = p.info.getFrameIndex(name);
        ASSERT_TRUE(index) << name;
        EXPECT_EQ(p.sheet->frame(*index)->width, w);
        EXPECT_EQ(p.sheet->frame(*index)->height, h);
    }
}

TEST(CacheManagerAbsentTest, PreloadWithoutTheCacheDoesNothing) {
    // A plain TEST, so no fixture fills CSH. The check stops the test if a cache were left over
    // from elsewhere, as the call below would then prove nothing.
    ASSERT_FALSE(CSH);
    preloadImages();
    EXPECT_FALSE(CSH);
}

}  // namespace
