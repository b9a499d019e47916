#pragma once
// The fixed catalogue of boards, in catalogue order. Built once on first use
// and never changed, so it is a plain class with static access rather than a
// published service: nothing needs it to be absent before start-up.
#include <string>
#include <vector>

#include "game/BoardLayout.h"

class BoardLayouts {
public:
    // The board chosen in fresh user data.
    static constexpr const char* DEFAULT_KEY = "triangle15_12345";
    // The layout sheet has this many thumbnail frames, so no more boards fit.
    static constexpr int MAX_COUNT = 40;

    static int count();
    // Record at 1-based place i, or nullptr outside 1..count().
    static const BoardLayout* at(int i);
    // Record with exactly this key, or nullptr.
    static const BoardLayout* byKey(const std::string& key);
    static const std::vector<BoardLayout>& all();
};

// The whole catalogue as one JSON array of objects with key, seq, n, name,
// shortname, coords, validMoves, cols and rows.
std::string catalogueJson();
