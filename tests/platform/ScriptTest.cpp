// The headless input script: parsing, errors naming their line, and feeding
// commands at frame boundaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/Script.h"

using namespace plat;

// Checks input scripts from text to effect. Parsing yields either a command list or one message of
// the form name:line: reason, loading does the same from a file, and feed passes the commands to a
// headless engine. The parse tests need no engine; the run tests either install feed as the
// engine's input source, so that frames drive it, or call it directly. Most messages are compared
// whole, so a change of wording in the parser has to be made here as well.
TEST(ScriptParse, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 2\njump 1 2\n", "s.txt:2: unknown command 'jump'"},
        {"tap 10\n", "s.txt:1: 'tap' expects X Y"},
        {"# c\n\npress 1 x\n", "s.txt:3: 'press' needs two numbers, got '1 x'"},
        {"wait -1\n", "s.txt:1: 'wait' needs a whole number of 0 or more, got '-1'"},
        {"wait 1.5\n", "s.txt:1: 'wait' needs a whole number of 0 or more, got '1.5'"},
        {"key\n", "s.txt:1: 'key' expects a key name"},
        {"screenshot a.png b.png\n", "s.txt:1: 'screenshot' expects a file name"},
        {"quit now\n", "s.txt:1: 'quit' expects no arguments"},
        {"move nan 3\n", "s.txt:1: 'move' needs two numbers, got 'nan 3'"},
        {"wait 2592001\n", "s.txt:1: 'wait' takes at most 2592000 frames (a day), got '2592001'"},
        {"key back\nkey bakc\n", "s.txt:2: unknown key name 'bakc'"},
        {"key a\nkey deleteBack\nkey f1\nkey Back\n", "s.txt:4: unknown key name 'Back'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, "s.txt", error).has_value()) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // A huge bad line is quoted, not echoed whole.
    std::string error;
    // The quote is cut at 120 characters: 117 of the word and three dots.
    EXPECT_FALSE(Script::parse("wait 1\n" + std::string(1 << 20, 'x') + "\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:2: unknown command '" + std::string(117, 'x') + "...'");
    // The trailing z makes the long run of digits no number. Only the length is checked here, so
    // this message may cut its quote elsewhere than the one above.
    EXPECT_FALSE(Script::parse("tap 1 " + std::string(1 << 20, '9') + "z\n", "s.txt", error));
    EXPECT_LE(error.size(), 200u);
}

TEST(ScriptParse, AcceptsEveryCommandAndSkipsCommentsAndBlanks) {
    std::string error;
    auto s = Script::parse("# start\n\n  press 10 20.5\nmove 11 21\nrelease 12 22\ntap 1 2\nkey back\n"
                           "wait 61\nscreenshot out.png\nanswer 1\nquit\n",
                           "s.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands().size(), 9u);
    EXPECT_EQ(s->commands()[0].line, 3);
    EXPECT_DOUBLE_EQ(s->commands()[0].y, 20.5);
    EXPECT_EQ(s->commands()[4].text, "back");
    EXPECT_EQ(s->commands()[5].count, 61);
    EXPECT_EQ(s->commands()[6].text, "out.png");
    std::string missing;
    EXPECT_FALSE(Script::load("/no/such/script.txt", missing));
    EXPECT_NE(missing.find("/no/such/script.txt"), std::string::npos);
    // A day of frames is the longest wait.
    ASSERT_TRUE(Script::parse("wait 2592000\n", "s.txt", error)) << error;
}

TEST(ScriptLoad, OnlyARegularFileIsAScript) {
    TestFiles files;
    // A directory exists, so a check for existence alone would let it through to the reader.
    const std::string folder = files.path("scripts", BaseDir::Temporary);
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_FALSE(Script::load(folder, error));
    EXPECT_EQ(error, "cannot read script " + folder + ": not a regular file");
}

class ScriptRun : public EngineFixture {};

// Frame 1 feeds the press and meets "wait 2", so the release and the key come in frame 3. The
// closing "wait 1" has nothing after it and does not keep the script unfinished.
TEST_F(ScriptRun, CommandsAfterAWaitRunThatManyFramesLater) {
    std::string error;
    auto s = Script::parse("press 10 10\nwait 2\nrelease 10 10\nkey a\nwait 1\n", "s", error);
    ASSERT_TRUE(s);
    auto r = rect(display().stage(), 0, 0, 50, 50);
    std::vector<std::pair<int, std::uint64_t>> seen;
    // Each entry pairs the phase number with the frame: {0, 1} is the press in frame 1, {2, 3} the
    // release in frame 3.
    r->onTouch = [&](const TouchEvent& e) {
        seen.push_back({static_cast<int>(e.phase), engine->frameCount()});
        return true;
    };
    std::vector<std::string> keys;
    events().addKeyListener([&](const KeyEvent& k) {
        keys.push_back(k.keyName + (k.phase == KeyPhase::Down ? "+" : "-"));
        return true;
    });
    engine->setInputSource([&] { s->feed(*engine); });
    frames(1);
    EXPECT_FALSE(s->finished());
    frames(2);
    EXPECT_TRUE(s->finished());
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::uint64_t>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(keys, (std::vector<std::string>{"a+", "a-"}));
    // The source refers to the local script, while the engine belongs to the fixture and outlives
    // this body, so it is taken out first.
    engine->setInputSource(nullptr);
}

TEST_F(ScriptRun, RunTimeFailuresStopTheScript) {
    std::string error;
    // The failed answer must also keep the quit behind it from running, which is why quitRequested
    // stays false.
    auto s = Script::parse("answer 1\nquit\n", "s", error);
    ASSERT_TRUE(s);
    s->feed(*engine);
    EXPECT_EQ(s->error(), "s:1: no alert is open");
    EXPECT_FALSE(engine->quitRequested());

    // Parsing does not look at the path; a folder that cannot be written shows only when the
    // command is fed.
    auto shot = Script::parse("screenshot /no/such/dir/x.png\n", "t", error);
    shot->feed(*engine);
    EXPECT_EQ(shot->error(), "t:1: cannot save the screen to /no/such/dir/x.png");
}

TEST_F(ScriptRun, AnswerRespondsToTheOpenAlert) {
    int answer = -1;
    engine->native().showAlert({"T", "M", {"No", "Yes"}, [&](int i) { answer = i; }});
    std::string error;
    // Buttons count from 1, so with two of them 3 is out of range. The refused answer leaves the
    // alert open for the next script.
    auto s = Script::parse("answer 3\n", "s", error);
    s->feed(*engine);
    EXPECT_EQ(s->error(), "s:1: the alert has no button 3");
    s = Script::parse("answer 2\nquit\n", "s", error);
    s->feed(*engine);
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(engine->quitRequested());
}
