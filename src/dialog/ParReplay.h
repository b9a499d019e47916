#pragma once
// A replay of one fewest-moves line on a small board: from the starting
// hole, one jump every FRAMES_PER_JUMP frames with the game's five-frame
// hop, until one peg is left. The board stands in a dark frame of the given
// height, centred on (x, y) in its parent.
#include <memory>
#include <vector>

#include "game/Board.h"
#include "game/BoardViews.h"
#include "game/UndoState.h"
#include "platform/Display.h"

class ParReplay {
public:
    static constexpr int FRAMES_PER_JUMP = 10;  // the hop and as long a rest
    static constexpr double FRAME = 2;          // the dark frame's border

    ParReplay(plat::Group& parent, double x, double y, double height, const BoardLayout& layout, int startHole,
              std::vector<Move> line);
    ~ParReplay();
    ParReplay(const ParReplay&) = delete;
    ParReplay& operator=(const ParReplay&) = delete;

    // One frame: the hops go on, and the next jump is made when it is due.
    void update();
    bool isDone() const { return next_ >= line_.size(); }
    const Board& board() const { return *board_; }
    const plat::Ref<plat::Group>& group() const { return group_; }
    void destroy();

private:
    plat::Ref<plat::Group> group_;
    plat::Ref<plat::Group> layer_;
    std::unique_ptr<BoardViews> views_;
    UndoState undo_;  // its own, so the game's snapshot is left alone
    std::unique_ptr<Board> board_;
    std::vector<Move> line_;
    std::size_t next_ = 0;
    int frames_ = 0;
};
