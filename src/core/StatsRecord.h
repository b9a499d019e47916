#pragma once
// The statistics of one board. On disk a list of five numbers, in the order
// of the fields below; 0 in a slot means "nothing recorded yet".

struct StatsRecord {
    int games = 0;      // finished games on this board
    int bestScore = 0;  // fewest pegs left in a finished game
    int bestTicks = 0;  // least time among the games with the best score
    int bestStars = 0;  // best star rating reached, 0..3
    int bestMoves = 0;  // fewest moves among the games with the best score

    static constexpr int kSlots = 5;

    bool operator==(const StatsRecord&) const = default;
};
