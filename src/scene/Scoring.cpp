/*
 * Lays out a fixed column of help text, makes it draggable and takes it down again. createScene
 * puts background, spinner, text page and drag controls under one root group, in that order. The
 * page is placed with a cursor, textList_.y, which each added line moves down, so the order of the
 * calls is the order on the page. The controls are built after the page because they are given its
 * group to scroll. destroyScene tests what it removes, so it also copes with a scene whose
 * creation stopped early.
 */
#include "scene/Scoring.h"
#include "core/TextOutline.h"

#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/Screen.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("SCO", message);
}

// Without a screen object the layout simply starts from 0.
double safeTop() { return screen ? screen->safe.minY : 0; }

}  // namespace

// Every line fits the 480-unit width at size 28 (at most 34 characters).
// One empty line between blocks, two before each advanced-play heading.
const std::vector<std::string_view>& Scoring::pageLines() {
    // Built once, on the first call. The views point at string literals, so they and the returned
    // reference stay valid as long as the program runs.
    static const std::vector<std::string_view> lines = {
        "THE OBJECT OF THE GAME IS",
        "TO REMOVE AS MANY PEGS AS",
        "POSSIBLE FROM THE BOARD, SO",
        "THAT AS FEW PEGS AS POSSIBLE",
        "ARE LEFT AT THE END.",
        "",
        "A PEG IS REMOVED BY JUMPING",
        "OVER IT WITH AN ADJACENT PEG,",
        "IN A STRAIGHT LINE, INTO THE",
        "EMPTY HOLE ON THE FAR SIDE.",
        "",
        "WHEN NO PEG HAS AN ADJACENT",
        "PEG WITH AN EMPTY HOLE",
        "OPPOSITE IT, NO VALID JUMP",
        "REMAINS AND THE GAME IS OVER.",
        "",
        "THE LAST MOVE CAN BE UNDONE,",
        "UNLESS THE GAME IS OVER.",
        "",
        "THE SCORE OF A GAME IS THE",
        "NUMBER OF PEGS LEFT ON THE",
        "BOARD WHEN NO VALID JUMP",
        "REMAINS.",
        "",
        "A LOWER SCORE IS BETTER,",
        "JUST AS IN GOLF.",
        "",
        "STARS ARE AWARDED BY SCORE:",
        "1 PEG LEFT: 3 STARS",
        "2 PEGS LEFT: 2 STARS",
        "3 PEGS LEFT: 1 STAR",
        "4 OR MORE PEGS LEFT: NO STAR",
        "",
        "STARS ONLY MARK WHICH BOARDS",
        "OF THE SELECT SCREEN HAVE",
        "BEEN BEATEN.",
        "",
        "",
        "ADVANCED PLAY -- MOVES:",
        "",
        "ADVANCED PLAYERS MAY ALSO",
        "TRY TO SOLVE A BOARD IN AS",
        "FEW MOVES AS POSSIBLE.",
        "",
        "A SEQUENCE OF JUMPS BY THE",
        "SAME PEG COUNTS AS A",
        "SINGLE MOVE.",
        "",
        "A NEW BEST SCORE RESETS THE",
        "BEST MOVES AND AWARDS A NEW",
        "BEST MOVES FOR THAT SCORE.",
        "",
        "THE NUMBER OF MOVES DOES",
        "NOT CHANGE THE STARS",
        "AWARDED FOR A GAME.",
        "",
        "",
        "ADVANCED PLAY -- TIME:",
        "",
        "ADVANCED PLAYERS MAY ALSO",
        "TRY TO SOLVE A BOARD AS",
        "QUICKLY AS POSSIBLE.",
        "",
        "THE TIMER BEGINS WITH THE",
        "FIRST VALID MOVE.",
        "",
        "PICKING THE STARTING HOLE",
        "(THE FIRST EMPTY HOLE) IS",
        "NOT A MOVE AND DOES NOT",
        "START THE TIMER.",
        "",
        "A NEW BEST SCORE RESETS THE",
        "BEST TIME AND AWARDS A NEW",
        "BEST TIME FOR THAT SCORE.",
        "",
        "THE TIME TAKEN DOES NOT",
        "CHANGE THE STARS AWARDED",
        "FOR A GAME.",
    };
    return lines;
}

// --- the line builder ---------------------------------------------------------

plat::Ref<plat::Text> Scoring::TextList::addLine(plat::Group& group, double centerX, std::string_view msg) {
    // Stays empty for an empty message or without an engine, yet y moves on in both cases, so the
    // spacing does not depend on what was made. With y at 100 and dy at 28, a line, an empty
    // string and a line take 100, 128 and 156.
    plat::Ref<plat::Text> text;
    plat::Engine* e = plat::engine();
    if (e && !msg.empty()) {
        text = e->display().newText(group, plat::TextOptions{.text = std::string(msg),
                                                             .x = centerX,
                                                             .y = y,
                                                             .font = GameUI::uiFontName,
                                                             .fontSize = fontSizeText,
                                                             .align = plat::TextAlign::Center});
        if (plat::Text* t = text.get()) {
            t->fill = {1, 1, 1, 1};
            textoutline::apply(t);
            items_.push_back(text);
        }
    }
    y += dy;
    return text;
}

// The rectangle is placed by its centre: from 192 to 288 on a 480-unit width it is 96 wide and
// centred at 240.
plat::Ref<plat::Rect> Scoring::TextList::addSeparator(plat::Group& group, double x1, double x2) {
    plat::Ref<plat::Rect> rule;
    if (plat::Engine* e = plat::engine()) {
        const double width = x2 - x1;
        rule = e->display().newRect(group, x1 + width / 2, y + SEPARATOR_DY, width, SEPARATOR_H);
        if (plat::Rect* r = rule.get()) {
            r->x = x1 + width / 2;
            r->y = y + SEPARATOR_DY;
            r->fill = {1, 1, 1, 1};
            r->alpha = SEPARATOR_ALPHA;
            items_.push_back(rule);
        }
    }
    // Only the rule's height of 4 counts here; the offset of 16 above is not part of the advance.
    y += SEPARATOR_H;
    return rule;
}

// Takes the objects off the display and then drops the references. y is left alone, so a list that
// is to be filled again needs its start set anew.
void Scoring::TextList::wipe() {
    for (const plat::Ref<plat::DisplayObject>& item : items_) {
        if (plat::DisplayObject* o = item.get()) o->removeSelf();
    }
    items_.clear();
}

// --- building -------------------------------------------------------------------

void Scoring::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    // Returning here leaves the members empty, which destroyScene allows for.
    if (!e || !view) return;
    plat::Display& display = e->display();
    root_ = display.newGroup(*view);
    plat::Group& root = *root_;
    newMenuBackground(e->display(), root);
    spinner_ = std::make_unique<Spinner>(root, SPINNER_ALPHA);
    buildPage(root);
    buildControls(root);
    // Comes last, when the whole column and its controls exist.
    controls_.setLimits();
}

void Scoring::buildPage(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    scrollGroup_ = e->display().newGroup(parent);
    plat::Group& page = *scrollGroup_;
    const ScreenArea s = measuredScreenArea();
    texts_.clear();
    // One more than the lines, for the title; the empty strings leave some of it unused.
    texts_.reserve(pageLines().size() + 1);
    auto title = e->display().newText(page, plat::TextOptions{.text = "SCORING",
                                                              .x = s.centerX,
                                                              .y = safeTop() + TITLE_GAP,
                                                              .font = GameUI::uiFontName,
                                                              .fontSize = TITLE_SIZE,
                                                              .align = plat::TextAlign::Center});
    // An estimate in case no title text is made: 32 + 18 = 50 below the safe top. A real title
    // replaces it with its measured bottom edge, where the part of the height below the anchor is
    // added to y.
    double titleBottom = safeTop() + TITLE_GAP + TITLE_SIZE / 2;
    if (plat::Text* t = title.get()) {
        t->fill = {1, 1, 1, 1};
        textoutline::apply(t);
        titleBottom = t->y + t->height() * (1 - t->anchorY);
        texts_.push_back(title);
    }

    // A fresh list resets the cursor and forgets earlier items without removing them from the
    // display; wipe() is what removes them.
    textList_ = TextList{};
    textList_.y = titleBottom + TEXT_TOP_GAP;
    for (std::string_view line : pageLines()) {
        // Empty strings give no text object, so an index into texts_ is not an index into
        // pageLines().
        if (auto text = textList_.addLine(page, s.centerX, line)) texts_.push_back(text);
    }
    // Pushes the closing rule down by one line: it ends up 28 + 28 + 16 = 72 below the centre of
    // the last line of text.
    textList_.addLine(page, s.centerX, "");
    textList_.addSeparator(page, RULE_FROM * s.width, RULE_TO * s.width);
}

void Scoring::buildControls(plat::Group& parent) {
    // Has to come first, as the drag group is asked for right after it. Without that group or the
    // UI kit the page gets neither back button nor arrow.
    controls_.makeScroller(parent, scrollGroup_);
    if (!GUI || !controls_.dragGroup()) return;
    // The drag surface lies under the back button in the same group, so the
    // button keeps its own touches.
    controls_.makeBackButton(*controls_.dragGroup(), [this] { goTo("scene.Options"); });
    controls_.makeArrow(parent);
}

// --- life of the scene ----------------------------------------------------------

void Scoring::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    // The controls were given the page's group, so they go while that group is still there.
    controls_.destroy();
    textList_.wipe();
    // Drops references only. The title is in texts_ but not in textList_, so wipe() has not
    // removed it; it leaves the display with the root group below.
    texts_.clear();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (plat::Group* r = root_.get()) r->removeSelf();
    root_.reset();
    scrollGroup_.reset();
}
