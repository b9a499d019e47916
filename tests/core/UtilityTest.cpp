/*
 * Exercises Utility at two levels. The first group builds it from a string stream, a clock
 * function and a generator that the test owns, so text, time and random values can be compared
 * exactly; the colour, number, flag and table helpers are static and need no object. The second
 * group starts a TestEngine and checks that the same helpers work on the engine's clock,
 * generator, display and files. One generator value is used up before the first drandom() result,
 * so each comparison generator must drop one value too. The bounds test also sets the global SCR
 * and clears it again.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <map>
#include <regex>
#include <set>
#include <type_traits>
#include <sstream>

#include "core/ScreenMetrics.h"

namespace {

// The clock lambda reads now at each call, so a test moves time by assigning to it. utl is built
// from the other members and must stay declared after them, because members are initialised in
// declaration order.
struct TraceFixture : ::testing::Test {
    std::ostringstream out;
    double now = 0;
    plat::Random random{42};
    Utility utl{out, [this] { return now; }, random};
};

TEST_F(TraceFixture, LineFormatAndTimeStamps) {
    struct Step {
        double at;
        const char* tag;
        const char* message;
        const char* line;
    };
    // The first number is the time rounded down, the second the time since the previous trace.
    // That difference is taken from the unrounded times and then rounded down: 846.0 - 812.6 =
    // 33.4 gives 33, where the rounded times would give 34.
    const Step steps[] = {
        {812.6, "PLA", "enterScene()", "#KWBN# PLA enterScene() (@ 812 ^ 812)\n"},
        {846.0, "GAM", "over", "#KWBN# GAM over (@ 846 ^ 33)\n"},
        {846.9, "GAM", "same millisecond", "#KWBN# GAM same millisecond (@ 846 ^ 0)\n"},
        {1999.99, "PRE", "start", "#KWBN# PRE start (@ 1999 ^ 1153)\n"},
    };
    for (const Step& s : steps) {
        // Empties the stream so that the comparison sees this step's line alone.
        out.str("");
        now = s.at;
        utl.trace(s.tag, s.message);
        EXPECT_EQ(out.str(), s.line) << "at " << s.at;
    }
    // The stored time keeps its fraction, which the next difference depends on.
    EXPECT_DOUBLE_EQ(utl.lastTraceTime(), 1999.99);
}

// The separator after an empty tag is still written, hence the two spaces. The first trace
// measures from 0, so both numbers are 5.
TEST_F(TraceFixture, OneArgumentIsTheMessageWithAnEmptyTag) {
    now = 5;
    utl.trace("hello");
    EXPECT_EQ(out.str(), "#KWBN#  hello (@ 5 ^ 5)\n");
}

TEST(Utility, TraceWithoutAClockStampsZero) {
    std::ostringstream out;
    plat::Random random{1};
    Utility utl{out, nullptr, random};
    utl.trace("SYS", "x");
    EXPECT_EQ(out.str(), "#KWBN# SYS x (@ 0 ^ 0)\n");
}

// a and b share a seed and so yield the same sequence. Each drandom() call must draw exactly one
// value, or the two fall out of step and the later comparisons fail. A single argument is the
// upper limit; two are the lower and upper limits, so a draw of 0.25 from (-5, 5) gives -2.5.
TEST(Utility, DrandomDrawsFromTheGeneratorAfterOneDiscard) {
    std::ostringstream out;
    plat::Random a{7}, b{7};
    Utility utl{out, nullptr, a};
    b.real();  // the discarded first value
    EXPECT_DOUBLE_EQ(utl.drandom(), b.real());
    EXPECT_DOUBLE_EQ(utl.drandom(360), 360 * b.real());
    EXPECT_DOUBLE_EQ(utl.drandom(-5, 5), -5 + b.real() * 10);
    EXPECT_DOUBLE_EQ(utl.drandom(0, 1), b.real());
}

// The lower limit can be returned, the upper one cannot. sawNegative catches a version that
// ignores the lower limit and draws from 0 to 5, which the range checks alone would accept.
TEST(Utility, DrandomRanges) {
    std::ostringstream out;
    plat::Random random{3};
    Utility utl{out, nullptr, random};
    bool sawNegative = false;
    for (int i = 0; i < 2000; ++i) {
        const double a = utl.drandom(360);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
        const double b = utl.drandom(-5, 5);
        EXPECT_GE(b, -5);
        EXPECT_LT(b, 5);
        sawNegative |= b < 0;
        const double c = utl.drandom(0, 1);
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 1);
    }
    EXPECT_TRUE(sawNegative);
}

void expectColour(const std::array<double, 3>& got, const std::array<double, 3>& want) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "component " << i;
}

TEST(Utility, HsvToRgb) {
    struct Case {
        double h, s, v;
        RGB rgb;
    };
    // Hues outside 0 to 360 wrap: -60 is 300 and 780 is 60. Adding 360 to -1e-20 rounds to exactly
    // 360 in a double, so a wrapped hue can still land on the upper end and must read as red. For
    // {90, 0.5, 1} the lowest component is 1 * (1 - 0.5) = 0.5, and red is half way down to it,
    // 0.75.
    const Case cases[] = {
        {0, 0, 0.5, {0.5, 0.5, 0.5}},  {-60, 1, 1, {1, 0, 1}},   {300, 1, 1, {1, 0, 1}},
        {360, 1, 1, {1, 0, 0}},        {120, 1, 1, {0, 1, 0}},   {240, 1, 0.5, {0, 0, 0.5}},
        {30, 1, 1, {1, 0.5, 0}},       {90, 0.5, 1, {0.75, 1, 0.5}},
        {-1e-20, 1, 1, {1, 0, 0}},     {720 + 60, 1, 1, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h=" << c.h << " s=" << c.s << " v=" << c.v);
        expectColour(Utility::HSV2RGB(c.h, c.s, c.v), c.rgb);
    }
    expectColour(Utility::HSV2RGB(), {1, 0, 0});  // absent h is 0, s and v are 1
}

TEST(Utility, RgbToHsv) {
    struct Case {
        double r, g, b;
        HSV hsv;
    };
    // Greys have no hue and black has no saturation either; both are reported as 0 instead of
    // dividing by zero. Magenta comes out at -60 from red and must be wrapped to 300. In the last
    // case the spread is 0.25 of a maximum of 0.5, so the saturation is 0.5.
    const Case cases[] = {
        {1, 1, 1, {0, 0, 1}},     {0, 0, 0, {0, 0, 0}},   {1, 0, 1, {300, 1, 1}},
        {0, 1, 0, {120, 1, 1}},   {0, 0, 1, {240, 1, 1}}, {1, 1, 0, {60, 1, 1}},  // red wins the tie
        {0.5, 0.25, 0.25, {0, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b);
        expectColour(Utility::RGB2HSV(c.r, c.g, c.b), c.hsv);
    }
    // The result is that of white, so absent components count as 1, unlike the absent hue of
    // HSV2RGB.
    expectColour(Utility::RGB2HSV(), {0, 0, 1});
}

// Saturation and value stay above 0 because a grey loses its hue and black loses its saturation as
// well, so neither could come back. The hues stop at 357, as 360 would return as 0.
TEST(Utility, ColourConversionsRoundTrip) {
    for (double h = 0; h < 360; h += 17) {
        for (double s : {0.2, 0.5, 1.0}) {
            for (double v : {0.3, 0.8}) {
                const RGB rgb = Utility::HSV2RGB(h, s, v);
                const HSV back = Utility::RGB2HSV(rgb[0], rgb[1], rgb[2]);
                expectColour(back, {h, s, v});
            }
        }
    }
}

TEST(Utility, NumberHelpers) {
    EXPECT_DOUBLE_EQ(Utility::lerp(2, 4, 1.5), 5);  // t is not clamped
    // At t = 0.5 the eased value has already covered three quarters of the way, which fits 1 - (1
    // - t)^2.
    EXPECT_DOUBLE_EQ(Utility::lerp_ease(0, 10, 0.5), 7.5);
    EXPECT_DOUBLE_EQ(Utility::lerp_ease(0, 10, 1), 10);
    EXPECT_EQ(Utility::sgn(-3), -1);
    EXPECT_EQ(Utility::sgn(0), 0);
    EXPECT_EQ(Utility::sgn(2), 1);
    EXPECT_DOUBLE_EQ(Utility::abs(-2.5), 2.5);
    EXPECT_DOUBLE_EQ(Utility::sgnsqrt(-9), -3);
    EXPECT_DOUBLE_EQ(Utility::sgnsqrt(0), 0);
    EXPECT_DOUBLE_EQ(Utility::sgncubrt(0), 0);
    // Not a plain cube root: the values fit the cube root of |x| + 1, less 1, with the sign put
    // back. 7 gives 2 - 1 = 1, and -26 gives -(3 - 1) = -2.
    EXPECT_NEAR(Utility::sgncubrt(7), 1, 1e-12);
    EXPECT_NEAR(Utility::sgncubrt(-26), -2, 1e-12);
}

TEST(Utility, WrapLerpTakesTheShortWayRound) {
    struct Case {
        double a, b, t, w, want;
    };
    // A gap of more than half of w goes the other way round. From 350 to 10 the target counts as
    // 370, so t = 0.75 gives 365, which is brought back to 5. The middle of that path is 360 and
    // must be returned as 0.
    const Case cases[] = {
        {10, 20, 0.5, 360, 15},    // no wrap needed
        {350, 10, 0.5, 360, 0},    // across zero, upwards
        {10, 350, 0.5, 360, 0},    // across zero, downwards
        {10, 350, 0.25, 360, 5},
        {350, 10, 0.75, 360, 5},
        {0, 180, 0.5, 360, 90},    // exactly half way: no wrap
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Utility::wrapLerp(c.a, c.b, c.t, c.w), c.want, 1e-9)
            << c.a << " -> " << c.b << " at " << c.t;
    }
}

TEST(Utility, Flags) {
    struct Case {
        long long set, flag;
        bool present;
        long long added, removed;
    };
    // Setting a flag already present and clearing one that is absent must change nothing. Plain
    // arithmetic would fail here: 5 + 4 is 9 instead of 5, and 5 - 2 is 3 instead of 5.
    const Case cases[] = {
        {0, 1, false, 1, 0},  {5, 4, true, 5, 1},   {5, 2, false, 7, 5},
        {8, 8, true, 8, 0},   {7, 8, false, 15, 7}, {12, 4, true, 12, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << c.set << " flag " << c.flag);
        EXPECT_EQ(Utility::testflag(c.set, c.flag), c.present);
        EXPECT_EQ(Utility::setflag(c.set, c.flag), c.added);
        EXPECT_EQ(Utility::clearflag(c.set, c.flag), c.removed);
    }
}

TEST(Utility, AdjustBoundsToScreen) {
    struct Case {
        plat::Bounds in, out;
    };
    // Values are xMin, yMin, xMax, yMax. The box is moved whole and keeps its size: -20..30
    // becomes 0..50. For the box too large for the screen the right and bottom edges win: -10..600
    // is 610 wide, so it ends at 480 and starts at -130.
    const Case cases[] = {
        {{10, 10, 100, 100}, {10, 10, 100, 100}},      // inside: unchanged
        {{-20, 5, 30, 25}, {0, 5, 50, 25}},            // off the left
        {{450, 5, 500, 25}, {430, 5, 480, 25}},        // off the right
        {{5, -10, 25, 10}, {5, 0, 25, 20}},            // off the top
        {{5, 700, 25, 760}, {5, 580, 25, 640}},        // off the bottom
        {{-10, -10, 600, 700}, {-130, -70, 480, 640}}, // larger: flush right and bottom
    };
    for (const Case& c : cases) {
        plat::Bounds b = c.in;
        Utility::adjustBoundsToScreen(b, 480, 640);
        EXPECT_DOUBLE_EQ(b.xMin, c.out.xMin);
        EXPECT_DOUBLE_EQ(b.yMin, c.out.yMin);
        EXPECT_DOUBLE_EQ(b.xMax, c.out.xMax);
        EXPECT_DOUBLE_EQ(b.yMax, c.out.yMax);
    }
}

TEST(Utility, AdjustBoundsUsesTheMeasuredScreen) {
    std::ostringstream out;
    plat::Random random{1};
    Utility utl{out, nullptr, random};
    plat::Bounds b{470, 0, 490, 10};
    // SCR is global, so a screen left by another test is dropped first to get the unmeasured case.
    SCR.reset();
    utl.adjustBoundsToScreen(b);  // nothing measured yet: left alone
    EXPECT_DOUBLE_EQ(b.xMin, 470);

    plat::ContentMetrics m;
    m.actualContentWidth = 480;
    m.actualContentHeight = 853.33;
    // The lambda holds its own copy of m. The box 470..490 is then 10 past the measured width of
    // 480 and moves left by that much.
    SCR = std::make_unique<ScreenMetrics>([m] { return m; }, out);
    SCR->init();
    utl.adjustBoundsToScreen(b);
    EXPECT_DOUBLE_EQ(b.xMax, 480);
    // The screen object was given the local stream, so it must not stay in the global after this
    // test ends.
    SCR.reset();
}

// Three elements have six orders, so 600 shuffles give each about 100 chances and a missing one
// means a biased shuffle. The fixed seed makes the outcome repeatable.
TEST(Utility, ShuffleIsAPermutationAndReachesEveryOrder) {
    std::ostringstream out;
    plat::Random random{11};
    Utility utl{out, nullptr, random};
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{1, 2, 3};
        utl.shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // Nothing to swap: both sizes must pass through without an index outside the vector.
    std::vector<int> empty, one{9};
    utl.shuffle(empty);
    utl.shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

// A copy is a value equal to the original, nested records included, that
// can change without changing the original.
TEST(Utility, CopyTableIsAnEqualIndependentValue) {
    const std::array<double, 3> tint{0.96, 0.85, 0.6};
    // Checked at compile time: the result must also lose the const of its source, or the copy
    // could not be written to.
    static_assert(std::is_same_v<decltype(Utility::copyTable(tint)), std::array<double, 3>>,
                  "a new value, not a reference to the old one");
    std::array<double, 3> copy = Utility::copyTable(tint);
    EXPECT_EQ(copy, (std::array<double, 3>{0.96, 0.85, 0.6}));
    copy[0] = 0.1;
    EXPECT_DOUBLE_EQ(tint[0], 0.96);
    // The doubled braces make the object {"b":"c"}; single ones would make an array of two
    // strings.
    const nlohmann::json record = {{"a", {1, 2, {{"b", "c"}}}}, {"n", 4}};
    nlohmann::json deep = Utility::copyTable(record);
    EXPECT_EQ(deep, nlohmann::json::parse(R"({"a":[1,2,{"b":"c"}],"n":4})"));
    // Writes three levels down, where a copy that shared its nested parts would change the
    // original too.
    deep["a"][2]["b"] = "changed";
    EXPECT_EQ(record["a"][2]["b"], "c");
}

TEST(Utility, SafelyRemoveClearsTheRecord) {
    std::map<std::string, plat::Ref<plat::DisplayObject>> views;
    // A null reference must be passed over and its entry still cleared.
    views["gone"] = nullptr;  // an object already removed
    Utility::safelyRemove(views);
    EXPECT_TRUE(views.empty());
}

// Lists are numbered from 1 and keys come out sorted, as the json object stores them. A nested
// table is indented by the width of its key and arrow, so its closing brace stands under its
// opening one. The text form puts everything on one line, and a bare value prints without braces.
TEST(Utility, PrintR) {
    const nlohmann::json record = nlohmann::json::parse(R"({"name":"x","n":3,"list":[1,true]})");
    std::ostringstream out;
    Utility::print_r(record, out);
    EXPECT_EQ(out.str(),
              "{\n"
              "  [list] => {\n"
              "              [1] => 1\n"
              "              [2] => true\n"
              "            }\n"
              "  [n] => 3\n"
              "  [name] => \"x\"\n"
              "}\n");
    EXPECT_EQ(Utility::print_r_tostring(record), "{[list]= {[1]= 1 [2]= true} [n]= 3 [name]= \"x\"}");
    EXPECT_EQ(Utility::print_r_tostring(2.5), "2.5");
}

TEST(Utility, ScreenShotNameFollowsTheDatePattern) {
    const std::string name = Utility::screenShotName(std::time_t{1700000000});
    // regex_match needs the whole name to fit, so nothing may precede or follow the pattern. The
    // digits themselves are not compared.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8}_\d{6}\.png)"))) << name;
}

TEST(Utility, ScaleShapeScalesInPlace) {
    std::vector<double> shape{1, -2, 3.5};
    auto& same = Utility::scaleShape(shape, 2);
    // The returned reference must be the argument itself, so calls can be chained without a copy.
    EXPECT_EQ(&same, &shape);
    EXPECT_EQ(shape, (std::vector<double>{2, -4, 7}));
}

// Fourteen significant digits are kept, three before the point and eleven after it here; whole
// numbers get no decimal point.
TEST(Utility, NumberToText) {
    EXPECT_EQ(Utility::numberToText(853), "853");
    EXPECT_EQ(Utility::numberToText(-12), "-12");
    EXPECT_EQ(Utility::numberToText(853.3333333333334), "853.33333333333");
    EXPECT_EQ(Utility::numberToText(0.5), "0.5");
}

}  // namespace

// --- on a running engine -------------------------------------------------------

#include "TestEngine.h"
#include "platform/Display.h"

namespace {

// A default Utility takes its generator from the running engine, so te has to exist first. The
// addresses are compared because a copy with the same seed would pass the value check.
TEST(UtilityOnEngine, UsesTheSeededGeneratorAfterOneDiscard) {
    TestEngine te{5};
    Utility utl;
    plat::Random expected{5};
    expected.real();
    EXPECT_DOUBLE_EQ(utl.drandom(), expected.real());
    EXPECT_EQ(&utl.random(), &te.engine->random());
}

TEST(UtilityOnEngine, TracesTheEngineClock) {
    TestEngine te;
    for (int i = 0; i < 30; ++i) te.engine->step();
    std::ostringstream out;
    Utility utl{out, [&] { return te.engine->getTimer(); }, te.engine->random()};
    utl.trace("SYS", "tick");
    // Thirty steps add up to about 1000 ms, but the sum may end a hair below it and round down to
    // 999. The expected text is therefore computed from the timer.
    const auto t = static_cast<long long>(std::floor(te.engine->getTimer()));
    EXPECT_EQ(out.str(), "#KWBN# SYS tick (@ " + std::to_string(t) + " ^ " + std::to_string(t) + ")\n");
    EXPECT_NEAR(te.engine->getTimer(), 1000, 1e-6);
}

// Works on a map and on a vector alike, and must both empty the container and detach the objects
// from their group.
TEST(UtilityOnEngine, SafelyRemoveTakesObjectsOffTheDisplay) {
    TestEngine te;
    plat::Display& display = te.engine->display();
    auto group = display.newGroup(display.stage());
    std::map<std::string, plat::Ref<plat::DisplayObject>> views{
        {"a", display.newRect(*group, 0, 0, 10, 10)},
        {"b", display.newCircle(*group, 0, 0, 5)},
    };
    std::vector<plat::Ref<plat::Rect>> list{display.newRect(*group, 0, 0, 1, 1)};
    ASSERT_EQ(group->numChildren(), 3);
    Utility::safelyRemove(views);
    Utility::safelyRemove(list);
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(group->numChildren(), 0);
}

TEST(UtilityOnEngine, TakeScreenShotSavesAPngInTheDocuments) {
    TestEngine te;
    te.engine->step();
    std::ostringstream out;
    Utility utl{out, nullptr, te.engine->random()};
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(utl.takeScreenShot());
    // The name is taken from the clock: one of the seconds around the call.
    bool found = false;
    // The call may cross into a new second, so each second from before it up to the present is
    // tried.
    for (std::time_t t = before; t <= std::time(nullptr) && !found; ++t) {
        found = te.engine->files().exists(
            te.engine->files().path(Utility::screenShotName(t), plat::BaseDir::Documents));
    }
    EXPECT_TRUE(found);
}

}  // namespace
