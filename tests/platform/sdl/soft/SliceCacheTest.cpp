// When the software renderer's exact-size copies are made: a size still
// moving waits a second, but a second draw of a size that already has its
// copy, and a large image drawn for the first time, get theirs at once (the
// incoming screen of a fade must not take the slow path for the whole fade).
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/soft/SliceCache.h"
#include "platform/sdl/SdlTexture.h"

namespace {

class SliceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        registry_ = std::make_shared<plat::TextureRegistry>();
        SDL_Texture* raw = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
        ASSERT_NE(raw, nullptr);
        image_ = std::make_unique<plat::Texture>(raw, 256, 256, registry_);
        cache_ = std::make_unique<plat::SliceCache>(renderer_);
    }
    void TearDown() override {
        cache_.reset();
        image_.reset();
        registry_->releaseAll();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    plat::SliceCache::Use take(int side, bool fresh, std::uint64_t state = 0) {
        return cache_->take(*image_, SDL_Rect{0, 0, 256, 256}, side, side, false, false, 0xffffff, state, fresh);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<plat::TextureRegistry> registry_;
    std::unique_ptr<plat::Texture> image_;
    std::unique_ptr<plat::SliceCache> cache_;
};

TEST_F(SliceCacheTest, AScaledSizeWaitsASecondThenASecondDrawOfItIsCopiedAtOnce) {
    for (int frame = 1; frame <= 30; ++frame) {
        cache_->beginFrame();
        EXPECT_TRUE(take(40, false).unsettled) << "frame " << frame;
    }
    cache_->beginFrame();
    EXPECT_NE(take(40, false).texture, nullptr) << "held for a second";

    cache_->beginFrame();
    const auto first = take(40, false);
    EXPECT_NE(first.texture, nullptr);
    const auto second = take(40, false, 2);  // the same picture on the screen fading in
    EXPECT_NE(second.texture, nullptr);
    EXPECT_NE(second.texture, first.texture);
    EXPECT_TRUE(second.madeNew);
    EXPECT_EQ(cache_->count(), 2u);
}

// Like items in one state (the panels of a list) share one slice; each
// state keeps its own from frame to frame.
TEST_F(SliceCacheTest, DrawsInOneStateShareASliceAndEachStateKeepsItsOwn) {
    for (int frame = 0; frame < 3; ++frame) {
        cache_->beginFrame();
        const auto a = take(100, true), b = take(100, true), c = take(100, true, 2), d = take(100, true);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_EQ(a.texture, d.texture);
        EXPECT_NE(a.texture, c.texture);
        EXPECT_FALSE(b.stateChanged || d.stateChanged);
        if (frame > 0) {
            EXPECT_FALSE(a.stateChanged || c.stateChanged) << "frame " << frame;
        }
        EXPECT_EQ(cache_->count(), 2u);
    }
}

TEST_F(SliceCacheTest, FreshImagesAreCopiedAtOnceWhenLargeAndWaitWhenSmall) {
    cache_->beginFrame();
    EXPECT_NE(take(64, true).texture, nullptr) << "64 x 64 pixels";
    EXPECT_TRUE(take(63, true).unsettled) << "63 x 63 pixels";
    EXPECT_TRUE(take(20, true).unsettled);
    EXPECT_NE(take(256, true).texture, nullptr) << "drawn as it is";
}

// Only what makes SDL rebuild a blit counts as a change of state.
TEST_F(SliceCacheTest, ReportsAChangeOfStateOnlyWhenItDiffers) {
    cache_->beginFrame();
    EXPECT_TRUE(take(100, true, 2).stateChanged) << "first draw";
    cache_->beginFrame();
    EXPECT_FALSE(take(100, false, 2).stateChanged);
    cache_->beginFrame();
    EXPECT_TRUE(take(100, false, 3).stateChanged);
}

}  // namespace
