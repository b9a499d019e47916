/*
 * Runs a caption as a countdown of frames. show() sets the text and loads framesLeft_, update()
 * takes one off per call and fades the end, and hide() brings the stepsAside_ line back.
 * framesLeft_ alone decides whether a caption counts as showing.
 */
#include "scene/OptionCaption.h"

#include "core/GameUI.h"
#include "core/PanelLook.h"
#include "platform/Engine.h"

namespace {
constexpr double kPadX = 10;
}  // namespace

OptionCaption::OptionCaption(plat::Group& parent, double x, double y, double w, double h,
                             plat::Ref<plat::Text> stepsAside)
    : parent_(&parent), x_(x), y_(y), w_(w), h_(h), stepsAside_(std::move(stepsAside)) {}

OptionCaption::~OptionCaption() { destroy(); }

// The box is made at the first caption and kept; only its text changes.
void OptionCaption::show(const std::string& text) {
    if (!box_) {
        box_ = panellook::newPanel(*parent_, x_, y_, w_, h_, {.mouldingScale = 0.6, .backed = true});
        plat::Group* g = box_.get();
        // Without a panel the stepsAside_ line stays as it is and no countdown starts.
        if (!g) return;
        g->name = "option caption";
        text_ = GameUI::newUiText(*g, text, 0, 0, TEXT_SIZE, plat::TextAlign::Center, w_ - 2 * kPadX);
        if (plat::Text* t = text_.get()) t->fill = panellook::CREAM;
    }
    if (plat::Text* t = text_.get()) t->setText(text);
    if (plat::Group* g = box_.get()) {
        g->isVisible = true;
        // The last caption's fade may have left the alpha near 0.
        g->alpha = 1;
        g->toFront();
    }
    if (plat::Text* c = stepsAside_.get()) c->isVisible = false;
    framesLeft_ = SHOW_FRAMES;
}

void OptionCaption::update() {
    if (framesLeft_ <= 0) return;
    --framesLeft_;
    // With 6 frames left the box is still opaque; 5 left gives 5/6, 1 left gives 1/6.
    if (plat::Group* g = box_.get(); g && framesLeft_ < FADE_FRAMES)
        g->alpha = static_cast<double>(framesLeft_) / FADE_FRAMES;
    if (framesLeft_ == 0) hide();
}

void OptionCaption::hide() {
    framesLeft_ = 0;
    if (plat::Group* g = box_.get()) g->isVisible = false;
    if (plat::Text* c = stepsAside_.get()) c->isVisible = true;
}

std::string OptionCaption::text() const {
    const plat::Text* t = text_.get();
    // The text object keeps its last words after hiding, hence the isShowing() test.
    return t && isShowing() ? t->text() : std::string();
}

void OptionCaption::destroy() {
    if (plat::Group* g = box_.get()) g->removeSelf();
    box_.reset();
    text_.reset();
    framesLeft_ = 0;
}
