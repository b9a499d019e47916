#pragma once
// The settings the game gives the platform, fixed at build time.
namespace config {

inline constexpr int kContentWidth = 480;   // content height follows the aspect ratio
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kAudioRate = 44100;
inline constexpr bool kLetterbox = true;     // uniform scale, centred across, top-aligned
inline constexpr bool kAntialias = false;

// The interface face (buttons, hints, help texts), under assets/fonts/.
inline constexpr const char* kInterfaceFont = "Barthowheel.ttf";

// Content height for a screen of the given pixel size: 480 * ph / pw, rounded down.
int contentHeightFor(int pixelWidth, int pixelHeight);

}  // namespace config
