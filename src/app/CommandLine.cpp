/*
 * Turns the argument list into options for a run, or into one error text. parseCommandLine walks
 * the arguments once from left to right, hands values to small parsers that refuse anything not
 * wholly well formed, and stops at the first error. Rules that tie two options together wait until
 * the walk is over, since options may come in any order. An option given twice keeps its last
 * value. The usage and version functions only build text and leave the printing to their caller.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/CalendarDate.h"
#include "game/BoardLayouts.h"

namespace {

// Bounds each single number of --device and --safe-area. It also keeps later sums small: two
// insets add up to at most 32768, far inside an int.
constexpr int kMaxPixels = 16384;
// The largest screens sold (8K, 7680 x 4320) fit in this, either way round;
// a bigger "device" would only ask for gigabytes of frame buffers.
constexpr int kMaxDeviceLongSide = 8192;
constexpr int kMaxDeviceShortSide = 4608;

// The number must fill the whole string: "12" gives 12, while "12px", " 12", "+12" and "" give
// nothing, as does a value outside T's range. An unsigned T refuses a minus sign too, because
// from_chars reads one only for signed types.
template <class T>
std::optional<T> parseWhole(const std::string& s) {
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

// "phone", "tablet" or WxH.
bool parseDevice(const std::string& s, plat::EngineOptions& o) {
    if (s == "phone") {
        o.pixelWidth = 540, o.pixelHeight = 960;
        return true;
    }
    if (s == "tablet") {
        o.pixelWidth = 768, o.pixelHeight = 1024;
        return true;
    }
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    // Splits at the first x, so "800x600x2" leaves "600x2" as the height, which parseWhole
    // refuses.
    auto w = parseWhole<int>(s.substr(0, x)), h = parseWhole<int>(s.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxPixels || *h > kMaxPixels) return false;
    o.pixelWidth = *w, o.pixelHeight = *h;
    return true;
}

// Compares long and short side instead of width and height, so turning a device never changes the
// answer. 4608x8192 passes; 5000x5000 does not, because its short side is over 4608.
bool fitsARealScreen(const plat::EngineOptions& o) {
    return std::max(o.pixelWidth, o.pixelHeight) <= kMaxDeviceLongSide &&
           std::min(o.pixelWidth, o.pixelHeight) <= kMaxDeviceShortSide;
}

std::string sizeText(const plat::EngineOptions& o) {
    return std::to_string(o.pixelWidth) + "x" + std::to_string(o.pixelHeight);
}

// Checks that need the whole command line: the device and the insets may
// come in either order. Returns the error, or "".
std::string checkScreen(const plat::EngineOptions& o) {
    if (!fitsARealScreen(o))
        return "--device " + sizeText(o) + " is larger than any screen: at most " +
               std::to_string(kMaxDeviceLongSide) + " pixels on the long side and " +
               std::to_string(kMaxDeviceShortSide) + " on the short side";
    const plat::Insets& s = o.safeArea;
    // Equality is refused as well: on a 540x960 device, insets of 480 at top and bottom leave zero
    // rows.
    if (s.top + s.bottom >= o.pixelHeight || s.left + s.right >= o.pixelWidth)
        return "--safe-area " + std::to_string(s.top) + "," + std::to_string(s.bottom) + "," +
               std::to_string(s.left) + "," + std::to_string(s.right) + " leaves no screen inside it on a " +
               sizeText(o) + " device";
    return "";
}

// TOP,BOTTOM,LEFT,RIGHT in pixels.
bool parseSafeArea(const std::string& s, plat::Insets& insets) {
    // The order here is the order of the numbers in the option's value.
    int* fields[] = {&insets.top, &insets.bottom, &insets.left, &insets.right};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = s.find(',', start);
        // The first three numbers must have a comma after them and the fourth must not: "1,2,3"
        // fails at the third number, "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        auto v = parseWhole<int>(s.substr(start, i < 3 ? comma - start : std::string::npos));
        if (!v || *v < 0 || *v > kMaxPixels) return false;
        *fields[i] = *v;
        // After the fourth number comma is npos and this wraps to 0, which is never used because
        // the loop ends.
        start = comma + 1;
    }
    return true;
}

}  // namespace

// Expects the arguments without the program's name: the first element is already read as an
// option, and a name there would be reported as unknown.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& cl = r.options;
    cl.engine.headless = false;
    for (std::size_t i = 0; i < args.size() && r.ok(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Whatever stands there is taken, even text that begins with dashes.
        // `a` still refers to the option itself, which the messages rely on.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // Does not end the parse: a bad argument further on still sets the error, and
        // handleInfoOptions reports an error before it looks at help.
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--list-boards") {
            cl.listBoards = true;
        } else if (a == "--headless") {
            cl.engine.headless = true;
        } else if (a == "--simulator") {
            cl.engine.simulator = true;
        } else if (a == "--device") {
            // With no value, v is empty and the message set by value() stands; the test of v keeps
            // it from being replaced here. The other options with values follow the same pattern.
            if (auto v = value(); v && !parseDevice(*v, cl.engine))
                r.error = "--device expects phone, tablet or WIDTHxHEIGHT, got '" + *v + "'";
        } else if (a == "--safe-area") {
            if (auto v = value(); v && !parseSafeArea(*v, cl.engine.safeArea))
                r.error = "--safe-area expects TOP,BOTTOM,LEFT,RIGHT in pixels, got '" + *v + "'";
        } else if (a == "--data-dir") {
            if (auto v = value(); v) {
                if (v->empty()) r.error = "--data-dir needs a directory";
                cl.engine.dataDir = *v;
            }
        } else if (a == "--seed") {
            if (auto v = value(); v) {
                auto seed = parseWhole<std::uint64_t>(*v);
                if (!seed) r.error = "--seed expects a whole number, got '" + *v + "'";
                else cl.engine.seed = *seed;
            }
        } else if (a == "--frames") {
            if (auto v = value(); v) {
                auto n = parseWhole<long long>(*v);
                // Zero is refused because the runner takes a count of 0 or less as no count given.
                if (!n || *n <= 0) r.error = "--frames expects a number of frames above 0, got '" + *v + "'";
                else cl.frames = *n;
            }
        } else if (a == "--board") {
            // Kept as typed: whether the key must be in the catalogue depends on --start, which
            // may still follow.
            if (auto v = value(); v) cl.board = *v;
        } else if (a == "--start") {
            if (auto v = value(); v) {
                // An empty text would look like a missing --start to the checks after the loop.
                // Otherwise the text is stored without being read as a number.
                if (v->empty()) r.error = "--start needs a hole number";
                cl.start = *v;
            }
        } else if (a == "--today") {
            if (auto v = value(); v) {
                if (!CalendarDate::parse(*v)) r.error = "--today expects a date YYYY-MM-DD, got '" + *v + "'";
                else cl.engine.today = *v;
            }
        } else if (a == "--script") {
            if (auto v = value(); v) {
                if (v->empty()) r.error = "--script needs a file";
                cl.script = *v;
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    // Each check from here on runs only while no error is set, so the first message is the one
    // reported.
    if (r.ok() && !cl.start.empty() && cl.board.empty()) r.error = "--start needs --board KEY";
    // A board alone must be one of the catalogue; with --start it is a link,
    // which the game checks as it starts.
    if (r.ok() && !cl.board.empty() && cl.start.empty() && !BoardLayouts::byKey(cl.board))
        r.error = "--board expects the key of a board such as xhourglass10, got '" + cl.board + "'";
    // Runs without --device too, so insets are also measured against the engine's default size.
    if (r.ok()) r.error = checkScreen(cl.engine);
    return r;
}

// The sizes in this text are written out by hand: a change to parseDevice's presets or to the
// device limits has to be made here as well.
std::string usageText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "  --list-boards          print the board catalogue as JSON and exit\n"
           "  --device KIND          phone (540x960, the default), tablet (768x1024) or WIDTHxHEIGHT\n"
           "                         (at most 8192 pixels on the long side, 4608 on the short)\n"
           "  --safe-area T,B,L,R    emulated safe-area insets in pixels\n"
           "  --data-dir DIR         where settings are kept (default: the user's data directory)\n"
           "  --simulator            run as the development environment\n"
           "  --seed N               seed the random generator\n"
           "  --headless             no window or sound; a virtual clock of 30 frames a second\n"
           "  --frames N             run N frames (headless: at least N, after the script)\n"
           "  --board KEY            start straight into a game on that board (e.g. xhourglass10)\n"
           "  --start N              with --board: open that board with hole N empty, as a shared\n"
           "                         link does (the stored options stay as they are)\n"
           "  --today YYYY-MM-DD     take this as today's date (today's board, the streak)\n"
           "  --script FILE          feed input from FILE: press/move/release/tap X Y, key NAME,\n"
           "                         wait N, screenshot FILE.png, answer N, quit\n";
}

std::string versionText() { return std::string("Vellora ") + VELLORA_VERSION; }
