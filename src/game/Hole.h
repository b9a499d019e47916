#pragma once
// The view and tap area of one board position: hole, shadow, peg, optional
// number label, glow and question mark, and an invisible tap area above them.
// A peg that has just jumped hops from its old place in five frames.
#include <memory>

#include "game/HoleView.h"
#include "platform/Display.h"

class Board;
struct BoardLayout;

class Hole : public HoleView {
public:
    static constexpr int TRAVEL_FRAMES = 5;

    struct Params {
        Board* board = nullptr;               // receives taps; may be absent
        const BoardLayout* layout = nullptr;
        plat::Group* layer = nullptr;         // where the images go
        plat::Group* labelLayer = nullptr;    // where the number goes; nullptr: layer
        int index = 1;                        // position number
        int value = 0;
        bool wantDrawNums = false;            // show the position number
        plat::Display* display = nullptr;     // nullptr: the running engine's
        const char* pegImage = "images/peg.png";  // the peg set's image
    };

    explicit Hole(const Params& params);
    ~Hole() override;
    Hole(const Hole&) = delete;
    Hole& operator=(const Hole&) = delete;

    void setValue(int value) override;
    int getValue() const override { return value_; }
    void beginTravel(double x, double y) override;
    void update() override;
    // The marks of a choice, in their own colour (a hint tints them after).
    void revealGlow() override { reveal(glow_); }
    void concealGlow() override { show(glow_, false); }
    void revealQuestion() override { reveal(question_); }
    void concealQuestion() override { show(question_, false); }
    // Colours the glow and the question mark while they show, so a hint
    // does not look like the choice of a landing hole.
    void tintMarks(plat::Color colour);
    double homeX() const override { return homex; }
    double homeY() const override { return homey; }
    double spriteX() const override { return spritex; }
    double spriteY() const override { return spritey; }

    // Stops listening for touches and removes every image and the label.
    void destroy();

    int index() const { return index_; }
    int travelling() const { return travelling_; }
    plat::Image* holeImage() const { return hole_.get(); }
    plat::Image* shadowImage() const { return shadow_.get(); }
    plat::Image* pegImage() const { return peg_.get(); }
    plat::Text* label() const { return label_.get(); }
    plat::Image* glowImage() const { return glow_.get(); }
    plat::Image* questionImage() const { return question_.get(); }
    plat::Rect* tapArea() const { return tap_.get(); }

    double homex = 0, homey = 0;      // the position's centre
    double spritex = 0, spritey = 0;  // where the images stand
    double travelx = 0, travely = 0;  // where the current hop started

private:
    plat::Ref<plat::Image> image(plat::Display& d, const char* file);
    static void show(const plat::Ref<plat::Image>& img, bool on);
    static void reveal(const plat::Ref<plat::Image>& img);
    void place(double x, double y, double lift);

    Board* board_;
    int index_;
    int value_;
    int travelling_ = 0;
    plat::Ref<plat::Image> hole_, shadow_, peg_, glow_, question_;
    plat::Ref<plat::Text> label_;
    plat::Ref<plat::Rect> tap_;
    plat::Group* layer_;
};
