/*
 * Runs a peg jumping game and keeps its positions, hole views, listener and undo snapshot in step.
 * A tap goes through handleTap to the handler of the current tap state, which looks up the
 * possible jumps in the shared layout data, makes one with performMove and then reports the move
 * count, text, score and end of the game. Positions and views hold the same state twice, so both
 * must change together: setPosition does it in one step, performMove in two. Without views or a
 * listener the same rules are played, because those calls are skipped.
 */
#include "game/Board.h"

#include <algorithm>
#include <set>

#include "core/AudioManager.h"
#include "game/BoardListener.h"
#include "game/BoardViewFactory.h"
#include "game/HoleView.h"
#include "game/PathView.h"
#include "game/SoundPlayer.h"
#include "game/StarBurstFactory.h"
#include "game/UndoState.h"

namespace {

constexpr const char* kTapPeg = "TAP PEG TO MOVE";
constexpr const char* kTapHole = "TAP HOLE TO MOVE";
constexpr const char* kNoMoreMoves = "NO MORE MOVES";

// The layout data that boards created next will use.
std::shared_ptr<const Board::LayoutData>& classLayout() {
    static std::shared_ptr<const Board::LayoutData> data;
    return data;
}

const BoardLayout& noLayout() {
    // Static because LayoutData keeps only a pointer to its layout, which must stay valid as long
    // as a board uses it.
    static const BoardLayout empty;
    return empty;
}

}  // namespace

const char* tapStateName(TapState state) {
    switch (state) {
        case TapState::ChooseStart: return "chooseStart";
        case TapState::ChoosePeg: return "choosePeg";
        case TapState::ChooseHole: return "chooseHole";
    }
    return "choosePeg";
}

std::shared_ptr<const Board::LayoutData> Board::LayoutData::derive(const BoardLayout& layout) {
    auto data = std::make_shared<LayoutData>();
    data->layout = &layout;
    data->n = layout.n;
    // One slot more than there are positions, so that a position number can be used as the index
    // directly.
    data->validMovesFrom.resize(static_cast<size_t>(layout.n + 1));
    data->validMovesTo.resize(static_cast<size_t>(layout.n + 1));
    std::set<std::pair<int, int>> marked;
    auto inside = [&](int i) { return i >= 1 && i <= layout.n; };
    for (const Move& m : layout.validMoves) {
        // A triple naming a position outside the board is not a jump of it.
        if (!inside(m.from) || !inside(m.over) || !inside(m.to)) continue;
        data->validMoves.push_back(m);
        data->validMovesFrom[static_cast<size_t>(m.from)].push_back(m);
        data->validMovesTo[static_cast<size_t>(m.to)].push_back(m);
        // Jump (1, 2, 4) gives the grooves 1-2 and 2-4, while its reverse (4, 2, 1) gives none, so
        // a pair is stored lower number first. The set drops a groove that another jump has
        // already added.
        if (m.from < m.over && marked.insert({m.from, m.over}).second) data->uniquePaths.emplace_back(m.from, m.over);
        if (m.over < m.to && marked.insert({m.over, m.to}).second) data->uniquePaths.emplace_back(m.over, m.to);
    }
    return data;
}

void Board::setLayout(const BoardLayout& layout) { classLayout() = LayoutData::derive(layout); }

const Board::LayoutData* Board::currentLayout() { return classLayout().get(); }

Board::Board(const Params& params)
    : game_(params.game),
      sounds_(params.sounds),
      undo_(params.undo ? params.undo : &UndoState::shared()),
      tapState_(params.tapState),
      undoToStart_(params.undoToStart) {
    // The board is always built on the layout it is given, even when the
    // caller forgot setLayout or set another one since.
    const BoardLayout* wanted = params.layout;
    // Layouts are compared by address, not by content, so an equal copy elsewhere in memory is
    // derived again.
    if (wanted && (!classLayout() || classLayout()->layout != wanted)) setLayout(*wanted);
    if (!classLayout()) setLayout(noLayout());
    data_ = classLayout();

    const int n = data_->n;
    positions_.assign(static_cast<size_t>(n), OCCUPIED);
    if (params.views) {
        for (const auto& [a, b] : data_->uniquePaths) paths_.push_back(params.views->createPath(*this, a, b));
        for (int i = 1; i <= n; ++i) holes_.push_back(params.views->createHole(*this, i, OCCUPIED));
    }
    // The views must exist by now, because setPosition also empties the hole view. With 0, or a
    // number outside the board, all positions stay occupied and startHole_ stays 0.
    if (valid(params.empty)) {
        setPosition(params.empty, EMPTY);
        startHole_ = params.empty;
    }
    // The snapshot may be shared with earlier boards, so it is dropped here; otherwise undo could
    // bring back the pegs of another game.
    undo_->invalidate();
}

Board::~Board() { destroy(); }

// After this hole() returns nullptr for every position, so later changes reach positions_ alone.
void Board::destroy() {
    paths_.clear();
    holes_.clear();
}

int Board::value(int i) const { return valid(i) ? positions_[static_cast<size_t>(i - 1)] : EMPTY; }

HoleView* Board::hole(int i) const {
    if (i < 1 || i > static_cast<int>(holes_.size())) return nullptr;
    return holes_[static_cast<size_t>(i - 1)].get();
}

void Board::setHoleValue(int i, int v) {
    if (HoleView* h = hole(i)) h->setValue(v);
}

// Does not check i: the caller must pass a position from 1 to n.
void Board::setPosition(int i, int v) {
    positions_[static_cast<size_t>(i - 1)] = v;
    setHoleValue(i, v);
}

void Board::playSound(const std::string& id) {
    if (sounds_)
        sounds_->playSound(id);
    else if (AUD)
        AUD->playSound(id);
}

void Board::setStatusText(const std::string& text) {
    if (game_) game_->setStatusText(text);
}

// ---- queries ----

std::vector<int> Board::getListOfEmptyPositions() const {
    std::vector<int> empty;
    for (int i = 1; i <= n(); ++i)
        if (!occupied(i)) empty.push_back(i);
    return empty;
}

int Board::getCountOfOccupiedPositions() const {
    return static_cast<int>(std::count_if(positions_.begin(), positions_.end(), [](int v) { return v > 0; }));
}

std::vector<Move> Board::getListOfPossibleMovesFrom(int from) const {
    std::vector<Move> moves;
    // occupied() is false outside the board, so this test also keeps the index below in range.
    if (!occupied(from)) return moves;
    for (const Move& m : data_->validMovesFrom[static_cast<size_t>(from)])
        if (occupied(m.over) && !occupied(m.to)) moves.push_back(m);
    return moves;
}

std::vector<Move> Board::getListOfPossibleMovesFromTo(int from, int to) const {
    std::vector<Move> moves;
    if (!occupied(from) || !valid(to) || occupied(to)) return moves;
    for (const Move& m : data_->validMovesFrom[static_cast<size_t>(from)])
        if (m.to == to && occupied(m.over)) moves.push_back(m);
    return moves;
}

// Works from the empty positions through validMovesTo, so the jumps come grouped by landing hole,
// not by starting peg.
std::vector<Move> Board::getListOfPossibleMoves() const {
    std::vector<Move> moves;
    for (int to : getListOfEmptyPositions())
        for (const Move& m : data_->validMovesTo[static_cast<size_t>(to)])
            if (occupied(m.from) && occupied(m.over)) moves.push_back(m);
    return moves;
}

// ---- jumps ----

bool Board::performMove(const Move& move) {
    const auto& from = data_->validMovesFrom;
    // valid() has to come first, since move.from is used as an index in the same expression.
    const bool known = valid(move.from) &&
                       std::find(from[static_cast<size_t>(move.from)].begin(), from[static_cast<size_t>(move.from)].end(),
                                 move) != from[static_cast<size_t>(move.from)].end();
    if (!known || !occupied(move.from) || !occupied(move.over) || occupied(move.to)) return false;

    // Every refusal lies above, so from here the jump is carried out in full. The view of the
    // landing hole is given the place of the origin's sprite as the start of its travel.
    setHoleValue(move.from, EMPTY);
    setHoleValue(move.over, EMPTY);
    setHoleValue(move.to, OCCUPIED);
    if (HoleView* dest = hole(move.to))
        if (HoleView* origin = hole(move.from)) dest->beginTravel(origin->spriteX(), origin->spriteY());

    // The snapshot must be taken before positions_, ndmoves_ and moveHistory_ change, or undo
    // would restore the state after the jump. Of the history only the length is kept, because undo
    // can cut the list back to it.
    undo_->positions = positions_;
    undo_->nmoves = game_ ? game_->playMoves() : 0;
    undo_->nmovehistory = static_cast<int>(moveHistory_.size());
    undo_->ndmoves = ndmoves_;
    undo_->isValid = true;

    positions_[static_cast<size_t>(move.from - 1)] = EMPTY;
    positions_[static_cast<size_t>(move.over - 1)] = EMPTY;
    positions_[static_cast<size_t>(move.to - 1)] = OCCUPIED;

    // A peg that has just landed and jumps again continues its chain.
    const bool chain = !moveHistory_.empty() && moveHistory_.back().to == move.from;
    // After a jump that lands on 4, another one from 4 adds nothing, while one from 7 adds 1.
    if (!chain) ++ndmoves_;
    moveHistory_.push_back(move);
    return true;
}

// Jumps made before a failing one stay made. The listener is told neither score nor move count, so
// the caller has to report them.
bool Board::replay(const std::vector<Move>& moves) {
    for (const Move& m : moves)
        if (!performMove(m)) return false;
    // The pegs stand where they landed: no hop is left to play.
    for (int i = 1; i <= n(); ++i) setHoleValue(i, value(i));
    return true;
}

bool Board::canUndo() const { return undoToStart_ ? !moveHistory_.empty() : undo_->isValid; }

// Takes back the last jump of the history; the move count is counted again
// from what is left, so a chain keeps counting once.
void Board::undoLastJump() {
    if (moveHistory_.empty()) return;
    const Move m = moveHistory_.back();
    moveHistory_.pop_back();
    setPosition(m.from, OCCUPIED);
    setPosition(m.over, OCCUPIED);
    setPosition(m.to, EMPTY);
    ndmoves_ = 0;
    // With jumps 4 to 1, 1 to 6 and 11 to 4 left, the first and the third count, which gives 2.
    for (std::size_t i = 0; i < moveHistory_.size(); ++i)
        if (i == 0 || moveHistory_[i - 1].to != moveHistory_[i].from) ++ndmoves_;
    if (game_) game_->setPlayMoves(ndmoves_);
    // The snapshot belongs to the board before this step back and no longer fits the shortened
    // history.
    undo_->invalidate();
    updateGameScore();
}

void Board::showHint(const Move& move) {
    concealHoleEffects();
    // A choice of landing hole still pending is given up, so the next tap is read as a peg.
    tapState_ = TapState::ChoosePeg;
    if (HoleView* h = hole(move.from)) h->revealGlow();
    if (HoleView* h = hole(move.to)) h->revealQuestion();
    hintShown_ = true;
}

void Board::undo() {
    if (undoToStart_) {
        undoLastJump();
        return;
    }
    // A snapshot that does not fit this board is dropped whole: restoring its
    // counts without its positions would leave counts from another game.
    if (undo_->isValid && undo_->positions.size() == positions_.size()) {
        // Goes through setPosition so that the hole views follow the restored pegs.
        for (int i = 1; i <= n(); ++i) setPosition(i, undo_->positions[static_cast<size_t>(i - 1)]);
        if (game_) game_->setPlayMoves(undo_->nmoves);
        ndmoves_ = undo_->ndmoves;
        // The history only ever shrinks here. If it held 5 jumps before the last one, it is cut
        // from 6 back to 5.
        if (undo_->nmovehistory >= 0 && undo_->nmovehistory < static_cast<int>(moveHistory_.size()))
            moveHistory_.resize(static_cast<size_t>(undo_->nmovehistory));
    }
    undo_->invalidate();
    updateGameScore();
}

void Board::update() {
    for (auto& h : holes_) h->update();
}

void Board::updateGameScore() {
    if (game_) game_->setScore(getCountOfOccupiedPositions());
}

void Board::concealHoleEffects() {
    for (auto& h : holes_) {
        h->concealQuestion();
        h->concealGlow();
    }
}

void Board::checkGameState() {
    if (!getListOfPossibleMoves().empty()) return;
    setStatusText(kNoMoreMoves);
    if (game_) game_->over();
}

// Uses the home point of the hole view where there is one, and otherwise works out the centre from
// the grid: column 1.5 gives x = 64 + 0.5 * 115.47 = 121.735.
void Board::createVictoryStars(StarBurstFactory& stars, int nstars) const {
    for (int i = 1; i <= n(); ++i) {
        if (const HoleView* h = hole(i)) {
            if (h->isEmpty()) stars.createVictoryStars(h->homeX(), h->homeY(), nstars);
        } else if (!occupied(i)) {
            const GridCoord& c = layout().coord(i);
            stars.createVictoryStars(col2x(c.col), row2y(c.row), nstars);
        }
    }
}

// ---- taps ----

void Board::handleTap(int index) {
    // The hint marks are cleared before the tap is handled, because the handler may reveal marks
    // of its own that must stay.
    if (hintShown_) {
        hintShown_ = false;
        concealHoleEffects();
    }
    switch (tapState_) {
        case TapState::ChooseStart: tapChooseStart(index); break;
        case TapState::ChoosePeg: tapChoosePeg(index); break;
        case TapState::ChooseHole: tapChooseHole(index); break;
    }
}

// The order matters: the score is up to date before over() is called, and the text about no more
// moves replaces the tap prompt instead of being overwritten by it.
void Board::reportMoveAndCheck() {
    if (game_) game_->setMoves(ndmoves_);
    setStatusText(kTapPeg);
    updateGameScore();
    checkGameState();
}

void Board::tapChooseStart(int index) {
    if (!valid(index)) return;  // not a position: keep waiting for the starting hole
    playSound("jump");
    // Emptying the starting hole is not a jump, so it bypasses performMove and leaves history,
    // move count and snapshot alone.
    setPosition(index, EMPTY);
    startHole_ = index;
    setStatusText(kTapPeg);
    updateGameScore();
    tapState_ = TapState::ChoosePeg;
}

// With no possible jump the tap is refused, with one the jump is made at once, and with several
// their landing holes are marked and the next tap decides. A refused tap reaches the listener only
// when it names a real position.
void Board::tapChoosePeg(int index) {
    const std::vector<Move> moves = getListOfPossibleMovesFrom(index);
    if (moves.empty()) {
        playSound("badmove");
        concealHoleEffects();
        if (game_ && valid(index)) game_->onBadTap(index);
        return;
    }
    if (game_) game_->onFirstInteraction();
    if (moves.size() == 1) {
        playSound("jump");
        concealHoleEffects();
        performMove(moves.front());
        reportMoveAndCheck();
        return;
    }
    playSound("question");
    if (HoleView* h = hole(index)) h->revealGlow();
    for (const Move& m : moves)
        if (HoleView* h = hole(m.to)) h->revealQuestion();
    // tapChooseHole needs this peg to work out which jump the next tap means.
    tapFromIndex_ = index;
    setStatusText(kTapHole);
    tapState_ = TapState::ChooseHole;
}

void Board::tapChooseHole(int index) {
    const std::vector<Move> moves = getListOfPossibleMovesFromTo(tapFromIndex_, index);
    // Set before any return, so whatever is tapped, the following tap chooses a peg again. Tapping
    // a hole that was not offered therefore cancels the choice without a sound.
    tapState_ = TapState::ChoosePeg;
    if (moves.empty()) {
        setStatusText(kTapPeg);
        concealHoleEffects();
        return;
    }
    if (moves.size() == 1) {
        playSound("jump");
        performMove(moves.front());
        reportMoveAndCheck();
    }
    concealHoleEffects();
}
