// The keypad's star key and the debug overlay of a release build: made on
// the first press, then switched off and on.
#include <algorithm>

#include "core/DebugInfo.h"
#include "dialog/CodeEntry.h"
#include "scene/Info.h"
#include "scene/MenuFixture.h"

namespace {

class CodeEntryDebugOverlayTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        go(Info::NAME);
        storyboard->showOverlay(CodeEntry::NAME, {.effect = "fade", .time = 100, .isModal = true,
                                                  .modalParentName = Info::NAME});
        frames(5);
        ASSERT_NE(keypad(), nullptr);
    }
    CodeEntry* keypad() const { return dynamic_cast<CodeEntry*>(storyboard->getNamedOverlay(CodeEntry::NAME)); }
    void type(const std::string& keys) {
        for (char k : keys) {
            const auto& labels = CodeEntry::KEYS;
            const auto at = std::find(labels.begin(), labels.end(), std::string(1, k)) - labels.begin();
            ASSERT_LT(at, 12);
            tapOn(keypad()->keys()[at]->object().get());
        }
    }
};

}  // namespace

TEST_F(CodeEntryDebugOverlayTest, StarKeyTogglesTheOverlayOfAReleaseBuild) {
    ASSERT_TRUE(DBG);
    ASSERT_FALSE(DBG->debugGroup) << "a release build never made it";
    type("1*");
    EXPECT_FALSE(DBG->debugGroup) << "1 then star is no code";
    type("#*");
    ASSERT_TRUE(DBG->debugGroup);
    EXPECT_TRUE(DBG->isActive);
    EXPECT_TRUE(DBG->debugGroup->isVisible);
    frames(30);
    EXPECT_EQ(DBG->fpsText->text(), "FPS: 30.00");
    type("*");
    EXPECT_FALSE(DBG->isActive);
    EXPECT_FALSE(DBG->debugGroup->isVisible);
}
