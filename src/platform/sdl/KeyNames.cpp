/*
 * Maps SDL key codes to the game's key names through a fixed table, then plain characters, then
 * SDL's own names, and tests a name by running that same mapping over the keys.
 */
#include "platform/sdl/KeyNames.h"

#include <SDL.h>

#include <cctype>

namespace plat {

std::string keyNameFor(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE: return "back";
        case SDLK_AC_BACK: return "back";
        case SDLK_BACKSPACE: return "deleteBack";
        case SDLK_INSERT: return "insert";
        case SDLK_DELETE: return "deleteForward";
        case SDLK_PRINTSCREEN: return "printScreen";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "enter";
        case SDLK_SPACE: return "space";
        case SDLK_MENU: return "menu";
        default: break;
    }
    if ((sdlKeycode >= 'a' && sdlKeycode <= 'z') || (sdlKeycode >= '0' && sdlKeycode <= '9')) {
        return std::string(1, static_cast<char>(sdlKeycode));
    }
    std::string name;
    // SDL gives an empty string for a key it has no name for, so the result stays empty; "Left
    // Shift" becomes "leftshift".
    for (const char* p = SDL_GetKeyName(sdlKeycode); p && *p; ++p) {
        if (*p != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return name;
}

bool isKeyName(const std::string& name) {
    // Nameless keys also map to an empty string, so without this test the loops would report it as
    // a key.
    if (name.empty()) return false;
    // Keys that stand for a character, then the rest by their scan codes
    // (no keyboard layout needed, so it holds before the video starts).
    for (int key = 1; key < 128; ++key)
        if (keyNameFor(key) == name) return true;
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (keyNameFor(SDL_SCANCODE_TO_KEYCODE(scancode)) == name) return true;
    return false;
}

}  // namespace plat
