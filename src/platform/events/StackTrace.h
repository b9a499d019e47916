#pragma once
// The call stack at the point of the call, one frame a line: only the
// program's own frames, each as its function's name and the offset into it
// (symbolised where the binary exports its symbols). No paths or absolute
// addresses, so a trace says nothing about the machine it came from.
#include <string>

namespace plat {

std::string captureStackTrace(int skipFrames = 1);

}  // namespace plat
