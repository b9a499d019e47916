// Alerts drawn by the engine, the e-mail link and the e-mail draft.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/services/DesktopNative.h"
#include "platform/services/MailDraft.h"

using namespace plat;

// Drives the engine's native services as a player and as game code would: alerts answered by
// injected touches or direct calls, text shared to the clipboard, links opened and e-mail
// composed. Alerts report through a callback that appends to a shared list, so a test shows its
// alerts, answers them and then reads the list in order. The mail tests go by what is left behind,
// reading the log and the draft files, while the link and draft formatting is also checked
// directly without an engine.
class NativeTest : public EngineFixture {
protected:
    // The callback keeps a pointer to the fixture, so an alert must not be answered after the test
    // object is gone.
    void showAlert(std::vector<std::string> buttons) {
        native().showAlert({"Reset?", "All statistics will be lost.", std::move(buttons),
                            [this](int i) { answers.push_back(i); }});
    }
    // Fetched anew on each call, because a test may start a second engine, as the clipboard test
    // does; a kept reference would still point at the first.
    Native& native() { return engine->native(); }
    // Button numbers in the order the answers came, counted from 1; 0 stands for a cancelled
    // alert.
    std::vector<int> answers;
};

TEST_F(NativeTest, AlertIsModalAndAnsweredByTappingAButton) {
    auto below = rect(display().stage(), 0, 0, 480, 853);
    int touchesBelow = 0;
    // Both listeners count, so neither a raw touch nor a finished tap can slip through the alert
    // unnoticed.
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
    // The button is found by name, since its place depends on the panel's layout. The cast relies
    // on everything directly in the system layer being a group.
    for (auto& layer : display().systemLayer().children())
        for (auto& obj : static_cast<Group&>(*layer).children())
            if (obj->name == "alert button 2") button = obj.get();
    ASSERT_NE(button, nullptr);
    Bounds b = button->contentBounds();
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    // Taken while the alert is still up, so the later comparison shows that answering frees its
    // objects and does not merely hide them.
    int before = display().liveObjects();
    events().injectTouch(TouchPhase::Began, cx, cy);
    events().injectTouch(TouchPhase::Ended, cx, cy);
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_FALSE(native().alertShowing());
    EXPECT_LT(display().liveObjects(), before);
    // The same corner as before, now with no alert in the way. Only the start of a touch is sent,
    // so the count is exactly 1, with no tap added.
    events().injectTouch(TouchPhase::Began, 5, 5);
    EXPECT_EQ(touchesBelow, 1);
}

// With a look, the panel and the buttons are pictures in slices; the boxes
// under them are hidden but still take the taps.
TEST_F(NativeTest, AWoodenAlertLooksItsPartAndStillAnswers) {
    const Color cream{1, 0.96f, 0.9f, 1};
    native().setAlertLook([cream] {
        AlertLook look;
        look.panel = {"images/panel.png", 32, 16};
        look.button = {"images/panelbutton.png", 12, 12};
        look.title = look.message = look.label = cream;
        return look;
    });
    showAlert({"Cancel", "Reset"});
    Group& alert = static_cast<Group&>(*display().systemLayer().children().back());
    int panels = 0, plates = 0;
    DisplayObject* button = nullptr;
    // Each picture lies exactly over the box it dresses, drawn just before it.
    std::vector<Bounds> pictures, boxes;
    for (auto& obj : alert.children()) {
        // A comparison adds 0 or 1, so these count the pictures by name: one panel, and one plate
        // for each of the two buttons.
        panels += obj->name == "images/panel.png";
        plates += obj->name == "images/panelbutton.png";
        if (obj->name == "images/panel.png" || obj->name == "images/panelbutton.png")
            pictures.push_back(obj->contentBounds());
        // Only hidden rectangles are collected; one that is still visible is not a box dressed by
        // a picture. Both lists fill in drawing order, so equal indexes belong together.
        if (obj->kind() == Kind::Rect && !obj->isVisible) boxes.push_back(obj->contentBounds());
        if (obj->name == "alert button 2") button = obj.get();
        if (obj->kind() == Kind::Text) {
            EXPECT_FLOAT_EQ(static_cast<Text&>(*obj).fill.g, cream.g);
        }
    }
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(plates, 2);
    // Has to stop the test on a mismatch, because the loop below indexes the pictures by the
    // number of boxes.
    ASSERT_EQ(pictures.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(pictures[i].xMin, boxes[i].xMin, 1e-6);
        EXPECT_NEAR(pictures[i].xMax, boxes[i].xMax, 1e-6);
        EXPECT_NEAR(pictures[i].yMin, boxes[i].yMin, 1e-6);
        EXPECT_NEAR(pictures[i].yMax, boxes[i].yMax, 1e-6);
    }
    ASSERT_NE(button, nullptr);
    // Being invisible must not keep the box from being hit: the tap that follows goes to its
    // centre and still answers 2.
    EXPECT_FALSE(button->isVisible);
    const Bounds b = button->contentBounds();
    events().injectTouch(TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    events().injectTouch(TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_EQ(answers, (std::vector<int>{2}));
    native().setAlertLook({});
}

TEST_F(NativeTest, AlertsQueueAndAnswerFromCode) {
    showAlert({"OK"});
    showAlert({"A", "B", "C"});
    // A number beyond the buttons is refused and leaves the alert up, which is why the next call
    // can still answer it.
    EXPECT_FALSE(native().answerAlert(2));  // the first has one button
    EXPECT_TRUE(native().answerAlert(1));
    EXPECT_TRUE(native().alertShowing());  // the second comes up
    native().cancelAlert();
    // 1 from the first alert and 0 from the cancelled second; the refused call added nothing.
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_FALSE(native().alertShowing());
    EXPECT_FALSE(native().answerAlert(1));
    EXPECT_EQ(display().systemLayer().numChildren(), 0);
}

TEST_F(NativeTest, DesktopOffersNoShareSheet) {
    EXPECT_FALSE(native().canShowShareSheet("share"));
    EXPECT_FALSE(native().showShareSheet("share", "hi", "https://example.org", ""));
    EXPECT_TRUE(native().openURL("https://example.org"));  // headless: logged only
    // An empty address is refused even in a headless run, where opening a real one merely logs it.
    EXPECT_FALSE(native().openURL(""));
}

// A shared result and its link go onto the clipboard, one line each: the
// window's clipboard in a window run, kept in memory in a headless one.
TEST_F(NativeTest, SharedTextGoesOntoTheClipboard) {
    EXPECT_EQ(native().shareText("Vellora \u00b7 hole 1", "https://play.example/#board=a&start=1"),
              ShareOutcome::Clipboard);
    // The text is read back through the desktop class, so the cast holds only while the engine
    // runs with that implementation.
    EXPECT_EQ(static_cast<DesktopNative&>(native()).clipboardText(),
              "Vellora \u00b7 hole 1\nhttps://play.example/#board=a&start=1");
    startEngine({.seed = 1, .window = true});
    ASSERT_EQ(native().shareText("a result", "https://play.example/#board=b&start=2"), ShareOutcome::Clipboard);
    // SDL hands over a copy that the caller must release with SDL_free.
    char* got = SDL_GetClipboardText();
    EXPECT_STREQ(got, "a result\nhttps://play.example/#board=b&start=2");
    SDL_free(got);
}

// An ampersand or question mark left bare in the body could be read as part of the link's own
// syntax, so they become %26 and %3F. Spaces become %20, because a plus sign in a mailto link
// stays a plus sign.
TEST(DesktopNative, MailtoLinkEncodesSubjectAndBody) {
    EXPECT_EQ(DesktopNative::mailtoLink("help@example.org", "Vellora", "Regarding Vellora version 1.1.2:\nHi & bye?"),
              "mailto:help@example.org?subject=Vellora&body=Regarding%20Vellora%20version%201.1.2%3A%0AHi%20%26%20bye%3F");
}

namespace {

// Read in binary so that the CRLF line ends the tests look for arrive unchanged. A file that
// cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A mailto: link cannot carry a file: with an attachment the composer writes
// a draft message that holds it, and says where.
TEST_F(NativeTest, EmailWithAnAttachmentBecomesADraftThatKeepsIt) {
    const std::string picture = files.path("endgame.jpg", BaseDir::Temporary);
    // The length is passed because these are raw bytes: three escapes and four letters make 7. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // composer reads it.
    std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8\xFFjpeg", 7);
    std::string log = nativeLog([&] {
        EXPECT_TRUE(native().composeEmail("", "Check out my score in Vellora", "Can you do better??",
                                          {picture, "image/jpeg"}));
    });
    const std::filesystem::path drafts = dataDir() / "drafts";
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(drafts)) written.push_back(entry.path());
    // Stops the test here if there is no draft, since the checks below read the first entry.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".eml");
    EXPECT_NE(log.find("e-mail draft with endgame.jpg written to " + written[0].string()), std::string::npos) << log;
    const std::string mail = fileText(written[0]);
    EXPECT_NE(mail.find("Subject: Check out my score in Vellora\r\n"), std::string::npos) << mail;
    // Some mail programs take this header as the sign to open the file as a message still to be
    // sent.
    EXPECT_NE(mail.find("X-Unsent: 1\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("To:"), std::string::npos) << "the player picks the recipient";
    EXPECT_NE(mail.find("Content-Type: image/jpeg; name=\"endgame.jpg\""), std::string::npos);
    // The leading line end makes sure the encoded picture starts on a line of its own, not in the
    // middle of other text.
    EXPECT_NE(mail.find("\r\n" + base64Lines(std::string("\xFF\xD8\xFFjpeg", 7))), std::string::npos)
        << "the picture's bytes are in the draft";
    EXPECT_NE(mail.find("\r\n" + base64Lines("Can you do better??")), std::string::npos);

    // A second mail gets a file of its own; a missing picture writes nothing.
    nativeLog([&] { native().composeEmail("", "s", "b", {picture, "image/jpeg"}); });
    log = nativeLog([&] { EXPECT_FALSE(native().composeEmail("", "s", "b", {picture + ".gone", "image/jpeg"})); });
    EXPECT_NE(log.find("cannot attach"), std::string::npos) << log;
    // Two drafts from three attempts: the second mail did not overwrite the first, and the one
    // with the missing picture left no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drafts), std::filesystem::directory_iterator()), 2);
}

TEST(MailDraft, HeadersCannotBeForgedAndOddValuesAreMadeSafe) {
    // Line breaks are planted in the recipient, the subject and the attachment's type, and a quote
    // in its name, the characters that could end a header or a quoted value early.
    MailDraft d{"a@example.org\r\nBcc: x@evil.example", "Score\nBcc: y@evil.example", "hi", "end\"game.jpg",
                "image/jpeg\r\nX: y", "ab"};
    const std::string mail = formatMailDraft(d);
    EXPECT_EQ(mail.find("\nBcc:"), std::string::npos) << mail;
    // The carriage return and the line feed each become a space, hence the two spaces: the text
    // stays, but as part of the To line.
    EXPECT_NE(mail.find("To: a@example.org  Bcc: x@evil.example\r\n"), std::string::npos) << mail;
    // The quote becomes an underscore, while a type holding a line break is replaced whole by the
    // general binary type.
    EXPECT_NE(mail.find("Content-Type: application/octet-stream; name=\"end_game.jpg\""), std::string::npos) << mail;
    // The two escapes are one letter in UTF-8. A subject outside ASCII is sent as a base64 encoded
    // word, since plain header text is limited to ASCII.
    d.subject = "Punkte \xC3\xBC";
    EXPECT_NE(formatMailDraft(d).find("Subject: =?UTF-8?B?UHVua3RlIMO8?=\r\n"), std::string::npos);
    // Three bytes fill four characters exactly; two bytes need one padding sign.
    EXPECT_EQ(base64Lines("Man"), "TWFu\r\n");
    EXPECT_EQ(base64Lines("Ma"), "TWE=\r\n");
    // 57 bytes make exactly 76 characters, a full line, so the 58th byte goes onto the next line
    // and the first break stands at 76.
    EXPECT_EQ(base64Lines(std::string(58, 'a')).find("\r\n"), 76u);
}
