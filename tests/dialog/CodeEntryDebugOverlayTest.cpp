// The keypad's star key and the debug overlay of a release build: made on
// the first press, then switched off and on.
#include "core/DebugInfo.h"
#include "dialog/CodeEntryFixture.h"

namespace {

class CodeEntryDebugOverlayTest : public CodeEntryFixture {};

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
