// The short text a finished game is shared with, for a table of results.
#include "game/ShareText.h"

#include <gtest/gtest.h>

#include "core/PlayData.h"
#include "core/TestEngine.h"

namespace {

TEST(ShareText, ATableOfResults) {
    TestEngine rig;  // the par table is read from the assets
    struct Case {
        PlayData game;
        const char* text;
    } cases[] = {
        {{.layout = "xhourglass10", .score = 1, .moves = 8, .ticks = 1290, .startHole = 1, .dailyDate = "2027-02-01"},
         "Vellora 2027-02-01 \u00b7 Extended Hourglass 10 \u00b7 hole 1 \u00b7 1 peg \u00b7 8 moves (par 7) \u00b7 43.0 s"},
        {{.layout = "hourglass12_4323", .score = 3, .moves = 1, .ticks = 44, .startHole = 12, .dailyDate = ""},
         "Vellora \u00b7 Truncated Hourglass 12 \u00b7 hole 12 \u00b7 3 pegs \u00b7 1 move (par 7) \u00b7 1.4 s"},
        // Cut to tenths, not rounded: 59 ticks are 1.96 s.
        {{.layout = "xhourglass10", .score = 2, .moves = 9, .ticks = 59, .startHole = 2, .dailyDate = ""},
         "Vellora \u00b7 Extended Hourglass 10 \u00b7 hole 2 \u00b7 2 pegs \u00b7 9 moves (par 6) \u00b7 1.9 s"},
        // No par for a start the table does not have.
        {{.layout = "nosuchboard", .score = 1, .moves = 3, .ticks = 0, .startHole = 1, .dailyDate = ""},
         "Vellora \u00b7 nosuchboard \u00b7 hole 1 \u00b7 1 peg \u00b7 3 moves \u00b7 0.0 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sharetext::resultText(c.game), c.text);
    }
    EXPECT_EQ(sharetext::resultLink(cases[1].game, "https://play.example/v/"),
              "https://play.example/v/#board=hourglass12_4323&start=12");
    EXPECT_EQ(sharetext::boardTitle("MODIFIED RECTANGLE 14 (R3/4x4)"), "Modified Rectangle 14");
}

}  // namespace
