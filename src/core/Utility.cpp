/*
 * Supplies the console log, shared random draws and stateless helpers for numbers, colours, flags,
 * JSON printing and screen bounds. The constructors choose the output stream, clock and generator,
 * and the tracing and random methods work through those. Because the draws share one generator, an
 * added or removed draw changes the results that follow it. Both JSON printers walk entries
 * through one helper and format plain values through another, so they agree on keys and number
 * style.
 */
#include "core/Utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "core/ScreenMetrics.h"
#include "platform/Engine.h"

std::unique_ptr<Utility> UTL;

// Both divisions are on integers, which does the cutting: 1292 ticks give 430 tenths and "43.0".
std::string secondsText(int ticks) {
    const int tenths = std::max(ticks, 0) / 3;  // 30 ticks a second
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Writes straight to std::cout, so it works without UTL and does not reach a stream injected into
// Utility.
void consoleLine(std::string_view text) { std::cout << "#KWBN# " << text << '\n'; }

// Looks the engine up at each call instead of keeping a pointer.
static double engineClock() {
    const plat::Engine* e = plat::engine();
    return e ? e->getTimer() : 0.0;
}

// Two runs started within the same second get the same seed.
static std::uint64_t wholeSecondsNow() {
    return static_cast<std::uint64_t>(std::time(nullptr));
}

// Floors before the cast, which alone would cut towards zero: -0.5 gives -1, not 0.
static long long floorToWhole(double v) { return static_cast<long long>(std::floor(v)); }

// Keeps only the addresses of `out` and `random`, so both must outlive this object.
Utility::Utility(std::ostream& out, Clock clock, plat::Random& random)
    : out_(&out), clock_(std::move(clock)), random_(&random) {
    random_->real();  // the first draw of every run is thrown away
}

Utility::Utility() : out_(&std::cout), clock_(engineClock) {
    plat::Engine* e = plat::engine();
    if (e) {
        random_ = &e->random();
        // A seed given on the command line makes the run reproducible.
        if (!e->options().seed) random_->seed(wholeSecondsNow());
    } else {
        // ownRandom_ holds ownership and random_ is the pointer used for drawing; with an engine,
        // ownRandom_ stays empty.
        ownRandom_ = std::make_unique<plat::Random>(wholeSecondsNow());
        random_ = ownRandom_.get();
    }
    // Drawn after seeding in both branches, so the same seed gives the same sequence as the
    // injecting constructor.
    random_->real();
}

// --- trace -----------------------------------------------------------------

void Utility::trace(std::string_view tag, std::string_view message) {
    // An empty clock reads as 0. Time and difference are floored separately: 10.2 after 5.9 prints
    // "@ 10 ^ 4", although the printed times are 5 and 10.
    const double now = clock_ ? clock_() : 0.0;
    const double delta = now - lastTrace_;
    lastTrace_ = now;
    *out_ << "#KWBN# " << tag << ' ' << message << " (@ " << floorToWhole(now) << " ^ "
          << floorToWhole(delta) << ")\n";
    // Pushes the line out at once, so it is not lost in the buffer if the program crashes next.
    out_->flush();
}

void Utility::trace(std::string_view message) { trace(std::string_view{}, message); }

// --- random ----------------------------------------------------------------

double Utility::drandom() { return random_->real(); }

double Utility::drandom(double max) { return max * random_->real(); }

double Utility::drandom(double min, double max) { return min + random_->real() * (max - min); }

// --- numbers ---------------------------------------------------------------

double Utility::wrapLerp(double a, double b, double t, double w) {
    // Interpolates the short way round a circle of length w. From 350 to 10 with w 360 and t 0.5,
    // the gap of 340 exceeds 180, so a becomes -10 and the result is 0, not 180. Only one turn is
    // added or taken, so a and b should lie within one turn of each other.
    if (w <= 0) return lerp(a, b, t);
    if (abs(b - a) > w / 2) a = a < b ? a + w : a - w;
    // fmod keeps the sign of its first argument, so w is added beforehand; the next line catches
    // values still below zero.
    double r = std::fmod(lerp(a, b, t) + w, w);
    if (r < 0) r += w;
    return r;
}

double Utility::sgnsqrt(double a) { return a < 0 ? -std::sqrt(-a) : std::sqrt(a); }

// Shifting by 1 avoids the infinite slope of a plain cube root at zero: 7 gives 1 and -7 gives -1.
double Utility::sgncubrt(double a) {
    const double soft = std::cbrt(1 + abs(a)) - 1;
    return a < 0 ? -soft : soft;
}

// --- colours ---------------------------------------------------------------

RGB Utility::HSV2RGB(double h, double s, double v) {
    if (s == 0) return {v, v, v};
    double deg = std::fmod(h, 360.0);
    if (deg < 0) deg += 360.0;
    if (deg >= 360.0) deg = 0;  // a tiny negative hue can round up to 360
    const double sector = deg / 60.0;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    // p is the lowest channel, q falls and t rises across the sector. Hue 30 at full saturation
    // and value has f 0.5 and gives {1, 0.5, 0}.
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

HSV Utility::RGB2HSV(double r, double g, double b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double v = max;
    const double delta = max - min;
    const double s = max != 0 ? delta / max : 0;
    // Greys have no hue, and going on would divide by zero.
    if (delta == 0) return {0, 0, v};
    double h;
    if (r == max) {
        h = (g - b) / delta;
    } else if (g == max) {
        h = 2 + (b - r) / delta;
    } else {
        h = 4 + (r - g) / delta;
    }
    h *= 60;
    // A red maximum with more blue than green gives a negative hue: {1, 0, 1} yields -60, stored
    // as 300.
    if (h < 0) h += 360;
    return {h, s, v};
}

// --- flags -----------------------------------------------------------------

bool Utility::testflag(long long set, long long flag) {
    if (flag <= 0 || set < 0) return false;
    // The remainder keeps this flag's bit and those below it. For set 13, flag 4 leaves 5 and is
    // set; flag 2 leaves 1 and is not.
    return flag <= set % (2 * flag);
}

long long Utility::setflag(long long set, long long flag) {
    // Adding a flag already present would carry into the next bit, so it is tested first.
    return testflag(set, flag) || flag <= 0 ? set : set + flag;
}

long long Utility::clearflag(long long set, long long flag) {
    return testflag(set, flag) ? set - flag : set;
}

// --- print_r ---------------------------------------------------------------

static std::string valueText(const nlohmann::json& v) {
    if (v.is_string()) return "\"" + v.get_ref<const std::string&>() + "\"";
    if (v.is_number()) return Utility::numberToText(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "nil";
    return v.dump();
}

// Calls fn(keyText, value) for every entry; arrays are keyed from 1.
template <class Fn>
static void forEachEntry(const nlohmann::json& record, Fn&& fn) {
    if (record.is_array()) {
        std::size_t index = 1;
        for (const auto& v : record) fn(std::to_string(index++), v);
    } else {
        // Object entries come in key order, not insertion order. Callers pass only arrays and
        // objects.
        for (const auto& [k, v] : record.items()) fn(k, v);
    }
}

static void printLines(const nlohmann::json& record, const std::string& indent, std::ostream& out) {
    forEachEntry(record, [&](const std::string& key, const nlohmann::json& v) {
        if (v.is_structured()) {
            out << indent << '[' << key << "] => {\n";
            // "[key] => " takes the key's length plus 6 columns, so the closing brace lines up
            // under the opening one and nested entries sit two further in.
            printLines(v, indent + std::string(key.size() + 8, ' '), out);
            out << indent << std::string(key.size() + 6, ' ') << "}\n";
        } else {
            out << indent << '[' << key << "] => " << valueText(v) << '\n';
        }
    });
}

// Appends to `out`, which lets nested records recurse into the same string: {"a":1,"b":[2]}
// becomes `{[a]= 1 [b]= {[1]= 2}}`.
static void printInline(const nlohmann::json& record, std::string& out) {
    out += '{';
    bool first = true;
    forEachEntry(record, [&](const std::string& key, const nlohmann::json& v) {
        if (!first) out += ' ';
        first = false;
        out += '[' + key + "]= ";
        if (v.is_structured()) {
            printInline(v, out);
        } else {
            out += valueText(v);
        }
    });
    out += '}';
}

void Utility::print_r(const nlohmann::json& record) const { print_r(record, *out_); }

void Utility::print_r(const nlohmann::json& record, std::ostream& out) {
    if (record.is_structured()) {
        out << "{\n";
        printLines(record, "  ", out);
        out << "}\n";
    } else {
        out << "  " << valueText(record) << '\n';
    }
}

std::string Utility::print_r_tostring(const nlohmann::json& record) {
    if (!record.is_structured()) return valueText(record);
    std::string out;
    printInline(record, out);
    return out;
}

// --- screen ----------------------------------------------------------------

void Utility::adjustBoundsToScreen(plat::Bounds& b, double screenWidth, double screenHeight) {
    // Moving both edges together keeps the size. When the box is wider than the screen the right
    // edge wins: -10..110 on a width of 100 becomes 0..120, then -20..100.
    auto shiftX = [&](double dx) { b.xMin += dx; b.xMax += dx; };
    auto shiftY = [&](double dy) { b.yMin += dy; b.yMax += dy; };
    if (b.xMin < 0) shiftX(-b.xMin);
    if (b.xMax > screenWidth) shiftX(screenWidth - b.xMax);
    if (b.yMin < 0) shiftY(-b.yMin);
    if (b.yMax > screenHeight) shiftY(screenHeight - b.yMax);
}

void Utility::adjustBoundsToScreen(plat::Bounds& bounds) const {
    if (!SCR || !SCR->isMeasured()) return;
    adjustBoundsToScreen(bounds, SCR->SCREEN_WIDTH, SCR->SCREEN_HEIGHT);
}

std::vector<double>& Utility::scaleShape(std::vector<double>& shape, double factor) {
    for (double& c : shape) c *= factor;
    return shape;
}

// Shots taken within the same second get the same name.
std::string Utility::screenShotName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    const std::size_t n = std::strftime(name, sizeof name, "%Y%m%d_%H%M%S.png", &local);
    return std::string(name, n);
}

bool Utility::takeScreenShot() const {
    plat::Engine* e = plat::engine();
    if (!e) return false;
    const std::string file = screenShotName(std::time(nullptr));
    return e->display().saveScreen(e->files().path(file, plat::BaseDir::Documents));
}

std::string Utility::numberToText(double value) {
    // Infinity equals its own floor, so the finite test is needed, and the 1e15 limit keeps the
    // cast within long long. 3.0 gives "3", while 1e15 itself takes the other path and gives
    // "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", value);
    return text;
}
