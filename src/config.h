#pragma once
// The settings the game gives the platform, fixed at build time. The
// platform reads them from here: this is the one place to change them.
namespace config {

inline constexpr int kContentWidth = 480;   // content height follows the aspect ratio
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kAudioRate = 44100;
inline constexpr bool kLetterbox = true;     // uniform scale, centred across, top-aligned
inline constexpr bool kAntialias = false;

// The interface face (buttons, hints, help texts), under assets/fonts/.
inline constexpr const char* kInterfaceFont = "Barthowheel.ttf";

// The version code of the build metadata: what the platform reports as the
// application's version (error reports send it without its dots).
inline constexpr const char* kBuildVersionCode = "35.0";

// The studio's error collector, which receives a report of every error that
// escapes the game, and the two-letter code agreed with it that tells this
// game's reports from those of the studio's other code bases.
inline constexpr const char* kErrorCollectorEndpoint = "https://errors.tallowreed.example/xp/errorhandler.php";
inline constexpr const char* kErrorEngineCode = "VL";
// How long one report may take before it counts as failed.
inline constexpr double kErrorReportTimeoutSeconds = 120;

// Content height for a screen of the given pixel size: 480 * ph / pw, rounded
// down; 0 for a screen without pixels. The platform fixes the content size
// with it once, at start.
int contentHeightFor(int pixelWidth, int pixelHeight);

}  // namespace config
