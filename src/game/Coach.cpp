#include "game/Coach.h"

#include <algorithm>
#include <cmath>

#include "core/GameUI.h"
#include "core/PanelLook.h"
#include "core/UserRecord.h"
#include "game/Board.h"
#include "game/Hole.h"
#include "platform/Engine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The cards: wooden panels with cream lettering, clear of the screen's edges.
constexpr double kCardWidth = 456, kCardPadX = 14, kCardPadY = 12;
constexpr double kLineSize = 20, kCueSize = 17, kLineGap = 5;
constexpr double kCardBottomMargin = 10;
constexpr double kBoardGap = 4;  // between the card and the board it keeps off
constexpr double kBelowCounters = 124;  // from the safe top: clear of the counters
constexpr double kHoleReach = 60;       // how far round a hole the card keeps off (content units)

// The counters card: beside the time and move counters, under the status
// text and above the board, left of the undo button and of practice's
// outlook light.
constexpr double kCountersWidth = 250, kCountersRightGap = 128, kCountersTop = 68;

// The demonstration, in frames of one round.
constexpr int kArrive = 16, kPress = 24, kHopEnd = 39, kGoneEnd = 50, kHoldEnd = 80, kFadeEnd = 90;
constexpr double kHopLift = 60;  // board units
constexpr double kFingerFrom = 70;  // where the finger comes from, down and right of the peg
constexpr double kFingerAlpha = 0.8;

const std::vector<std::string> kIntroLines = {
    "Jump a peg over a neighbour into an empty hole.",
    "Leave as few pegs as you can: one is perfect.",
    "Jumps in a row by one peg count as one move.",
};
constexpr const char* kIntroCue = "Tap a peg that can jump to begin.";

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Eases in and out: slow at both ends.
double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// Progress through the frames [a, b) of a round.
double phase(int f, int a, int b) { return clamp01(static_cast<double>(f - a) / (b - a)); }

void setAlpha(plat::DisplayObject* o, double a) {
    if (o) o->alpha = a;
}

}  // namespace

bool Coach::isWanted(const UserRecord* data) {
    if (!data) return false;
    for (const auto& [key, record] : data->stats)
        if (record.games > 0) return false;
    return true;
}

std::optional<Move> Coach::demoMove(const Board& board) {
    const std::vector<Move> moves = board.getListOfPossibleMoves();
    if (moves.empty()) return std::nullopt;
    return moves.front();
}

Coach::Coach(const Params& params) : p_(params) {}
Coach::~Coach() { destroy(); }

Hole* Coach::holeOf(int index) const { return p_.board ? dynamic_cast<Hole*>(p_.board->hole(index)) : nullptr; }

void Coach::boardToScreen(double bx, double by, double& sx, double& sy) const {
    sx = bx, sy = by;
    if (plat::Group* layer = p_.boardLayer) layer->localToContent(bx, by, sx, sy);
}

// ---- the stages ----

void Coach::update() {
    if (!p_.board) return;
    ++frame_;
    switch (stage_) {
        case Stage::Waiting:
            if (p_.board->tapState() == TapState::ChoosePeg) beginIntro();
            break;
        case Stage::Intro: animate(frame_ % CYCLE_FRAMES); break;
        case Stage::Counters:
            if (frame_ >= COUNTERS_FRAMES) {
                removeCard();
                stage_ = Stage::Done;
            }
            break;
        case Stage::Playing:
        case Stage::Done: break;
    }
}

void Coach::beginIntro() {
    move_ = demoMove(*p_.board);
    if (!move_) {
        stage_ = Stage::Done;
        return;
    }
    stage_ = Stage::Intro;
    frame_ = 0;
    buildDemo();
    buildIntroCard();
    animate(0);
}

void Coach::onPegChosen() {
    if (stage_ == Stage::Waiting) stage_ = Stage::Playing;  // a tap before the card came up
    if (stage_ != Stage::Intro) return;
    removeIntro();
    stage_ = Stage::Playing;
}

void Coach::onJump() {
    if (stage_ == Stage::Playing) {
        stage_ = Stage::Counters;
        frame_ = 0;
        buildCountersCard();
    } else if (stage_ == Stage::Counters) {
        removeCard();
        stage_ = Stage::Done;
    }
}

bool Coach::dismiss() {
    const bool showing = isShowing();
    removeIntro();
    stage_ = Stage::Done;
    return showing;
}

// The board may go right after: nothing of it is touched from here on.
void Coach::destroy() {
    removeIntro();
    stage_ = Stage::Done;
    p_.board = nullptr;
    p_.boardLayer = p_.screenLayer = nullptr;
}

// ---- the cards ----

// Lines stacked from `top` in a wooden panel centred on cx; the last line
// of the first card is the cue, smaller. Returns the card; bottom is set to
// its lower edge.
plat::Ref<plat::Group> Coach::newCard(const std::vector<std::string>& lines, double cx, double top, double width,
                                      double& bottom) {
    bottom = top;
    plat::Engine* e = plat::engine();
    if (!e || !p_.screenLayer) return {};
    plat::Ref<plat::Group> card = e->display().newGroup(*p_.screenLayer);
    plat::Group* g = card.get();
    if (!g) return {};
    g->name = "coach card";
    texts_.clear();
    double y = kCardPadY;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool cue = stage_ == Stage::Intro && i + 1 == lines.size();
        plat::Ref<plat::Text> t = GameUI::newUiText(*g, lines[i], 0, 0, cue ? kCueSize : kLineSize,
                                                    plat::TextAlign::Center, width - 2 * kCardPadX);
        if (plat::Text* text = t.get()) {
            text->fill = panellook::CREAM;
            if (cue) text->alpha = 0.8;
            text->anchorY = 0;
            text->y = y;
            y += text->height() + kLineGap;
        }
        texts_.push_back(t);
    }
    const double h = y - kLineGap + kCardPadY;
    if (plat::Ref<plat::Group> panel = panellook::newPanel(*g, 0, h / 2, width, h, {.backed = true}))
        panel->toBack();
    g->x = cx;
    g->y = top;
    bottom = top + h;
    return card;
}

// Where the board leaves room for it: above the board, under the counters,
// or below it. Where neither band is tall enough, at the foot of the screen
// or under the counters, whichever keeps clear of the jump it shows.
void Coach::buildIntroCard() {
    std::vector<std::string> lines = kIntroLines;
    lines.emplace_back(kIntroCue);
    const ScreenArea& s = p_.screen;
    double h = 0;
    card_ = newCard(lines, s.centerX, 0, kCardWidth, h);
    plat::Group* g = card_.get();
    if (!g) return;
    const double bandTop = p_.safeTop + kBelowCounters, bandFoot = p_.safeBottom - kCardBottomMargin;
    double boardTop = bandTop, boardBottom = bandFoot;
    if (const plat::Group* layer = p_.boardLayer) {
        const plat::Bounds b = layer->contentBounds();
        boardTop = b.yMin, boardBottom = b.yMax;
    }
    if (boardTop - kBoardGap - bandTop >= h) {
        g->y = boardTop - kBoardGap - h;
        return;
    }
    if (bandFoot - boardBottom - kBoardGap >= h) {
        g->y = boardBottom + kBoardGap;
        return;
    }
    double lowest = -1e9, highest = 1e9;
    for (int i : {move_->from, move_->over, move_->to}) {
        if (const Hole* hole = holeOf(i)) {
            double x = 0, y = 0;
            boardToScreen(hole->homex, hole->homey, x, y);
            lowest = std::max(lowest, y);
            highest = std::min(highest, y);
        }
    }
    const double footTop = bandFoot - h;
    const bool footClear = lowest + kHoleReach <= footTop;
    const bool topClear = highest - kHoleReach >= bandTop + h;
    g->y = footClear || !topClear ? footTop : bandTop;
}

// Names the counters beside them, left of their column.
void Coach::buildCountersCard() {
    std::string line = "Pegs left";
    if (p_.timeShown) line += " \xC2\xB7 time";
    if (p_.movesShown) line += " \xC2\xB7 moves";
    const ScreenArea& s = p_.screen;
    double bottom = 0;
    card_ = newCard({line, "Fewer pegs left is better."}, s.maxX - kCountersRightGap - kCountersWidth / 2,
                    p_.safeTop + kCountersTop, kCountersWidth, bottom);
}

std::vector<std::string> Coach::cardLines() const {
    std::vector<std::string> out;
    if (!card_) return out;
    for (const auto& t : texts_)
        if (const plat::Text* text = t.get()) out.push_back(text->text());
    return out;
}

// ---- the demonstration ----

void Coach::buildDemo() {
    plat::Engine* e = plat::engine();
    if (!e || !p_.boardLayer || !p_.screenLayer) return;
    plat::Display& d = e->display();
    ghostShadow_ = d.newImageRect(*p_.boardLayer, "images/shadow.png", Board::HOLE_IMAGE_WIDTH,
                                  Board::HOLE_IMAGE_HEIGHT);
    ghostPeg_ = d.newImageRect(*p_.boardLayer, p_.pegImage, Board::HOLE_IMAGE_WIDTH, Board::HOLE_IMAGE_HEIGHT);
    if (plat::Image* i = ghostPeg_.get()) i->name = "coach peg";
    // The hole numbers stay above every peg, the ghost's included.
    plat::DisplayObject* numbers = nullptr;
    for (const auto& child : p_.boardLayer->children())
        if (child->name == "hole numbers") numbers = child.get();
    if (numbers) numbers->toFront();

    // A fingertip and the finger behind it, pale and half clear, pointing up
    // and to the left from below the peg.
    finger_ = d.newGroup(*p_.screenLayer);
    plat::Group* f = finger_.get();
    if (!f) return;
    f->name = "coach finger";
    ripple_ = d.newCircle(*f, 0, 0, 30);
    if (plat::Circle* r = ripple_.get()) {
        r->fill = {1, 1, 1, 0};
        r->stroke = {1, 1, 1, 1};
        r->strokeWidth = 4;
    }
    plat::Ref<plat::Group> hand = d.newGroup(*f);
    if (plat::Group* h = hand.get()) {
        h->rotation = -30;
        if (plat::Rect* body = d.newRect(*h, 0, 48, 40, 96).get()) body->fill = {1, 0.96f, 0.9f, 1};
        if (plat::Circle* tip = d.newCircle(*h, 0, 0, 20).get()) tip->fill = {1, 0.96f, 0.9f, 1};
        if (plat::Circle* nail = d.newCircle(*h, 0, -4, 9).get()) nail->fill = {1, 0.85f, 0.8f, 1};
    }
}

// One frame of the round: the finger comes and presses the peg, the peg hops
// over its neighbour, the neighbour goes, and after a pause all comes back.
void Coach::animate(int f) {
    Hole* from = holeOf(move_->from);
    Hole* over = holeOf(move_->over);
    Hole* to = holeOf(move_->to);
    if (!from || !over || !to) return;
    double fx = 0, fy = 0;
    boardToScreen(from->homex, from->homey, fx, fy);

    if (plat::Group* g = finger_.get()) {
        const double in = smooth(phase(f, 0, kArrive));
        const double away = phase(f, kPress, kHopEnd - 3);
        g->x = fx + kFingerFrom * (1 - in) + 40 * away;
        g->y = fy + kFingerFrom * (1 - in) + 40 * away;
        g->alpha = kFingerAlpha * in * (1 - away);
        const double press = f >= kArrive && f < kPress ? std::sin(kPi * phase(f, kArrive, kPress)) : 0;
        g->xScale = g->yScale = 1 - 0.12 * press;
    }
    if (plat::Circle* r = ripple_.get()) {
        const double t = phase(f, kArrive + 2, kHopEnd);
        r->isVisible = f >= kArrive + 2 && f < kHopEnd;
        r->xScale = r->yScale = 1 + t;
        r->alpha = 0.9 * (1 - t);
    }

    // The ghost stands on the peg until the press, hops, waits on the far
    // hole and fades as the board comes back.
    const double hop = smooth(phase(f, kPress, kHopEnd));
    const double x = lerp(from->spritex, to->spritex, hop), y = lerp(from->spritey, to->spritey, hop);
    const double lift = f >= kPress && f < kHopEnd ? kHopLift * std::sin(kPi * hop) : 0;
    const double back = phase(f, kHoldEnd, kFadeEnd);
    const bool moving = f >= kPress;
    if (plat::Image* peg = ghostPeg_.get()) {
        peg->x = x, peg->y = y - lift;
        peg->isVisible = moving;
        peg->alpha = 1 - back;
    }
    if (plat::Image* shadow = ghostShadow_.get()) {
        shadow->x = x, shadow->y = y;
        shadow->isVisible = moving;
        shadow->alpha = 1 - back;
    }
    // The real pegs give way to the ghost: the one that hops at once, the
    // one jumped over as the ghost lands.
    const double fromAlpha = moving ? back : 1;
    const double overAlpha = 1 - phase(f, kHopEnd, kGoneEnd) + (f >= kHoldEnd ? back : 0);
    for (auto [hole, a] : {std::pair{from, fromAlpha}, std::pair{over, std::min(1.0, overAlpha)}}) {
        setAlpha(hole->pegImage(), a);
        setAlpha(hole->shadowImage(), a);
    }
}

void Coach::restoreBoard() {
    if (!move_ || !p_.board) return;
    for (int i : {move_->from, move_->over})
        if (Hole* h = holeOf(i)) {
            setAlpha(h->pegImage(), 1);
            setAlpha(h->shadowImage(), 1);
        }
}

void Coach::removeIntro() {
    restoreBoard();
    for (plat::DisplayObject* o : {static_cast<plat::DisplayObject*>(finger_.get()),
                                   static_cast<plat::DisplayObject*>(ghostPeg_.get()),
                                   static_cast<plat::DisplayObject*>(ghostShadow_.get())})
        if (o) o->removeSelf();
    finger_.reset();
    ghostPeg_.reset();
    ghostShadow_.reset();
    ripple_.reset();
    removeCard();
}

void Coach::removeCard() {
    if (plat::Group* g = card_.get()) g->removeSelf();
    card_.reset();
    texts_.clear();
}
