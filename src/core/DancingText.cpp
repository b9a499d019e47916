/*
 * Draws a string as separate letter objects with shadows and animates their opacity and position.
 * buildLetters gives each letter a resting place; update then steps the opacity of the whole group
 * according to the state, and dance offsets the letters from their resting places. A new position
 * or spacing is only stored and takes effect at the next setText. Without an engine, or after
 * destroy, the group is empty and calls change stored values only.
 */
#include "core/DancingText.h"
#include "core/TextOutline.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace {

plat::Ref<plat::Text> newLetter(plat::Group& parent, char c, const std::string& font, double size,
                                plat::Color color) {
    plat::TextOptions o;
    o.text = std::string(1, c);
    o.font = font;
    o.fontSize = size;
    o.align = plat::TextAlign::Center;
    // The engine is used unchecked: buildLetters gets here only when both subgroups exist, and
    // those are made only with an engine.
    auto t = plat::engine()->display().newText(parent, o);
    if (auto* p = t.get()) p->fill = color;
    return t;
}

}  // namespace

DancingText::DancingText(const Params& p)
    : text_(p.text), centerX_(p.x), centerY_(p.y), fontName_(p.fontName) {
    fontSize_ = p.fontSize.value_or(DEFAULT_FONT_SIZE);
    // Without a given spacing, letter centres stand one font size apart.
    xSpacing_ = p.xspacing.value_or(fontSize_);
    ySpacing_ = p.yspacing.value_or(fontSize_);
    shadowOffset_ = p.shadowOffset.value_or(DEFAULT_SHADOW_OFFSET);
    shadowAlpha_ = p.shadowAlpha.value_or(DEFAULT_SHADOW_ALPHA);
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& d = e->display();
    group_ = d.newGroup(p.group ? *p.group : d.stage());
    if (auto* g = group_.get()) {
        // Every shadow lies beneath every letter, so a shadow never falls on
        // the letter beside its own.
        shadows_ = d.newGroup(*g);
        glyphs_ = d.newGroup(*g);
    }
    buildLetters();
}

DancingText::~DancingText() = default;

void DancingText::buildLetters() {
    auto* shadows = shadows_.get();
    auto* glyphs = glyphs_.get();
    if (!shadows || !glyphs) return;
    const size_t k = text_.size();
    // Existing letter objects are reused: a letter whose character stays the
    // same keeps its raster.
    while (letters_.size() > k) {
        // Surplus letters go from the end, so the remaining ones keep their index and their
        // objects.
        Letter& l = letters_.back();
        if (auto* t = l.glyph.get()) t->removeSelf();
        if (auto* t = l.shadow.get()) t->removeSelf();
        letters_.pop_back();
    }
    letters_.reserve(k);
    const plat::Color white{1, 1, 1, 1};
    const plat::Color black{0, 0, 0, static_cast<float>(shadowAlpha_)};
    // Centres the row on centerX_: 4 letters spaced 20 around 160 start at 160 - 3 * 20 / 2 = 130
    // and end at 190. The test for k > 0 keeps the unsigned k - 1 from wrapping on an empty text.
    double x = centerX_ - static_cast<double>(k > 0 ? k - 1 : 0) * xSpacing_ / 2;
    for (size_t i = 0; i < k; ++i, x += xSpacing_) {
        const std::string ch(1, text_[i]);
        // Reached only past the reused letters, so the new entry lands exactly at index i. Font,
        // colour and outline are set here once and stay with the object when its character changes
        // later.
        if (i == letters_.size()) {
            Letter l;
            l.shadow = newLetter(*shadows, text_[i], fontName_, fontSize_, black);
            l.glyph = newLetter(*glyphs, text_[i], fontName_, fontSize_, white);
            textoutline::apply(l.glyph.get());
            letters_.push_back(l);
        }
        Letter& l = letters_[i];
        if (auto* t = l.glyph.get()) t->setText(ch);
        if (auto* t = l.shadow.get()) t->setText(ch);
        l.baseX = x;
        l.baseY = centerY_;
        placeLetter(l, l.baseX, l.baseY);
    }
}

// The shadow sits to the left of and below its letter: with offset 2, a letter at (100, 50) has
// its shadow at (98, 52).
void DancingText::placeLetter(Letter& l, double x, double y) const {
    if (auto* t = l.glyph.get()) {
        t->x = x;
        t->y = y;
        t->xScale = t->yScale = 1;
    }
    if (auto* t = l.shadow.get()) {
        t->x = x - shadowOffset_;
        t->y = y + shadowOffset_;
        t->xScale = t->yScale = 1;
    }
}

void DancingText::setText(const std::string& text, std::optional<State> state) {
    text_ = text;
    buildLetters();
    if (state) setState(*state);
}

void DancingText::setState(State s) {
    state_ = s;
    auto* g = group_.get();
    if (!g) return;
    switch (s) {
        case State::Hidden:
            g->isVisible = false;
            break;
        case State::Reveal:
        case State::Flash:
            // Only a hidden group starts over from opacity 0 and still letters. A reveal that
            // interrupts a conceal at 0.4 rises on from 0.4, and the sway does not jump.
            if (!g->isVisible) {
                counter_ = 0;
                g->isVisible = true;
                g->alpha = 0;
            }
            break;
        case State::Visible:
            g->isVisible = true;
            g->alpha = 1;
            break;
        // Conceal changes nothing at once; update does the fading from the current opacity.
        case State::Conceal:
        case State::None:
            break;
    }
}

void DancingText::setAlphaDeltas(std::optional<double> reveal, std::optional<double> conceal) {
    revealStep_ = reveal.value_or(DEFAULT_REVEAL_STEP);
    // The conceal step is added to the opacity, so it must be negative to fade out. A reveal of
    // 0.05 alone gives -0.05, while a given conceal value is used with its own sign.
    concealStep_ = conceal ? *conceal : -reveal.value_or(DEFAULT_REVEAL_STEP);
}

void DancingText::update() {
    auto* g = group_.get();
    if (!g) return;
    double a = g->alpha;
    switch (state_) {
        case State::Flash:
            // With the default step of 0.02, the rise from 0 to 1 takes about 50 updates. Flash
            // then turns into Conceal, whereas Reveal stays at Visible.
            a += revealStep_;
            if (a >= 1) state_ = State::Conceal;
            break;
        case State::Reveal:
            a += revealStep_;
            if (a >= 1) state_ = State::Visible;
            break;
        case State::Conceal:
            // Goes through setState so that the group also becomes invisible, which is what makes
            // the next reveal reset the counter. The state is then Hidden, so the letters do not
            // dance below.
            a += concealStep_;
            // Faded out is hidden: the next reveal starts from still letters.
            if (a <= 0) setState(State::Hidden);
            break;
        default:
            break;
    }
    // A step may overshoot: 0.99 + 0.02 is stored as 1.
    g->alpha = std::clamp(a, 0.0, 1.0);
    if (state_ == State::Flash || state_ == State::Reveal || state_ == State::Visible || state_ == State::Conceal)
        dance();
}

// The slow sines set how strong the sway is, and the faster waves move the letters within it. At
// counter 0 both sines are 0, so the letters start at rest. At counter 50 the vertical strength is
// sin(1) * 10, about 8.4. The letter number shifts the phase, so neighbours move one after the
// other as a wave.
void DancingText::dance() {
    const double c = static_cast<double>(counter_);
    const double ySway = std::sin(0.02 * c) * yAmplitude;
    const double xSway = std::sin(0.014 * c) * xAmplitude;
    for (size_t n = 0; n < letters_.size(); ++n) {
        Letter& l = letters_[n];
        const double i = static_cast<double>(n + 1);
        // Offsets are taken from the resting place, not from the last position, so they never add
        // up to a drift.
        placeLetter(l, l.baseX + std::cos(0.2 * c + 0.4 * i) * xSway, l.baseY + std::sin(0.2 * c + 0.5 * i) * ySway);
    }
    ++counter_;
}

void DancingText::setAlpha(double a) {
    // The state is untouched, so a running fade continues from this value at the next update.
    if (auto* g = group_.get()) g->alpha = a;
}

void DancingText::setVisible(bool v) {
    if (auto* g = group_.get()) g->isVisible = v;
}

void DancingText::setPosition(double x, double y) {
    centerX_ = x;
    centerY_ = y;
}

void DancingText::setSpacing(double xs, double ys) {
    xSpacing_ = xs;
    ySpacing_ = ys;
}

void DancingText::destroy() {
    // The group is created only in the constructor, so a destroyed text cannot be shown again.
    if (auto* g = group_.get()) g->removeSelf();
    letters_.clear();
    group_.reset();
    shadows_.reset();
    glyphs_.reset();
}

double DancingText::alpha() const {
    auto* g = group_.get();
    return g ? g->alpha : 0;
}

bool DancingText::isVisible() const {
    auto* g = group_.get();
    return g && g->isVisible;
}

const char* DancingText::stateName(State s) {
    switch (s) {
        case State::None: return "none";
        case State::Hidden: return "hidden";
        case State::Reveal: return "reveal";
        case State::Visible: return "visible";
        case State::Flash: return "flash";
        case State::Conceal: return "conceal";
    }
    return "none";
}
