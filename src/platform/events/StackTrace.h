#pragma once
// The call stack at the point of the call, one frame a line, symbolised
// where the binary exports its symbols.
#include <string>

namespace plat {

std::string captureStackTrace(int skipFrames = 1);

}  // namespace plat
