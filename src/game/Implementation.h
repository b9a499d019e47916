#pragma once
// Game: the controller of one game, from the play scene's createScene to its
// destroyScene. It builds the play screen (tinted background, turning
// backdrop, board, counters, status and centre texts, undo button), starts
// the board with the starting hole the player chose, fits the board into the
// play area, counts the game's time in ticks, keeps the game's record
// `playData`, decides and shows the result, records it in the statistics,
// captures the final screen and asks for the game-over overlay.
//
// One game at a time: start-up publishes a single controller as `Game`, and
// every create() starts a fresh game in it.
//
// Implementation.cpp builds and runs the game; ImplementationPractice.cpp
// holds the practice aids and ImplementationCapture.cpp the end-game picture.
#include <memory>
#include <optional>
#include <string>

#include "core/PlayData.h"
#include "game/BoardListener.h"
#include "game/Move.h"
#include "platform/DisplayObject.h"
#include "platform/Events.h"

class Board;
class ActorList;
class OutlookLight;
class OutlookWorker;
struct SavedGame;
class Button;
class DancingText;
class GameScene;
class SevenDigitDisplay;
class SoundPlayer;
class TPSMoveDisplay;
class TPSTimeDisplay;
struct ScreenArea;

// One row of the result table.
struct GameResult {
    const char* text;  // "EXCELLENT!", "GREAT!", "GOOD!", "GAME OVER"
    int stars;         // 3, 2, 1, 0
};

class Implementation : public BoardListener {
public:
    // Frames after the end of a game at which things happen.
    static constexpr int CAPTURE_FRAME = 15;        // the screen is captured
    static constexpr int HIDE_PAUSE_AFTER = 45;     // pause button leaves from the 46th
    static constexpr int OVERLAY_AFTER = 60;        // the overlay is shown on the 61st
    static constexpr const char* CAPTURE_FILE = "endgame.jpg";  // in the temporary directory

    Implementation();
    ~Implementation() override;
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;

    // The result text and stars for a number of pegs left.
    static GameResult resultFor(int pegsLeft);

    // --- called by the play scene, in the order of its life -------------
    // Builds a new game in scene.view. The scene must outlive the game
    // until destroy() (the play scene calls it from destroyScene).
    void create(GameScene& scene);
    // Builds the stored game instead of a new one: its board, position,
    // move count and clock, going on where it stopped. The game must be
    // playable (SavedGame::isPlayable).
    void create(GameScene& scene, const SavedGame& saved);
    void present() {}
    // Counts a game begun and saves the user data.
    void begin();
    // The per-frame step; the play scene calls it while play is not paused.
    void onEnterFrame(const plat::FrameEvent& event);
    // Taps reach the board through the hole views: never handled here.
    bool onScreenTouch(const plat::TouchEvent&) { return false; }
    // The clock stands between suspend and unsuspend/resume.
    void suspend();
    void unsuspend();
    void resume() { unsuspend(); }
    // Records the game in the statistics unless it has been recorded.
    void exiting();
    // exiting(), then removes everything the game made. Safe to call twice.
    void destroy();

    // --- a fixed start ----------------------------------------------------
    // A board and starting hole that the next games are played from,
    // whatever the stored board and starting-hole option say: today's board,
    // or a shared link. Replays keep it; choosing a board from the list
    // clears it. Nothing of it is stored.
    struct PinnedStart {
        std::string layout;
        int hole = 0;
    };
    void pinStart(PinnedStart start) { pinned_ = std::move(start); }
    void clearPinnedStart() { pinned_.reset(); }
    const std::optional<PinnedStart>& pinnedStart() const { return pinned_; }

    // --- practice ------------------------------------------------------
    // The game is played with the aids: outlook, hint, undo to the start,
    // marked bad taps. Fixed when the game is made.
    bool isPractice() const { return practice_; }
    // The best result still reachable from the board as it stands: 1, 2, 3
    // or 4 (more); nullopt while it is being worked out, or outside practice.
    std::optional<int> outlookBest() const;
    // The hint button's action: marks a jump that keeps the best result.
    // Asked before the answer is in, it shows as soon as the answer comes.
    void onHintPress();
    // Blocks until the outlook of the board as it stands is in (tests).
    void waitForOutlook();
    const OutlookLight* outlookLight() const;
    plat::Ref<Button> hintButton() const;

    // --- the game in progress on file -------------------------------------
    // Writes the running game to its file; nothing while it has not begun
    // or is over.
    void saveProgress();
    // Removes the file: the game was left, finished or replaced.
    void discardSavedGame();
    // The game as it would be stored; nullopt while there is nothing to keep.
    std::optional<SavedGame> savedGame() const;
    bool isResumed() const { return resumed_; }

    // --- called by the board ---------------------------------------------
    void setStatusText(const std::string& text) override;
    void setMoves(int count) override;
    void setScore(int count) override;
    void onFirstInteraction() override;
    void over() override;
    int playMoves() const override;
    void setPlayMoves(int moves) override;
    void onBadTap(int index) override;

    // --- internal and developer operations ------------------------------
    void awardTicks(int amount);
    void awardStars(int amount);
    // Redraws the digit displays from playData (forced when `forced`) and
    // sets the undo button.
    void updateStatus(bool forced);
    // The undo button's action: undoes the last jump while the game runs.
    void onUndoPress();
    void captureEndGameImage();
    void saveEndGameImage();
    // Development only: fills the statistics of every board with samples
    // (nothing is saved).
    void debug();
    // Development only: undo without the undo button's checks.
    void cheat();

    // --- state ------------------------------------------------------------
    // The record of the game in progress; empty outside create..destroy.
    std::optional<PlayData> playData;

    bool exists() const { return scene_ != nullptr; }
    bool isBegun() const { return gameBegun_; }
    bool isOver() const { return gameOver_; }
    bool isAwaitingResume() const { return awaitingResume_; }
    int frameCount() const { return frameCount_; }
    int ticksSinceGameOver() const { return ticksSinceGameOver_; }
    bool isOverlayShown() const { return overlayShown_; }
    // Undo is possible: the game is begun, not over, and the board can undo.
    bool canUndo() const;
    Board* board() const { return board_.get(); }
    // The screen's counters and undo button; nullptr / empty when absent.
    const SevenDigitDisplay* scoreDisplay() const;
    const TPSTimeDisplay* timeDisplay() const;
    const TPSMoveDisplay* moveDisplay() const;
    plat::Ref<Button> undoButton() const;
    const DancingText* statusText() const;
    const DancingText* centreText() const;
    const ActorList* actors() const;

    bool hasCapture() const { return static_cast<bool>(capture_); }

    // Where the game's sounds go, the board's included; nullptr: the audio
    // manager AUD.
    SoundPlayer* sounds = nullptr;

    // The four layers, bottom to top, and the effects group inside the play
    // layer (empty outside create..destroy).
    plat::Ref<plat::Group> backLayer, playLayer, foreLayer, statusLayer, effectsGroup;

private:
    struct Parts;  // the screen's elements

    void reset();
    void createLayers(plat::Group& view);
    void createElements();
    void createTexts(const ScreenArea& s);
    void createCounters();
    void createUndoButton(const ScreenArea& s);
    void createBoard(const SavedGame* saved);
    void build(GameScene& scene, const SavedGame* saved);
    void resumeFrom(const SavedGame& saved);
    void createPracticeAids(const ScreenArea& s);
    void askOutlook();
    void pollOutlook();
    void reopen();
    void flashBadTap(int index);
    void fitBoard();
    void traceHoleCentres() const;
    void stepAfterGameOver();
    void showGameOverOverlay();
    void record();
    void recordDaily();
    void removeCapture();
    void playSound(const std::string& id);
    static void trace(const std::string& text);

    GameScene* scene_ = nullptr;  // the play scene, between create and destroy
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<Board> board_;
    int frameCount_ = 0;
    bool gameBegun_ = false;
    bool awaitingResume_ = false;
    bool gameOver_ = false;
    int ticksSinceGameOver_ = 0;
    bool overlayShown_ = false;
    bool resumed_ = false;  // the game came back from its file
    bool practice_ = false;
    std::optional<PinnedStart> pinned_;
    std::string day_;  // the local date when the game was made
    std::unique_ptr<OutlookWorker> outlook_;
    std::optional<int> outlookBest_;      // the answer for the board as it stands
    std::optional<Move> outlookHint_;
    int framesSinceAsk_ = 0;
    bool hintWanted_ = false;
    plat::Ref<plat::Image> capture_;
};

// The game controller, published by start-up; empty before that.
extern std::unique_ptr<Implementation> Game;
