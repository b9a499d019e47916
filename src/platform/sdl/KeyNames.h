#pragma once
// The game's names for keyboard keys.
#include <string>

namespace plat {

// "back" for Escape, "deleteBack" for Backspace, "insert", "deleteForward",
// "printScreen", lower-case letters and digits, and lower-case SDL names
// without spaces for the rest ("left", "f1", "enter"...). Empty for keys
// without a name.
std::string keyNameFor(int sdlKeycode);
// Whether some key has that name.
bool isKeyName(const std::string& name);

}  // namespace plat
