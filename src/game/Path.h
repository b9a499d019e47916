#pragma once
// The groove between two neighbouring positions that a jump passes through,
// drawn beneath the holes, 32 units below the line joining their centres.
#include "game/PathView.h"
#include "platform/Display.h"

class Board;
struct BoardLayout;

class Path : public PathView {
public:
    static constexpr double IMAGE_WIDTH = 64, IMAGE_HEIGHT = 16;

    struct Params {
        Board* board = nullptr;
        const BoardLayout* layout = nullptr;
        plat::Group* layer = nullptr;
        int index1 = 0, index2 = 0;            // the lower number first
        plat::Display* display = nullptr;      // nullptr: the running engine's
    };

    explicit Path(const Params& params);
    ~Path() override;
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    void destroy();

    // Where the groove stands and its angle in degrees (y grows downwards).
    double x() const { return x_; }
    double y() const { return y_; }
    double rotation() const { return rotation_; }
    plat::Image* sprite() const { return sprite_.get(); }

private:
    int index1_, index2_;
    double x_ = 0, y_ = 0, rotation_ = 0;
    plat::Ref<plat::Image> sprite_;
};
