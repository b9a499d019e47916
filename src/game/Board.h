#pragma once
// The board in play: which positions hold a peg, which jumps are possible,
// how a tap is read, how a jump is made and counted, when the game is over,
// and the one-level undo. Positions are numbered from 1 to n.
//
// The layout data (jump indexes and grooves) is derived once by setLayout and
// shared by every board created afterwards. A board keeps the data it was
// made with, so a later setLayout never changes a board in play.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/BoardLayout.h"
#include "game/Move.h"

class BoardListener;
class BoardViewFactory;
class HoleView;
class PathView;
class SoundPlayer;
class StarBurstFactory;
struct UndoState;

enum class TapState { ChooseStart, ChoosePeg, ChooseHole };
// "chooseStart", "choosePeg", "chooseHole".
const char* tapStateName(TapState state);

class Board {
public:
    static constexpr int EMPTY = 0;
    static constexpr int OCCUPIED = 1;

    // Geometry of the board view, in unscaled board units.
    static constexpr double HOLE_MARGIN_X = 64, HOLE_MARGIN_Y = 64;
    static constexpr double HOLE_SPACING_X = 115.47, HOLE_SPACING_Y = 100;
    static constexpr double HOLE_IMAGE_WIDTH = 128, HOLE_IMAGE_HEIGHT = 128;
    static constexpr double HOLE_IMAGE_OFFSET_X = 0, HOLE_IMAGE_OFFSET_Y = 0;
    static constexpr double TAP_RECT_WIDTH = 76, TAP_RECT_HEIGHT = 100;
    static constexpr double TAP_RECT_OFFSET_X = 0, TAP_RECT_OFFSET_Y = 0;
    static constexpr double PATH_OFFSET_Y = 32;

    static double col2x(double col) { return HOLE_MARGIN_X + (col - 1) * HOLE_SPACING_X; }
    static double row2y(double row) { return HOLE_MARGIN_Y + (row - 1) * HOLE_SPACING_Y; }

    // Indexes derived from a layout.
    struct LayoutData {
        const BoardLayout* layout = nullptr;
        int n = 0;
        std::vector<Move> validMoves;
        std::vector<std::vector<Move>> validMovesFrom;  // [i] for position i (index 0 unused)
        std::vector<std::vector<Move>> validMovesTo;
        std::vector<std::pair<int, int>> uniquePaths;   // lower number first, first appearance order

        static std::shared_ptr<const LayoutData> derive(const BoardLayout& layout);
    };

    // Derives and stores the layout data for the boards created next. The
    // layout must outlive those boards (catalogue records do).
    static void setLayout(const BoardLayout& layout);
    static const LayoutData* currentLayout();

    struct Params {
        BoardListener* game = nullptr;        // receives score, moves, texts, the end
        const BoardLayout* layout = nullptr;  // the layout given to setLayout (set anew if not)
        int empty = 1;                        // position left empty; 0 leaves all occupied
        TapState tapState = TapState::ChooseStart;
        BoardViewFactory* views = nullptr;    // nullptr: no views
        SoundPlayer* sounds = nullptr;        // nullptr: the audio manager AUD
        UndoState* undo = nullptr;            // nullptr: the program's shared snapshot
        bool undoToStart = false;             // undo takes back any number of jumps
    };

    explicit Board(const Params& params);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Destroys every groove and hole view. The model stays readable.
    void destroy();

    void handleTap(int index);
    // Replays jumps from the starting position without sound or hop, as a
    // game stored earlier is brought back. Stops at the first jump that is
    // not possible and returns false; the undo snapshot is that of the last
    // jump replayed.
    bool replay(const std::vector<Move>& moves);
    // Makes the jump when it is one of the layout's and possible now; false
    // (and nothing changed) otherwise.
    bool performMove(const Move& move);
    bool canUndo() const;
    void undo();
    // Marks the peg and the landing hole of a jump, as a choice is marked,
    // until the next tap.
    void showHint(const Move& move);
    void update();
    void updateGameScore();
    void concealHoleEffects();
    void checkGameState();

    std::vector<int> getListOfEmptyPositions() const;
    int getCountOfOccupiedPositions() const;
    std::vector<Move> getListOfPossibleMovesFrom(int from) const;
    std::vector<Move> getListOfPossibleMovesFromTo(int from, int to) const;
    std::vector<Move> getListOfPossibleMoves() const;

    // Asks for nstars victory stars at the centre of every empty hole view.
    void createVictoryStars(StarBurstFactory& stars, int nstars) const;

    const BoardLayout& layout() const { return *data_->layout; }
    const LayoutData& layoutData() const { return *data_; }
    int n() const { return data_->n; }
    // Value of position i (1-based); EMPTY outside the board.
    int value(int i) const;
    const std::vector<int>& positions() const { return positions_; }
    TapState tapState() const { return tapState_; }
    int tapFromIndex() const { return tapFromIndex_; }
    int ndmoves() const { return ndmoves_; }
    // The hole left empty at the start: the one given, or the one the player
    // tapped; 0 while it is still to be chosen.
    int startHole() const { return startHole_; }
    const std::vector<Move>& moveHistory() const { return moveHistory_; }
    // Hole view of position i, or nullptr (no views, or i outside the board).
    HoleView* hole(int i) const;

private:
    bool valid(int i) const { return i >= 1 && i <= data_->n; }
    bool occupied(int i) const { return valid(i) && positions_[static_cast<size_t>(i - 1)] > 0; }
    void setPosition(int i, int v);
    void setHoleValue(int i, int v);
    void playSound(const std::string& id);
    void setStatusText(const std::string& text);
    void reportMoveAndCheck();
    void tapChooseStart(int index);
    void tapChoosePeg(int index);
    void tapChooseHole(int index);
    void undoLastJump();

    std::shared_ptr<const LayoutData> data_;
    BoardListener* game_;
    SoundPlayer* sounds_;
    UndoState* undo_;
    std::vector<int> positions_;
    std::vector<std::unique_ptr<PathView>> paths_;
    std::vector<std::unique_ptr<HoleView>> holes_;
    TapState tapState_;
    int tapFromIndex_ = 0;
    std::vector<Move> moveHistory_;
    int ndmoves_ = 0;
    int startHole_ = 0;
    bool undoToStart_ = false;
    bool hintShown_ = false;
};
