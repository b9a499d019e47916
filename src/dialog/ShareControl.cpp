/*
 * Puts a share button and a word beside it on a panel, both leading to press(). That builds the
 * game's text and link and hands them to the social manager. When the outcome is the clipboard or
 * a failure, the word turns into a note until a timer puts it back.
 */
#include "dialog/ShareControl.h"

#include "VersionData.h"
#include "core/GameUI.h"
#include "core/SocialManager.h"
#include "core/Utility.h"
#include "game/ShareText.h"
#include "platform/Engine.h"
#include "platform/PageAddress.h"

namespace {
constexpr double kButtonScale = 0.5, kTextGap = 40, kTextSize = 24;
// The word and the notes end this far in from the panel's right edge.
constexpr double kRightMargin = 10;
}  // namespace

ShareControl::ShareControl(plat::Group& panel, double left, double y, PlayData game, std::function<bool()> mayAct)
    : game_(std::move(game)), mayAct_(std::move(mayAct)) {
    if (GUI) {
        button_ = GUI->makeButton(panel, "share64", left + kTextGap / 2, y, [this](const plat::TouchEvent&) { press(); });
        if (Button* b = button_.get()) {
            b->baseScale = kButtonScale;
            b->pressScale = kButtonScale + 0.05;
            if (plat::DisplayObject* o = b->object().get()) o->xScale = o->yScale = kButtonScale;
        }
    }
    label_ = GameUI::newUiText(panel, LABEL, left + kTextGap, y, kTextSize);
    if (plat::Text* t = label_.get()) {
        // Anchored at its left edge, the text stays put when it changes, and setLabel() can count
        // the room from x.
        t->anchorX = 0;
        t->fill = {1, 1, 1, 1};
        // The word acts at its first touch, as the settings text does.
        t->onTouch = [this](const plat::TouchEvent& e) {
            if (e.phase == plat::TouchPhase::Began) press();
            return true;
        };
    }
}

ShareControl::~ShareControl() {
    // The timer and the touch handler hold this object's address, so both are cut off here.
    if (plat::Engine* e = plat::engine(); e && noteTimer_) e->timers().cancel(noteTimer_);
    if (plat::Text* t = label_.get()) {
        t->onTouch = nullptr;
        t->removeSelf();
    }
    if (GUI) GUI->destroyButton(button_);
}

std::string ShareControl::linkBase() {
    const plat::PageAddress page = plat::pageAddress();
    if (!page.base.empty()) return page.base;
    return VER ? VER->linkWebPlay : std::string();
}

void ShareControl::press() {
    // An empty mayAct_ counts as permission.
    if (mayAct_ && !mayAct_()) return;
    if (UTL) UTL->trace("OVR", "onSharePress");
    text_ = sharetext::resultText(game_);
    link_ = sharetext::resultLink(game_, linkBase());
    const plat::ShareOutcome how = SOC ? SOC->shareText(text_, link_) : plat::ShareOutcome::Failed;
    if (how == plat::ShareOutcome::Clipboard) showNote(COPIED_NOTE);
    else if (how == plat::ShareOutcome::Failed) showNote(FAILED_NOTE);
}

// A note narrower than the room left is drawn smaller to fit.
void ShareControl::setLabel(const char* text) {
    plat::Text* t = label_.get();
    plat::Engine* e = plat::engine();
    if (!t || !e) return;
    t->setText(text);
    // Back to full size first, or the word would keep a shrunk note's scale. With 170 of room, a
    // text 200 wide is drawn at 0.85; one that fits stays at 1.
    t->xScale = t->yScale = 1;
    const double room = e->display().metrics().contentWidth - kRightMargin - t->x;
    if (t->width() > room && room > 0) t->xScale = t->yScale = room / t->width();
}

void ShareControl::showNote(const char* note) {
    plat::Engine* e = plat::engine();
    if (!e || !label_) return;
    setLabel(note);
    // A second note restarts the wait, so the earlier timer cannot cut it short.
    if (noteTimer_) e->timers().cancel(noteTimer_);
    noteTimer_ = e->timers().performWithDelay(NOTE_MS, [this] {
        noteTimer_ = 0;
        setLabel(LABEL);
    });
}
