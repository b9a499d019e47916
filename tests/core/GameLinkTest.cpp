// Links that open one game: their parameters in the fragment or the query.
#include "core/GameLink.h"

#include <gtest/gtest.h>

namespace {

// Checks how a link to one game is taken apart and put together. fromAddress tries the fragment,
// then the query, and gives nothing when neither has a board. Board and start are kept as decoded
// text, and hole turns start into a number where it can. make writes the fragment form, which
// parse must read back.
TEST(GameLink, ReadsTheBoardAndTheStart) {
    struct Case {
        const char* fragment;
        const char* query;
        bool found;
        const char* board;
        const char* start;
        // A start that is no usable number does not spoil the link: with 0, -2, 3x, 12345 or 2%
        // the board is still found and only the hole is empty. %35 is decoded first, so it gives
        // 5.
        std::optional<int> hole;
    } cases[] = {
        {"board=xhourglass10&start=3", "", true, "xhourglass10", "3", 3},
        {"start=12&board=cross16_23632", "", true, "cross16_23632", "12", 12},
        {"", "board=xhourglass10&start=4", true, "xhourglass10", "4", 4},
        {"board=a%20b&start=%35", "", true, "a b", "5", 5},
        {"board=xhourglass10", "", true, "xhourglass10", "", std::nullopt},
        {"board=xhourglass10&start=0", "", true, "xhourglass10", "0", std::nullopt},
        {"board=xhourglass10&start=-2", "", true, "xhourglass10", "-2", std::nullopt},
        {"board=xhourglass10&start=3x", "", true, "xhourglass10", "3x", std::nullopt},
        {"board=xhourglass10&start=12345", "", true, "xhourglass10", "12345", std::nullopt},
        {"board=&start=2", "", true, "", "2", 2},
        {"section2", "start=3", false, "", "", std::nullopt},
        {"", "", false, "", "", std::nullopt},
        // The fragment comes first when both name a board.
        {"board=one&start=1", "board=two&start=2", true, "one", "1", 1},
        {"board=xhourglass10&start=2%", "", true, "xhourglass10", "2%", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fragment) + " | " + c.query);
        const std::optional<GameLink> link = GameLink::fromAddress(c.fragment, c.query);
        ASSERT_EQ(link.has_value(), c.found);
        if (!link) continue;
        EXPECT_EQ(link->board, c.board);
        EXPECT_EQ(link->start, c.start);
        EXPECT_EQ(link->hole(), c.hole);
    }
}

TEST(GameLink, MakesALinkThatReadsBack) {
    const std::string link = GameLink::make("https://play.example/vellora/", "xhourglass10", 7);
    EXPECT_EQ(link, "https://play.example/vellora/#board=xhourglass10&start=7");
    // parse gets the text after the #, without the sign itself.
    const std::optional<GameLink> back = GameLink::parse(link.substr(link.find('#') + 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->board, "xhourglass10");
    EXPECT_EQ(back->hole(), 7);
    // Left bare, the & would end the board's name at "a" and start a new parameter.
    EXPECT_EQ(GameLink::make("b/", "a&b", 1), "b/#board=a%26b&start=1");
}

}  // namespace
