#pragma once
// Runs the game for a parsed command line: makes the engine, lets the caller
// build the first screen, then runs headless or in a window.
#include <functional>

#include "app/CommandLine.h"
#include "platform/StartSteps.h"

// Returns the process exit code: 0, or 1 when the script failed or the
// engine could not start. `tearDown` runs after the exit event and before the
// engine goes, so whatever buildFirstScreen made can let go of it in time.
//
// The browser build starts a window run in steps instead, each in a task of
// its own (see StartSteps): the display, the engine, then the steps that
// `firstScreenSteps` queues (given one; else buildFirstScreen as one step),
// then the frames; it returns 0 at once, and the steps and frames run after
// main() has returned, so what they use must outlive main()'s stack.
using FirstScreenSteps = std::function<void(plat::Engine&, plat::StartSteps&)>;
int runApp(const CommandLine& cl, const std::function<void(plat::Engine&)>& buildFirstScreen,
           const std::function<void()>& tearDown = {}, const FirstScreenSteps& firstScreenSteps = {});
// Handles --help and --version and bad options; returns an exit code, or -1
// when the program should go on to run.
int handleInfoOptions(const CommandLineResult& parsed, const std::string& program);
