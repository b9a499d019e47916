#pragma once
// A line of large letters with drop shadows that fades in and out and sways
// letter by letter. The owner calls update() once a frame; the letters are
// rebuilt only when the text changes, and a frame allocates nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"

class DancingText {
public:
    enum class State { None, Hidden, Reveal, Visible, Flash, Conceal };

    struct Params {
        plat::Group* group = nullptr;  // the owner's group; none: the stage
        std::string text;
        double x = 0, y = 0;
        std::string fontName;
        std::optional<double> fontSize, xspacing, yspacing, shadowOffset, shadowAlpha;
    };

    static constexpr double DEFAULT_FONT_SIZE = 12;
    static constexpr double DEFAULT_SHADOW_OFFSET = 2;
    static constexpr double DEFAULT_SHADOW_ALPHA = 0.5;
    static constexpr double DEFAULT_REVEAL_STEP = 0.02;

    explicit DancingText(const Params& params);
    ~DancingText();
    DancingText(const DancingText&) = delete;
    DancingText& operator=(const DancingText&) = delete;

    void setText(const std::string& text, std::optional<State> state = std::nullopt);
    void setState(State state);
    // Reveal step = reveal (0.02 when absent); conceal step = conceal, or
    // minus the reveal argument when absent.
    void setAlphaDeltas(std::optional<double> reveal, std::optional<double> conceal = std::nullopt);
    void update();

    void setAlpha(double a);
    void setVisible(bool v);
    // The centre and spacings used the next time the letters are built.
    void setPosition(double x, double y);
    void setSpacing(double xs, double ys);
    void resetAnimation() { counter_ = 0; }
    // Removes the letters, the shadows and the group.
    void destroy();

    State state() const { return state_; }
    static const char* stateName(State s);
    const std::string& text() const { return text_; }
    double alpha() const;
    bool isVisible() const;
    long long counter() const { return counter_; }
    double revealStep() const { return revealStep_; }
    double concealStep() const { return concealStep_; }

    struct Letter {
        plat::Ref<plat::Text> glyph, shadow;
        double baseX = 0, baseY = 0;
    };
    const std::vector<Letter>& letters() const { return letters_; }
    const plat::Ref<plat::Group>& group() const { return group_; }

    double xAmplitude = 3, yAmplitude = 10;

private:
    void buildLetters();
    void placeLetter(Letter& l, double x, double y) const;
    void dance();

    plat::Ref<plat::Group> group_, shadows_, glyphs_;
    std::string text_;
    double centerX_ = 0, centerY_ = 0;
    std::string fontName_;
    double fontSize_ = DEFAULT_FONT_SIZE;
    double xSpacing_ = DEFAULT_FONT_SIZE, ySpacing_ = DEFAULT_FONT_SIZE;
    double shadowOffset_ = DEFAULT_SHADOW_OFFSET, shadowAlpha_ = DEFAULT_SHADOW_ALPHA;
    State state_ = State::None;
    double revealStep_ = DEFAULT_REVEAL_STEP, concealStep_ = -DEFAULT_REVEAL_STEP;
    long long counter_ = 0;
    std::vector<Letter> letters_;
};
