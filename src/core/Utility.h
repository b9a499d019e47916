#pragma once
// UTL: the trace log every module writes to the console, and the small
// numeric, colour and list helpers the game shares. Its only state is the
// time of the last trace line and the seeding of the app's random generator.
#include <array>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DisplayObject.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Types.h"

// Red, green, blue, each 0..1.
using RGB = std::array<double, 3>;
// Hue in degrees 0..<360, saturation and value 0..1.
using HSV = std::array<double, 3>;

class Utility {
public:
    using Clock = std::function<double()>;  // milliseconds since start

    // Everything injected: tests give a string stream, a fake clock and their
    // own generator. The generator is seeded by its owner; one value is drawn
    // and discarded here, as at every start.
    Utility(std::ostream& out, Clock clock, plat::Random& random);
    // Console output, the engine's clock (0 without an engine) and the
    // engine's generator, seeded with the time in whole seconds unless the
    // engine was given a seed. Without an engine a private generator is used.
    Utility();

    // --- trace ---------------------------------------------------------
    // "#KWBN# TAG message (@ T ^ D)", T the clock and D the time since the
    // previous line, both rounded down.
    void trace(std::string_view tag, std::string_view message);
    // One argument: the tag is empty (two spaces after the prefix).
    void trace(std::string_view message);
    double lastTraceTime() const { return lastTrace_; }

    // --- random --------------------------------------------------------
    double drandom();                       // 0 <= r < 1
    double drandom(double max);             // max * r
    double drandom(double min, double max); // min + r * (max - min)
    plat::Random& random() { return *random_; }

    // Fisher-Yates on the app's generator: for i = n down to 2, swap the
    // i-th element with the j-th, j uniform in 1..i.
    template <class T>
    void shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i >= 2; --i) {
            auto j = static_cast<std::size_t>(random_->integer(1, static_cast<long long>(i)));
            std::swap(list[i - 1], list[j - 1]);
        }
    }

    // --- numbers -------------------------------------------------------
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    static double lerp_ease(double a, double b, double t) { return a + (b - a) * (1 - (1 - t) * (1 - t)); }
    static double wrapLerp(double a, double b, double t, double w);
    static double abs(double a) { return a < 0 ? -a : a; }
    static double sgn(double a) { return a < 0 ? -1 : (a > 0 ? 1 : 0); }
    static double sgnsqrt(double a);
    static double sgncubrt(double a);

    // --- colours -------------------------------------------------------
    static RGB HSV2RGB(double h = 0, double s = 1, double v = 1);
    static HSV RGB2HSV(double r = 1, double g = 1, double b = 1);

    // --- flags (each flag a power of two, tested by arithmetic) --------
    static bool testflag(long long set, long long flag);
    static long long setflag(long long set, long long flag);
    static long long clearflag(long long set, long long flag);

    // --- records -------------------------------------------------------
    // The game's records are values, so a deep copy is a copy.
    template <class T>
    static T copyTable(const T& record) { return record; }

    // Removes every display object held in the record, then empties it.
    template <class Container>
    static void safelyRemove(Container& record) {
        for (auto& entry : record) removeEntry(entry);
        record.clear();
    }

    // One line per entry: "[key] => value", texts in double quotes, nested
    // records indented inside braces. Arrays are keyed from 1, as the game
    // counts slots. A JSON value cannot refer to itself, so no entry is ever
    // met twice.
    void print_r(const nlohmann::json& record) const;
    static void print_r(const nlohmann::json& record, std::ostream& out);
    // The same walk on one line, entries as "[key]= value".
    static std::string print_r_tostring(const nlohmann::json& record);

    // --- screen --------------------------------------------------------
    // Shifts the bounds, without resizing them, into 0..width x 0..height:
    // left edge first, then right, top, bottom.
    static void adjustBoundsToScreen(plat::Bounds& bounds, double screenWidth, double screenHeight);
    // Against SCR's screen size; nothing before SCR has measured the screen.
    void adjustBoundsToScreen(plat::Bounds& bounds) const;

    // Multiplies every coordinate by the factor, in place.
    static std::vector<double>& scaleShape(std::vector<double>& shape, double factor);

    // Saves the whole display as "%Y%m%d_%H%M%S.png" (local time) in the
    // documents directory; false without an engine or when saving fails.
    bool takeScreenShot() const;
    // File name of a screenshot taken at the given time.
    static std::string screenShotName(std::time_t when);

    // Kept for the dialogs that call it on destruction; does nothing.
    void debugGroupContents(const plat::DisplayObject*, std::string_view) const {}

    // Numbers as the console shows them: whole numbers without a point,
    // others with up to 14 significant digits.
    static std::string numberToText(double value);

private:
    template <class T>
    static void removeEntry(plat::Ref<T>& ref) {
        if (auto* object = ref.get()) object->removeSelf();
    }
    template <class K, class T>
    static void removeEntry(std::pair<const K, plat::Ref<T>>& entry) {
        removeEntry(entry.second);
    }
    template <class T>
    static void removeEntry(T&) {}  // not a display object: just dropped

    std::ostream* out_;
    Clock clock_;
    std::unique_ptr<plat::Random> ownRandom_;
    plat::Random* random_;
    double lastTrace_ = 0;
};

extern std::unique_ptr<Utility> UTL;

// A time in ticks as every screen shows it: seconds with one decimal, cut
// (not rounded) to tenths, "43.0" for whole seconds; below 0 counts as 0.
std::string secondsText(int ticks);

// One plain console line, "#KWBN# " + text, without time stamps.
void consoleLine(std::string_view text);
