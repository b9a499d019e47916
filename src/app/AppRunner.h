#pragma once
// Runs the game for a parsed command line: makes the engine, lets the caller
// build the first screen, then runs headless or in a window.
#include <functional>

#include "app/CommandLine.h"

// Returns the process exit code: 0, or 1 when the script failed or the
// engine could not start. `tearDown` runs after the exit event and before the
// engine goes, so whatever buildFirstScreen made can let go of it in time.
// Where the frames outlive Engine::run() (a page), it returns 0 once they are
// handed over, keeping the engine; tearDown is not called, and what
// buildFirstScreen made must stay too.
int runApp(const CommandLine& cl, const std::function<void(plat::Engine&)>& buildFirstScreen,
           const std::function<void()>& tearDown = {});
// Handles --help and --version and bad options; returns an exit code, or -1
// when the program should go on to run.
int handleInfoOptions(const CommandLineResult& parsed, const std::string& program);
