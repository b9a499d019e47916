#include "scene/Options.h"

#include <cmath>

#include "VersionData.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/Screen.h"
#include "core/TintedBackground.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "game/BoardViews.h"
#include "platform/Engine.h"

// A stored tint index is held to the buttons this screen offers.
static_assert(Options::CUSTOM_TINT == UserRecord::kLastTintIndex && Options::TINT_PRESETS.size() + 1 == Options::CUSTOM_TINT);

namespace {


constexpr double kTitleSize = 36, kLabelSize = 30, kCopyrightSize = 16;
constexpr double kTitleTopGap = 10;       // below the top of the safe area
constexpr double kButtonHalf = 32;        // the 64 x 64 buttons
constexpr double kLabelGap = 2;           // from a row's lower edge to its label
constexpr double kRowGap = 60, kShortRowGap = 52;
constexpr double kShortScreenRatio = 1.55;  // height / width at or below which rows close up
constexpr double kStartSpacing = 100, kDisplaySpacing = 76, kTintSpacing = 76;
constexpr double kScoresHalfGap = 72;     // centre of each high-score button from the middle
constexpr double kBackMargin = 8;         // from the safe area's corner to the back button
constexpr double kBackSize = 64;
constexpr double kPegImageSize = 64;       // the peg art, as large as its plate
constexpr double kThemeScale = 0.5625;     // the theme plate: 36 units
constexpr double kThemeMargin = 8;         // from the safe area's right edge to its label
constexpr double kPlateLabelSize = 20;     // "DARK" and "PEGS"
constexpr double kPlateLabelGap = 4;       // from a plate to its label
const plat::Color kNightWood{58 / 255.f, 48 / 255.f, 40 / 255.f, 1};  // the dark theme's mean colour
constexpr double kCopyrightAlpha = 0.5;
constexpr double kCopyrightInset = 20;
constexpr double kLeaveMs = 200, kPaletteMs = 100;
constexpr const char* kScoringImage = "images/buttonInfo.png";

// One on/off setting. The frame names the picture and is also the key for button(), so it must
// differ from every other frame in use. The member pointer lets one handler and one loop in
// resyncDisplay serve all the toggles.
struct Toggle {
    const char* frame;
    bool UserRecord::*field;
};
constexpr Toggle kDisplayToggles[] = {
    {"wantDrawHelp64", &UserRecord::wantDrawHelp},   {"wantDrawTime64", &UserRecord::wantDrawTime},
    {"wantDrawMoves64", &UserRecord::wantDrawMoves}, {"wantDrawStars64", &UserRecord::wantDrawStars},
    {"wantDrawNums64", &UserRecord::wantDrawNums},   {"wantPractice64", &UserRecord::wantPractice},
};

struct StartChoice {
    const char* frame;
    const char* value;
};
constexpr StartChoice kStartChoices[] = {
    {"startChoose64", "choose"},
    {"startDefault64", "default"},
    {"startRandom64", "random"},
};

void trace(const char* message) {
    if (UTL) UTL->trace("OPT", message);
}

void save() {
    if (USR) USR->save();
}

// The whole screen as the other screens measure it, so a full-screen image
// meets the edges; and the part of it clear of notches and system bars.
ScreenArea screenArea() { return measuredScreenArea(); }

ScreenArea safeArea() { return measuredSafeArea(plat::engine()->display()); }

void setAlpha(const plat::Ref<Button>& button, bool on) {
    if (Button* b = button.get())
        if (plat::DisplayObject* o = b->object().get()) o->alpha = on ? Options::ON_ALPHA : Options::OFF_ALPHA;
}

plat::Ref<plat::Text> newText(plat::Group& parent, const std::string& text, double x, double y, double size,
                              double wrap = 0) {
    return GameUI::newUiText(parent, text, x, y, size, plat::TextAlign::Center, wrap);
}

// x of button i of n, `spacing` apart, the row centred on cx.
double rowX(double cx, int i, int n, double spacing) { return cx + (i - (n - 1) / 2.0) * spacing; }

}  // namespace

// ---- building ----

void Options::createScene(const SceneEvent&) {
    trace("createScene()");
    if (!plat::engine() || !view) return;
    plat::Group& g = *view;
    createBackground(g);
    spinner_ = std::make_unique<Spinner>(g, SPINNER_ALPHA);
    double y = createTitle(g);
    y = createSoundRow(newRow(g), y);
    y = createStartRow(newRow(g), y);
    y = createDisplayRow(newRow(g), y);
    y = createTintRow(newRow(g), y);
    y = createScoresRow(newRow(g), y);
    fitRows(y);
    createBackButton(g);
    createPegSetButton(g);
    createCopyright(g);
    // The buttons are made without regard to their settings. This pass lights the right ones, so
    // it has to follow the create calls.
    resyncDisplay();
}

void Options::createBackground(plat::Group& parent) {
    const ScreenArea s = screenArea();
    bkgndImage_ = newTintedBackground(plat::engine()->display(), parent, s);
}

// Returns the lower edge of the title.
double Options::createTitle(plat::Group& parent) {
    title_ = newText(parent, "OPTIONS", screenArea().centerX, 0, kTitleSize);
    plat::Text* t = title_.get();
    if (!t) return safeArea().minY + kTitleTopGap + kTitleSize;
    // Anchor 0 makes y the top edge. The lower edge is read from the bounds only after y is set,
    // because it moves with y.
    t->anchorY = 0;
    t->y = safeArea().minY + kTitleTopGap;
    return t->contentBounds().yMax;
}

// The white label under a row of buttons centred at rowY; returns its lower edge.
double Options::createLabel(plat::Group& parent, const char* text, double rowY) {
    plat::Ref<plat::Text> label = newText(parent, text, screenArea().centerX, 0, kLabelSize);
    const double top = rowY + kButtonHalf + kLabelGap;
    plat::Text* t = label.get();
    if (!t) return top + kLabelSize;
    t->anchorY = 0;
    t->y = top;
    labels_.push_back(label);
    return t->contentBounds().yMax;
}

// Each row of buttons with its label lives in a group of its own, so the
// rows can close up together on a screen too short for them.
plat::Group& Options::newRow(plat::Group& parent) {
    plat::Ref<plat::Group> row = plat::engine()->display().newGroup(parent);
    // Stored even when the group could not be made: the row's content then goes straight into the
    // parent, and fitRows leaves it where it is.
    rows_.push_back(row);
    return row ? *row.get() : parent;
}

// Moves the rows up, evenly, until the last label clears the back button.
void Options::fitRows(double lastBottom) {
    // The back button takes 64 units with a margin of 8 below and above it: with a safe bottom of
    // 480 the last label may reach 400.
    const double limit = safeArea().maxY - kBackMargin - kBackSize - kBackMargin;
    const double overflow = lastBottom - limit;
    if (overflow <= 0 || rows_.empty()) return;
    const double step = overflow / static_cast<double>(rows_.size());
    // Row i moves by i + 1 steps, so the last row makes up the whole overflow and each gap gives
    // up the same amount. An overflow of 25 over five rows moves them up by 5, 10, 15, 20 and 25.
    // The title is in no row and stays.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (plat::Group* row = rows_[i].get()) row->y = -step * static_cast<double>(i + 1);
}

double Options::rowGap() const {
    const ScreenArea s = screenArea();
    return s.width > 0 && s.height / s.width <= kShortScreenRatio ? kShortRowGap : kRowGap;
}

void Options::addButton(plat::Group& parent, const char* frame, double x, double y, std::function<void()> action) {
    // Without GUI the button is left out. The label is still made, and button() returns an empty
    // reference, which setAlpha ignores.
    if (!GUI) return;
    plat::Ref<Button> b =
        GUI->makeButton(parent, frame, x, y, [action = std::move(action)](const plat::TouchEvent&) { action(); });
    buttons_.push_back({frame, b});
}

// Each create...Row takes the lower edge of the text above and returns the
// lower edge of its own label.
double Options::createSoundRow(plat::Group& parent, double textBottom) {
    const double y = textBottom + rowGap(), cx = screenArea().centerX;
    // Two buttons 100 apart stand at cx - 50 and cx + 50; an odd count puts the middle button on
    // cx itself.
    addButton(parent, "sound64", rowX(cx, 0, 2, kStartSpacing), y, [this] { onSoundPress(); });
    addButton(parent, "music64", rowX(cx, 1, 2, kStartSpacing), y, [this] { onMusicPress(); });
    return createLabel(parent, "SOUND / MUSIC", y);
}

double Options::createStartRow(plat::Group& parent, double textBottom) {
    const double y = textBottom + rowGap(), cx = screenArea().centerX;
    const int n = static_cast<int>(std::size(kStartChoices));
    for (int i = 0; i < n; ++i) {
        const StartChoice& c = kStartChoices[i];
        // c can be captured by reference because it names an element of the static table, which
        // outlives the buttons. A copy local to the loop would be gone by the time of a press.
        addButton(parent, c.frame, rowX(cx, i, n, kStartSpacing), y, [this, &c] { onStartPress(c.value); });
    }
    return createLabel(parent, "STARTING POSITION", y);
}

double Options::createDisplayRow(plat::Group& parent, double textBottom) {
    const double y = textBottom + rowGap(), cx = screenArea().centerX;
    const int n = static_cast<int>(std::size(kDisplayToggles));
    for (int i = 0; i < n; ++i) {
        const Toggle& t = kDisplayToggles[i];
        addButton(parent, t.frame, rowX(cx, i, n, kDisplaySpacing), y, [this, &t] { onDisplayToggle(t.field); });
    }
    return createLabel(parent, "IN-GAME DISPLAYS", y);
}

double Options::createTintRow(plat::Group& parent, double textBottom) {
    const double y = textBottom + rowGap(), cx = screenArea().centerX;
    const UserRecord* u = userData();
    const RGB custom = u ? Utility::copyTable(u->backgroundTint) : UserRecord{}.backgroundTint;
    for (int i = 1; i <= CUSTOM_TINT; ++i) {
        const bool isCustom = i == CUSTOM_TINT;
        const RGB& rgb = isCustom ? custom : TINT_PRESETS[i - 1];
        swatches_.push_back(std::make_unique<TintSwatch>(parent, i, rgb, isCustom ? "palette64" : "blank64",
                                                         rowX(cx, i - 1, CUSTOM_TINT, kTintSpacing), y,
                                                         [this](int index) { onSwatchPress(index); }));
    }
    const double bottom = createLabel(parent, "WOOD STAIN", y);
    createThemePlate(parent, labels_.empty() ? nullptr : labels_.back().get());
    return bottom;
}

// The dark theme's plate: a small swatch of the dark wood on the stain
// label's line, with "DARK" after it at the right edge; lit when the dark
// theme is on. It stands below the custom swatch's colour wheel and right of
// the scoring button, clear of both.
void Options::createThemePlate(plat::Group& parent, const plat::Text* stainLabel) {
    const double half = kButtonHalf * kThemeScale;
    const plat::Bounds b = stainLabel ? stainLabel->contentBounds() : plat::Bounds{};
    const double y = (b.yMin + b.yMax) / 2;
    addPlateLabel(parent, "DARK", safeArea().maxX - kThemeMargin, y, 1, 0.5);
    const plat::Text* label = plateLabels_.back().get();
    const double x = (label ? label->contentBounds().xMin : safeArea().maxX - kThemeMargin) - kPlateLabelGap - half;
    themePlate_ = std::make_unique<TintSwatch>(parent, 0, RGB{1, 1, 1}, "blank64", x, y,
                                               [this](int) { onThemePress(); });
    if (plat::Rect* r = themePlate_->rect.get()) r->fill = kNightWood;
    if (Button* b = themePlate_->button.get()) {
        b->baseScale = kThemeScale;
        b->pressScale = kThemeScale * 1.1;
        if (plat::DisplayObject* o = b->object().get()) o->xScale = o->yScale = kThemeScale;
    }
}

// A plate's short label, in the screen's lettering at a smaller size.
void Options::addPlateLabel(plat::Group& parent, const char* text, double x, double y, double anchorX,
                            double anchorY) {
    plat::Ref<plat::Text> label = newText(parent, text, x, y, kPlateLabelSize);
    if (plat::Text* t = label.get()) {
        t->anchorX = anchorX;
        t->anchorY = anchorY;
        t->x = x;
        t->y = y;
    }
    plateLabels_.push_back(label);
}

double Options::createScoresRow(plat::Group& parent, double textBottom) {
    const double y = textBottom + rowGap(), cx = screenArea().centerX;
    addButton(parent, "stats128x64", cx - kScoresHalfGap, y, [this] { onStatsPress(); });
    // A plain image, not a push button: it leaves at the touch-down.
    scoringImage_ = plat::engine()->display().newImage(parent, kScoringImage);
    if (plat::Image* img = scoringImage_.get()) {
        img->x = cx + kScoresHalfGap;
        img->y = y;
        img->onTouch = [this](const plat::TouchEvent& e) {
            if (e.phase == plat::TouchPhase::Began) onScoringTouch();
            return true;
        };
    }
    return createLabel(parent, "HIGH SCORES", y);
}

void Options::createBackButton(plat::Group& parent) {
    const ScreenArea safe = safeArea();
    addButton(parent, "back64", safe.minX + kBackMargin + kBackSize / 2, safe.maxY - kBackMargin - kBackSize / 2,
              [this] { onBackPress(); });
}

// In the back button's mirror place: a wooden plate showing a peg of the
// set in use; each press moves to the next set.
void Options::createPegSetButton(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e || !GUI) return;
    plat::Display& display = e->display();
    plat::Ref<plat::Group> group = display.newGroup(parent);
    plat::Group* g = group.get();
    if (!g) return;
    g->name = "peg set";
    if (CSH && CSH->uiSheet)
        if (auto frame = CSH->uiSheetInfo.getFrameIndex("blank64"))
            display.newImageRect(*g, CSH->uiSheet, *frame, kBackSize, kBackSize);
    pegImage_ = display.newImageRect(*g, BoardViews::pegImageFor(1), kPegImageSize, kPegImageSize);
    const ScreenArea safe = safeArea();
    const double x = safe.maxX - kBackMargin - kBackSize / 2, y = safe.maxY - kBackMargin - kBackSize / 2;
    pegSetButton_ = GUI->makeButtonFromObject(&parent, group, x, y,
                                              [this](const plat::TouchEvent&) { onPegSetPress(); });
    // Its label stands above it: below is the screen's edge.
    addPlateLabel(parent, "PEGS", x, y - kBackSize / 2 - kPlateLabelGap, 0.5, 1);
}

// Centred in the room between the back button and its mirror image.
void Options::createCopyright(plat::Group& parent) {
    const ScreenArea safe = safeArea();
    const double inner = kBackMargin + kBackSize;
    // A safe width of 320 leaves 320 - 144 - 20 = 156 for the text. The floor of 0 keeps a very
    // narrow area from giving a negative wrap.
    const double wrap = std::max(0.0, safe.width - 2 * inner - kCopyrightInset);
    copyright_ = newText(parent, VER ? VER->copyrightLine : std::string(), safe.centerX, safe.maxY - kBackMargin - kBackSize / 2, kCopyrightSize,
                         wrap);
    if (plat::Text* t = copyright_.get()) t->alpha = kCopyrightAlpha;
}

// ---- state shown ----

// The palette has picked a colour: the background and the custom swatch show it.
void Options::onTintPicked() {
    if (plat::DisplayObject* b = bkgndImage_.get())
        if (USR) USR->applyBackgroundTint(*b);
    resyncDisplay();
}

void Options::resyncDisplay() {
    const UserRecord* u = userData();
    if (!u) return;
    setAlpha(button("sound64"), u->wantSound);
    setAlpha(button("music64"), u->wantMusic);
    for (const StartChoice& c : kStartChoices) setAlpha(button(c.frame), u->starthole == c.value);
    for (const Toggle& t : kDisplayToggles) setAlpha(button(t.frame), u->*t.field);
    for (const auto& s : swatches_) setAlpha(s->button, u->backgroundTintIndex == s->index);
    // The last swatch is the custom one. It shows the tint in force, so after a press on a preset
    // it takes that preset's colour too.
    if (!swatches_.empty()) swatches_.back()->showTint(u->backgroundTint);
    showPegSet(u->pegSet);
    if (themePlate_) setAlpha(themePlate_->button, u->darkTheme);
}

// The plate's peg shows the set in use; the image is swapped only on a change.
void Options::showPegSet(int pegSet) {
    plat::Image* old = pegImage_.get();
    // resyncDisplay comes here after a change to any setting, so an unchanged set must cost
    // nothing.
    if (!old || shownPegSet_ == pegSet) return;
    plat::Engine* e = plat::engine();
    plat::Group* g = old->parent();
    if (!e || !g) return;
    old->removeSelf();
    pegImage_ = e->display().newImageRect(*g, BoardViews::pegImageFor(pegSet), kPegImageSize, kPegImageSize);
    shownPegSet_ = pegSet;
}

plat::Ref<Button> Options::button(const std::string& frame) const {
    for (const NamedButton& b : buttons_)
        if (frame == b.frame) return b.button;
    return {};
}

const TintSwatch* Options::swatch(int index) const {
    if (index < 1 || index > static_cast<int>(swatches_.size())) return nullptr;
    return swatches_[index - 1].get();
}

// ---- actions ----

void Options::onThemePress() {
    UserRecord* u = userData();
    if (!u) return;
    u->darkTheme = !u->darkTheme;
    save();
    // This screen's own wood changes at once; the others are built anew.
    if (plat::DisplayObject* old = bkgndImage_.get()) {
        // The parent is read before the removal because the new picture needs it. The new picture
        // is added after the other children, so without toBack it would cover the buttons.
        plat::Group* parent = old->parent();
        old->removeSelf();
        if (parent) {
            createBackground(*parent);
            if (plat::DisplayObject* b = bkgndImage_.get()) b->toBack();
        }
    }
    resyncDisplay();
}

void Options::onPegSetPress() {
    UserRecord* u = userData();
    if (!u) return;
    // Sets run from 1 to PEG_SETS. The remainder turns the last set into 0 before 1 is added, so
    // with three sets the order would be 1, 2, 3 and then 1 again.
    u->pegSet = u->pegSet % UserRecord::PEG_SETS + 1;
    save();
    resyncDisplay();
}

void Options::onSoundPress() {
    UserRecord* u = userData();
    if (!u) return;
    u->wantSound = !u->wantSound;
    save();
    resyncDisplay();
    if (!AUD) return;
    // The click comes after reconfig, so the audio manager has been told of the new setting first.
    // Only switching on is confirmed by a sound.
    AUD->reconfig();
    if (u->wantSound) AUD->playSound("click");
}

void Options::onMusicPress() {
    UserRecord* u = userData();
    if (!u) return;
    u->wantMusic = !u->wantMusic;
    save();
    resyncDisplay();
    if (AUD) AUD->reconfig();
}

void Options::onStartPress(const std::string& starthole) {
    UserRecord* u = userData();
    if (!u) return;
    u->starthole = starthole;
    save();
    resyncDisplay();
}

void Options::onDisplayToggle(bool UserRecord::*field) {
    UserRecord* u = userData();
    if (!u) return;
    u->*field = !(u->*field);
    save();
    resyncDisplay();
}

void Options::onSwatchPress(int index) {
    UserRecord* u = userData();
    if (!u || index < 1 || index > CUSTOM_TINT) return;
    u->backgroundTintIndex = index;
    if (index == CUSTOM_TINT) {
        save();
        resyncDisplay();
        if (storyboard)
            storyboard->showOverlay("dialog.Palette", {.effect = "fade",
                                                       .time = kPaletteMs,
                                                       .isModal = true,
                                                       .modalParentName = NAME,
                                                       .onChange = [this, v = view] {
                                                           if (v) onTintPicked();
                                                       }});
        return;
    }
    u->backgroundTint = TINT_PRESETS[index - 1];
    save();
    if (plat::DisplayObject* b = bkgndImage_.get()) USR->applyBackgroundTint(*b);
    resyncDisplay();
}

void Options::onStatsPress() {
    trace("onStatsPress");
    leaveFor("scene.Stats", "fade");
}

void Options::onScoringTouch() {
    trace("onScoringTouch");
    leaveFor("scene.Scoring", "fade");
}

void Options::onBackPress() {
    trace("onBackPress");
    if (leaving_) return;
    save();
    leaveFor("scene.Title", "fadeOver");
}

bool Options::onBackKeyPress() {
    trace("onBackKeyPress");
    if (sceneChangeRunning()) return true;
    // The palette is still opening: the key is its to take, not ours.
    if (storyboard && storyboard->getOverlayCount() > 0) return true;
    leaveFor("scene.Title", "fadeOver");
    return true;
}

bool Options::leaveFor(const char* target, const char* effect) {
    if (leaving_ || !storyboard) return false;
    // Tested before leaving_ is set: a failed attempt must not block the other ways out.
    if (!storyboard->hasScene(target)) {
        trace("no scene to go to");
        return false;
    }
    leaving_ = true;
    // Done before the change starts, since the same call made afterwards could also stop a
    // transition belonging to the change.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    storyboard->gotoScene(target, {.effect = effect, .time = kLeaveMs});
    return true;
}

// ---- life ----

void Options::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    // Drops a listener left from an earlier entry; with two of them, each frame would be counted
    // twice and the spinner updated twice.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Options::onFrame() {
    ++frameCount_;
    if (spinner_) spinner_->update();
}

void Options::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
}

void Options::overlayEnded(const SceneEvent&) {
    trace("overlayEnded()");
    resyncDisplay();
}

void Options::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
    // Covers the ways out that do not save for themselves, such as the back key and the statistics
    // button.
    save();
}

void Options::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    for (NamedButton& b : buttons_)
        if (GUI) GUI->destroyButton(b.button);
    buttons_.clear();
    if (GUI) GUI->destroyButton(pegSetButton_);
    pegSetButton_.reset();
    pegImage_.reset();
    shownPegSet_ = 1;
    for (auto& s : swatches_) s->destroy();
    swatches_.clear();
    if (themePlate_) themePlate_->destroy();
    themePlate_.reset();
    for (auto* list : {&labels_, &plateLabels_}) {
        for (auto& l : *list)
            if (plat::Text* t = l.get()) t->removeSelf();
        list->clear();
    }
    for (plat::Ref<plat::Text>* t : {&title_, &copyright_}) {
        if (plat::Text* text = t->get()) text->removeSelf();
        t->reset();
    }
    if (plat::Image* img = scoringImage_.get()) img->removeSelf();
    scoringImage_.reset();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    for (auto& row : rows_)
        if (plat::Group* r = row.get()) r->removeSelf();
    rows_.clear();
    if (plat::DisplayObject* b = bkgndImage_.get()) b->removeSelf();
    bkgndImage_.reset();
}

void Options::stopFrames() {
    // Zero means no listener, so a repeated call, as when destroyScene follows exitScene, does
    // nothing.
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
