/*
 * Checks how SocialManager stores its texts and picks a way to send a photo: the share sheet when
 * it has social texts and the sheet is available, otherwise an e-mail, and nothing when it has no
 * texts at all. Native calls land in a recorder, so each test sets texts, posts, and reads what
 * was asked for.
 */
#include "core/SocialManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "RecordingNative.h"
#include "TestFiles.h"

namespace {

struct SocialManagerTest : ::testing::Test {
    RecordingNative native;
    TestFiles files;
    SocialManager soc{&native, &files};

    std::string temp(const std::string& name) { return files.path(name, plat::BaseDir::Temporary); }
};

// Runs fn and gives back the message of its std::invalid_argument, or the word accepted when
// nothing was thrown. Another kind of exception passes through and fails the test.
std::string refusal(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST_F(SocialManagerTest, EmptyTextsAreRefusedAndNothingIsStored) {
    struct Case {
        std::string a, b, error;
        bool email;
    };
    const Case cases[] = {
        {"", "body", "You must provide a subject.", true},
        {"subject", "", "You must provide a body.", true},
        {"", "", "You must provide a subject.", true},
        {"", "https://x", "You must provide a message.", false},
        {"message", "", "You must provide a url.", false},
    };
    // The cases share one soc, so a subject or url stored by a refused call would show in the
    // checks after the loop. With both texts empty the subject is reported, as it is checked
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(refusal([&] { c.email ? soc.initEmail(c.a, c.b) : soc.initSocial(c.a, c.b); }), c.error);
    }
    EXPECT_FALSE(soc.emailInited);
    EXPECT_FALSE(soc.socialInited);
    EXPECT_TRUE(soc.emailSubject.empty());
    EXPECT_TRUE(soc.socialUrl.empty());
}

TEST_F(SocialManagerTest, ShareSheetGetsTheImageMessageAndLink) {
    soc.initSocial("Beat this!", "https://store/app");
    native.shareSheetAvailable = true;
    soc.postPhotoSocial("endgame.jpg");
    EXPECT_EQ(native.shareChecks, std::vector<std::string>{"share"});
    ASSERT_EQ(native.shares.size(), 1u);
    EXPECT_EQ(native.shares[0].service, "share");
    EXPECT_EQ(native.shares[0].message, "Beat this!");
    EXPECT_EQ(native.shares[0].url, "https://store/app");
    // The bare file name is resolved against the temporary folder.
    EXPECT_EQ(native.shares[0].image, temp("endgame.jpg"));
    EXPECT_TRUE(native.emails.empty());
}

TEST_F(SocialManagerTest, WithoutAShareSheetOrSocialTextsItFallsBackToEmail) {
    for (bool socialTexts : {true, false}) {
        SCOPED_TRACE(socialTexts);
        // The recorder outlives a pass and has to be emptied, while a new SocialManager keeps the
        // first pass's social texts out of the second.
        native.emails.clear();
        SocialManager s{&native, &files};
        s.initEmail("Check out my score", "Can you do better??");
        native.shareSheetAvailable = !socialTexts;  // texts missing: the sheet is never asked
        if (socialTexts) s.initSocial("m", "u");
        s.postPhotoSocial("endgame.jpg");
        EXPECT_TRUE(native.shares.empty());
        ASSERT_EQ(native.emails.size(), 1u);
        EXPECT_EQ(native.emails[0].to, "");
        EXPECT_EQ(native.emails[0].subject, "Check out my score");
        EXPECT_EQ(native.emails[0].body, "Can you do better??");
        EXPECT_EQ(native.emails[0].attachment, temp("endgame.jpg"));
        EXPECT_EQ(native.emails[0].attachmentType, "image/jpeg");
    }
}

TEST_F(SocialManagerTest, EmailWithoutTextsComposesNothing) {
    soc.postPhotoEmail("endgame.jpg");
    soc.postPhotoSocial("endgame.jpg");
    EXPECT_TRUE(native.emails.empty());
    EXPECT_TRUE(native.shares.empty());
}
