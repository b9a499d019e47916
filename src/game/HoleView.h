#pragma once
// The view of one board position as the board model sees it. The display
// version is Hole; tests use recording doubles, so the model runs without an
// engine.
class HoleView {
public:
    virtual ~HoleView() = default;
    virtual void setValue(int value) = 0;
    virtual int getValue() const = 0;
    bool isEmpty() const { return getValue() == 0; }
    bool isOccupied() const { return getValue() > 0; }
    // Starts the hop of this position's peg from the board point (x, y).
    virtual void beginTravel(double x, double y) = 0;
    virtual void update() = 0;
    virtual void revealGlow() = 0;
    virtual void concealGlow() = 0;
    virtual void revealQuestion() = 0;
    virtual void concealQuestion() = 0;
    // The position's centre and where its images stand, in board units.
    virtual double homeX() const = 0;
    virtual double homeY() const = 0;
    virtual double spriteX() const = 0;
    virtual double spriteY() const = 0;
};
