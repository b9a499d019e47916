#pragma once
// The view of one groove between two neighbouring positions. It only has to
// go away with the board, so its destructor is all the model needs.
class PathView {
public:
    virtual ~PathView() = default;
};
