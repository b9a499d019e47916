// The game controller's practice aids: the outlook of the board as it
// stands, the hint, the bad-tap ring, and a practice game reopened by undo.
#include "game/Implementation.h"

#include "game/Board.h"
#include "game/GameScene.h"
#include "game/HoleView.h"
#include "game/ImplementationParts.h"
#include "game/OutlookWorker.h"
#include "platform/Engine.h"

namespace {

constexpr double kBadTapRadius = 52, kBadTapStroke = 8, kBadTapMs = 400;

}  // namespace

// An ended practice game taken back by undo runs on: no result, no stars,
// the clock and the pause button back.
void Implementation::reopen() {
    gameOver_ = false;
    ticksSinceGameOver_ = 0;
    playData->didFinish = false;
    playData->stars = 0;
    if (parts_->centreText) parts_->centreText->setState(DancingText::State::Conceal);
    setStatusText("TAP PEG TO MOVE");
    parts_->actors->clear();
    removeCapture();
    if (scene_) scene_->showPauseButton();
}

void Implementation::askOutlook() {
    if (!outlook_ || !board_) return;
    outlook_->ask(Outlook::pegsOf(board_->positions()));
    outlookBest_.reset();
    outlookHint_.reset();
    framesSinceAsk_ = 0;
    hintWanted_ = false;
}

// Once a frame: the answer for the board as it stands, when it is in; an
// answer for another position is dropped. The light keeps its last value
// for the frame of the question and shows "thinking" after that.
void Implementation::pollOutlook() {
    if (outlookBest_ || !board_) return;
    std::optional<OutlookWorker::Answer> a = outlook_->poll();
    if (a && a->pegs == Outlook::pegsOf(board_->positions())) {
        outlookBest_ = a->best;
        outlookHint_ = a->hint;
        if (parts_->light) parts_->light->showBest(a->best);
        if (hintWanted_) onHintPress();
        return;
    }
    if (++framesSinceAsk_ > 1 && parts_->light) parts_->light->showThinking();
    if (parts_->light) parts_->light->update(frameCount_);
}

void Implementation::waitForOutlook() {
    if (!outlook_) return;
    outlook_->wait();
    pollOutlook();
}

std::optional<int> Implementation::outlookBest() const { return outlookBest_; }

void Implementation::onHintPress() {
    if (!practice_ || !board_ || gameOver_) return;
    hintWanted_ = false;
    if (!outlookBest_) {
        hintWanted_ = true;
        return;
    }
    if (outlookHint_) board_->showHint(*outlookHint_);
}

void Implementation::onBadTap(int index) {
    if (practice_) flashBadTap(index);
}

// A red ring on the hole that fades out.
void Implementation::flashBadTap(int index) {
    const HoleView* h = board_ ? board_->hole(index) : nullptr;
    plat::Engine* e = plat::engine();
    if (!h || !e || !playLayer) return;
    plat::Ref<plat::Circle> ring = e->display().newCircle(*playLayer, h->homeX(), h->homeY(), kBadTapRadius);
    ring->fill = {0, 0, 0, 0};
    ring->strokeWidth = kBadTapStroke;
    ring->stroke = {0.9f, 0.15f, 0.1f, 1};
    ring->name = "bad tap";
    e->transitions().to(ring, {.time = kBadTapMs,
                               .alpha = 0.0,
                               .onComplete = [ring] {
                                   if (plat::Circle* c = ring.get()) c->removeSelf();
                               }});
}

const OutlookLight* Implementation::outlookLight() const { return parts_ ? parts_->light.get() : nullptr; }
plat::Ref<Button> Implementation::hintButton() const { return parts_ ? parts_->hint : plat::Ref<Button>{}; }

void Implementation::cheat() {
    if (board_) board_->undo();
}
