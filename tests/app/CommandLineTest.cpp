// The vellora command line.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

// Passes argument lists to parseCommandLine and checks the result: filled engine and run options
// when the line is accepted, the exact error text when it is refused. The cases run from defaults
// through single options to rules that join two options, such as insets against the device size or
// a hole against its board. Every call parses its own list, so the tests share no state and can
// run in any order.
TEST(CommandLine, DefaultsToAPhoneWindow) {
    auto r = parseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.engine.headless);
    EXPECT_EQ(r.options.engine.pixelWidth, 540);
    EXPECT_EQ(r.options.engine.pixelHeight, 960);
    // An absent seed is an empty optional, which keeps it distinct from a seed of 0.
    EXPECT_FALSE(r.options.engine.seed.has_value());
}

TEST(CommandLine, ReadsEveryOption) {
    auto r = parseCommandLine({"--device", "tablet", "--safe-area", "44,34,0,2", "--data-dir", "/tmp/d", "--simulator",
                               "--seed", "18446744073709551615", "--headless", "--frames", "5", "--script", "s.txt"});
    // Stops the test on a refused line, since the seed is dereferenced below and that is undefined
    // on an empty optional.
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.engine.pixelWidth, 768);
    EXPECT_EQ(o.engine.pixelHeight, 1024);
    // The order is top, bottom, left, right, so 44,34,0,2 must put 34 at the bottom and 2 at the
    // right; unequal numbers make a swap show.
    EXPECT_EQ(o.engine.safeArea.top, 44);
    EXPECT_EQ(o.engine.safeArea.bottom, 34);
    EXPECT_EQ(o.engine.safeArea.right, 2);
    EXPECT_EQ(o.engine.dataDir, "/tmp/d");
    EXPECT_TRUE(o.engine.simulator);
    // This is 2^64 - 1, the largest 64-bit unsigned value; parsing through a signed type or a
    // double would not keep it.
    EXPECT_EQ(*o.engine.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.engine.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.script, "s.txt");
    auto custom = parseCommandLine({"--device", "1080x1920"});
    EXPECT_EQ(custom.options.engine.pixelWidth, 1080);
    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, BadOptionsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too. The size rows sit on the edge: 4609 is one over the short-side limit, and insets of
        // 480 + 480 use up all 960 rows.
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--device"}, "option --device needs a value"},
        {{"--device", "watch"}, "--device expects phone, tablet or WIDTHxHEIGHT, got 'watch'"},
        {{"--device", "0x100"}, "--device expects phone, tablet or WIDTHxHEIGHT, got '0x100'"},
        {{"--device", "100x"}, "--device expects phone, tablet or WIDTHxHEIGHT, got '100x'"},
        {{"--safe-area", "1,2,3"}, "--safe-area expects TOP,BOTTOM,LEFT,RIGHT in pixels, got '1,2,3'"},
        {{"--safe-area", "1,2,3,-4"}, "--safe-area expects TOP,BOTTOM,LEFT,RIGHT in pixels, got '1,2,3,-4'"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area expects TOP,BOTTOM,LEFT,RIGHT in pixels, got '1,2,3,4,5'"},
        {{"--seed", "12ab"}, "--seed expects a whole number, got '12ab'"},
        {{"--frames", "0"}, "--frames expects a number of frames above 0, got '0'"},
        {{"--script", ""}, "--script needs a file"},
        {{"--board", "nosuchboard"}, "--board expects the key of a board such as xhourglass10, got 'nosuchboard'"},
        {{"--start", "3"}, "--start needs --board KEY"},
        {{"--board", "xhourglass10", "--start", ""}, "--start needs a hole number"},
        {{"--today", "2027-13-01"}, "--today expects a date YYYY-MM-DD, got '2027-13-01'"},
        {{"--today", "01/02/2027"}, "--today expects a date YYYY-MM-DD, got '01/02/2027'"},
        {{"--today"}, "option --today needs a value"},
        // Sizes no screen has, and insets that cover the whole screen.
        {{"--device", "16384x16384"},
         "--device 16384x16384 is larger than any screen: at most 8192 pixels on the long side and 4608 on the short side"},
        {{"--device", "4609x8192"},
         "--device 4609x8192 is larger than any screen: at most 8192 pixels on the long side and 4608 on the short side"},
        {{"--safe-area", "480,480,0,0"}, "--safe-area 480,480,0,0 leaves no screen inside it on a 540x960 device"},
        {{"--safe-area", "0,0,300,240", "--device", "540x960"},
         "--safe-area 0,0,300,240 leaves no screen inside it on a 540x960 device"},
        {{"--device", "tablet", "--safe-area", "0,1024,0,0"},
         "--safe-area 0,1024,0,0 leaves no screen inside it on a 768x1024 device"},
    };
    for (const auto& c : cases) {
        auto r = parseCommandLine(c.args);
        // Prints the first argument to identify the row, so each row needs at least one; a
        // mismatch does not stop the rows after it.
        EXPECT_EQ(r.error, c.error) << c.args[0];
    }
}

TEST(CommandLine, BoardToPlayAtOnce) {
    EXPECT_EQ(parseCommandLine({"--board", "xhourglass10"}).options.board, "xhourglass10");
    EXPECT_EQ(parseCommandLine({}).options.board, "");
    // With a hole it is a link: the game checks it as it starts.
    const CommandLineResult link = parseCommandLine({"--start", "4", "--board", "nosuchboard"});
    // The same unknown key is refused in the table above when it comes without --start. Here
    // --start comes first, so the pairing cannot depend on the order of the options.
    EXPECT_TRUE(link.ok()) << link.error;
    EXPECT_EQ(link.options.board, "nosuchboard");
    EXPECT_EQ(link.options.start, "4");
    // 2028 is a leap year, so 29 February is a real date and has to pass.
    EXPECT_EQ(parseCommandLine({"--today", "2028-02-29"}).options.engine.today, "2028-02-29");
    EXPECT_EQ(parseCommandLine({}).options.engine.today, "");
}

TEST(CommandLine, TheLargestRealScreensAndNarrowSafeAreasAreAccepted) {
    // The last size sits exactly on both limits, 8192 and 4608. The portrait 4320x7680 shows that
    // they apply to the long and short side, not to width and height.
    for (const char* device : {"7680x4320", "4320x7680", "8192x4608"}) {
        auto r = parseCommandLine({"--device", device});
        EXPECT_TRUE(r.ok()) << device << ": " << r.error;
    }
    // 479 + 480 = 959 of 960 rows and 269 + 270 = 539 of 540 columns; one more pixel on either
    // axis would be refused.
    auto r = parseCommandLine({"--safe-area", "479,480,269,270"});  // one pixel left each way
    EXPECT_TRUE(r.ok()) << r.error;
}
