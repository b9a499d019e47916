// Alerts drawn by the engine, and the e-mail link.
#include <gtest/gtest.h>

#include <vector>

#include "platform/EngineFixture.h"
#include "platform/services/DesktopNative.h"

using namespace plat;

class NativeTest : public EngineFixture {
protected:
    void showAlert(std::vector<std::string> buttons) {
        native().showAlert({"Reset?", "All statistics will be lost.", std::move(buttons),
                            [this](int i) { answers.push_back(i); }});
    }
    Native& native() { return engine->native(); }
    std::vector<int> answers;
};

TEST_F(NativeTest, AlertIsModalAndAnsweredByTappingAButton) {
    auto below = rect(display().stage(), 0, 0, 480, 853);
    int touchesBelow = 0;
    below->onTouch = [&](const TouchEvent&) { return ++touchesBelow, true; };
    below->onTap = [&](const TapEvent&) { return ++touchesBelow, true; };
    showAlert({"Cancel", "Reset"});
    ASSERT_TRUE(native().alertShowing());
    frames(2);  // the frame loop goes on
    // A corner of the screen, outside the panel: swallowed by the backdrop.
    events().injectTouch(TouchPhase::Began, 5, 5);
    events().injectTouch(TouchPhase::Ended, 5, 5);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(answers.empty());
    // Find the second button and tap its centre.
    DisplayObject* button = nullptr;
    for (auto& layer : display().systemLayer().children())
        for (auto& obj : static_cast<Group&>(*layer).children())
            if (obj->name == "alert button 2") button = obj.get();
    ASSERT_NE(button, nullptr);
    Bounds b = button->contentBounds();
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    int before = display().liveObjects();
    events().injectTouch(TouchPhase::Began, cx, cy);
    events().injectTouch(TouchPhase::Ended, cx, cy);
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_FALSE(native().alertShowing());
    EXPECT_LT(display().liveObjects(), before);
    events().injectTouch(TouchPhase::Began, 5, 5);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(NativeTest, AlertsQueueAndAnswerFromCode) {
    showAlert({"OK"});
    showAlert({"A", "B", "C"});
    EXPECT_FALSE(native().answerAlert(2));  // the first has one button
    EXPECT_TRUE(native().answerAlert(1));
    EXPECT_TRUE(native().alertShowing());  // the second comes up
    native().cancelAlert();
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_FALSE(native().alertShowing());
    EXPECT_FALSE(native().answerAlert(1));
    EXPECT_EQ(display().systemLayer().numChildren(), 0);
}

TEST_F(NativeTest, DesktopOffersNoShareSheet) {
    EXPECT_FALSE(native().canShowShareSheet());
    EXPECT_FALSE(native().showShareSheet("hi", "https://example.org", ""));
    EXPECT_TRUE(native().openURL("https://example.org"));  // headless: logged only
    EXPECT_FALSE(native().openURL(""));
}

TEST(DesktopNative, MailtoLinkEncodesSubjectAndBody) {
    EXPECT_EQ(DesktopNative::mailtoLink("help@example.org", "Vellora", "Regarding Vellora version 1.1.2:\nHi & bye?"),
              "mailto:help@example.org?subject=Vellora&body=Regarding%20Vellora%20version%201.1.2%3A%0AHi%20%26%20bye%3F");
}
