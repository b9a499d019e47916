// A game in progress kept on file: written on every jump and suspend,
// continued from the title, removed when the game is left, finished or
// replaced; a file that cannot be continued is ignored and removed.
#include "game/HourglassBoard.h"
#include "game/SavedGame.h"
#include "scene/PlayFixture.h"
#include "scene/Title.h"

namespace {

// A winning line on xhourglass10 from hole 1: eight moves.
const std::vector<Move>& kWin = hourglass::onePeg;

// Fixture for games kept through a restart. The settings start afresh after restart() while the
// file stays, so whatever a continued game knows must have come from the file.
class ResumeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        USR->data->layout = "xhourglass10";
    }
    std::string file() const { return SavedGame::path(engine->files()); }
    // Parsing runs with exceptions off: damaged text gives a discarded value and a missing file
    // gives null. Neither is an object, so is_object() catches both.
    nlohmann::json stored() const {
        auto text = engine->files().read(file());
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    // Starts from the first jump of the line, so it fits a fresh game with hole 1 empty and a
    // count of at most eight.
    void playFirst(int count) {
        for (int i = 0; i < count; ++i) playMove(kWin[static_cast<size_t>(i)]);
    }
    // The resume parameter is what separates this from a new game. The frames that follow may
    // already move the clock, so callers compare ticks with "at least". EXPECT is used because
    // ASSERT can't return from a function that gives back a value.
    Play* continueGame() {
        storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200, .params = {{"resume", true}}});
        EXPECT_TRUE(waitForScene(Play::NAME));
        frames(8);
        return play();
    }
};

TEST_F(ResumeTest, EveryJumpAndSuspendWritesTheGameAndContinuingGoesOnFromThere) {
    startGame();
    EXPECT_FALSE(engine->files().exists(file())) << "nothing to keep before the first jump";
    playFirst(4);
    nlohmann::json g = stored();
    ASSERT_TRUE(g.is_object());
    EXPECT_EQ(g["layout"], "xhourglass10");
    EXPECT_EQ(g["startHole"], 1);
    EXPECT_EQ(g["history"].size(), 4u);
    EXPECT_EQ(g["moves"], 4);
    EXPECT_EQ(g["undoValid"], true);
    // The clock runs on past the value written by the fourth jump, so equal ticks below show that
    // suspend() wrote the file again.
    frames(30);
    Game->suspend();  // what the app's suspend does
    const std::vector<int> positions = Game->board()->positions();
    const int ticks = Game->playData->ticks;
    EXPECT_EQ(stored()["ticks"], ticks);

    // The process goes away with no scene change: the file stays.
    restart();
    // A different board is chosen on purpose: the continued game must take its layout from the
    // file and put it back into the settings.
    USR->data->layout = "triangle15_12345";
    ASSERT_TRUE(engine->files().exists(file()));
    continueGame();
    ASSERT_TRUE(Game->isResumed());
    EXPECT_EQ(Game->playData->layout, "xhourglass10");
    EXPECT_EQ(data().layout, "xhourglass10");
    EXPECT_EQ(Game->board()->positions(), positions);
    EXPECT_EQ(Game->playData->moves, 4);
    EXPECT_TRUE(Game->canUndo());
    EXPECT_GE(Game->playData->ticks, ticks) << "the clock goes on where it stopped";
    // A new game would have made this 1.
    EXPECT_EQ(data().playCount, 0) << "a continued game is not counted again";

    // Jumps 5 to 8 finish the line. The total of 8 shows that the move count went on from 4 and
    // didn't start again at 0.
    for (size_t i = 4; i < kWin.size(); ++i) playMove(kWin[i]);
    ASSERT_TRUE(Game->isOver());
    EXPECT_FALSE(engine->files().exists(file())) << "a finished game is removed";
    EXPECT_EQ(Game->playData->moves, 8);
    EXPECT_GT(Game->playData->ticks, ticks);
    EXPECT_EQ(data().stats.find("xhourglass10")->bestMoves, 8);
    EXPECT_EQ(data().stats.find("xhourglass10")->bestScore, 1);
}

TEST_F(ResumeTest, AnUndoneJumpStaysUndoneAfterContinuing) {
    startGame();
    playFirst(3);
    tap(Game->undoButton());
    // Three jumps less one undone leave two. The single undo is spent, and the file records that,
    // so closing and continuing doesn't hand out another.
    EXPECT_EQ(stored()["history"].size(), 2u);
    EXPECT_EQ(stored()["undoValid"], false);
    restart();
    continueGame();
    EXPECT_EQ(Game->board()->moveHistory().size(), 2u);
    EXPECT_FALSE(Game->canUndo());
}

TEST_F(ResumeTest, APracticeGameComesBackAsAPracticeGame) {
    USR->data->wantPractice = true;
    startGame();
    playFirst(2);
    EXPECT_EQ(stored()["practice"], true);
    restart();
    // With the option off in the settings, practice mode can come from the file alone.
    ASSERT_FALSE(data().wantPractice);
    continueGame();
    EXPECT_TRUE(Game->isPractice());
    EXPECT_TRUE(Game->outlookLight());
}

TEST_F(ResumeTest, LeavingOrStartingAnotherGameRemovesTheFile) {
    startGame();
    playFirst(2);
    ASSERT_TRUE(engine->files().exists(file()));
    pauseWithButton();
    tap(paused()->button("home64"));
    ASSERT_TRUE(waitForScene("scene.Title"));
    EXPECT_FALSE(engine->files().exists(file())) << "left through the pause overlay";

    // The first game's file is gone, so two more jumps write another. restart() keeps it, and the
    // plain start that follows has to remove it.
    startGame();
    playFirst(2);
    restart();
    startGame();  // a new game, not a continued one
    EXPECT_FALSE(Game->isResumed());
    EXPECT_FALSE(engine->files().exists(file()));
}

// The title offers to continue only a game that can go on.
class ResumeTitleTest : public GameFixture {
protected:
    // The file must be in place before the app starts, because the title decides from it whether
    // to offer the button.
    void startWithFile(const std::string& text) {
        std::filesystem::create_directories(dataDir());
        files.write(file(), text);
        startToTitle({.seed = 11});
    }
    // Built from the data directory, since the file is written before the engine is running.
    std::string file() const { return (dataDir() / SavedGame::FILENAME).string(); }
    bool fileExists() const { return files.exists(file()); }
    // The fields agree with each other: nine pegs less two jumps leave the seven ones in
    // positions. The rejected cases below start from this text, so each fails for its own change.
    static std::string playable() {
        SavedGame g;
        g.layout = "xhourglass10";
        g.startHole = 1;
        g.history = {kWin[0], kWin[1]};
        g.positions = {1, 1, 1, 1, 0, 0, 0, 1, 1, 1};
        g.moves = 2;
        g.ticks = 95;
        g.undoValid = true;
        return g.toJson();
    }
};

TEST_F(ResumeTitleTest, ContinueOpensTheStoredGame) {
    startWithFile(playable());
    Title* title = current<Title>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->continueButton());
    touchesTakeFrames = true;
    tapOn(*title->continueButton()->object());
    ASSERT_TRUE(waitForScene("scene.Play"));
    ASSERT_TRUE(Game->isResumed());
    EXPECT_EQ(Game->board()->positions(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
    EXPECT_GE(Game->playData->ticks, 95);
    EXPECT_TRUE(fileExists()) << "kept up to date while the game runs";
}

TEST_F(ResumeTitleTest, AFileThatCannotGoOnGivesThePlainTitleAndIsRemoved) {
    // History, positions and move count are changed together, so the game is consistent and is
    // refused for having no jump left.
    SavedGame finished = *SavedGame::fromJson(playable());
    finished.history = kWin;
    finished.positions = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    finished.moves = 8;
    SavedGame elsewhere = *SavedGame::fromJson(playable());
    elsewhere.layout = "nosuchboard20";
    SavedGame wrongPegs = *SavedGame::fromJson(playable());
    // Six pegs now stand where the two jumps leave seven.
    wrongPegs.positions[0] = 0;
    std::string foreign = playable();
    // Both names are 12 characters long, so the rest of the text stays intact and still parses.
    foreign.replace(foreign.find("vellora.game"), 12, "another.game");
    // The 40-character cut breaks the JSON. The 71,680 leading spaces are valid JSON whitespace,
    // so that case is refused for its size.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"damaged", playable().substr(0, 40)},
        {"too large", std::string(70 * 1024, ' ') + playable()},
        {"foreign", foreign},
        {"no such board", elsewhere.toJson()},
        {"a finished game", finished.toJson()},
        {"positions that the jumps do not give", wrongPegs.toJson()},
    };
    for (const auto& [why, text] : cases) {
        SCOPED_TRACE(why);
        startWithFile(text);
        Title* title = current<Title>();
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->continueButton());
        EXPECT_FALSE(fileExists());
        const std::string out = console();
        const std::string line = "SAV game.bin ignored and removed: ";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        // The first and last match being the same place means the line was printed once.
        EXPECT_EQ(out.find(line), out.rfind(line)) << "one trace line";
        // The app is stopped so that the next round can write its file before a new start.
        stop();
    }
}

}  // namespace
