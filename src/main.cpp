// Vellora start-up: reads the command line, builds the engine and runs.
#include <memory>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = parseCommandLine(args);
    if (int code = handleInfoOptions(parsed, "vellora"); code >= 0) return code;
    // Static: in a page the frames go on after main() returns.
    static std::unique_ptr<Startup> game;
    return runApp(
        parsed.options,
        [&parsed](plat::Engine& engine) {
            game = std::make_unique<Startup>(engine, parsed.options.board, parsed.options.start,
                                             parsed.options.errorReports);
        },
        [] { game.reset(); },
        // The browser's start, in steps; they run after main() has returned,
        // so they keep their own copy of the options.
        [options = parsed.options](plat::Engine& engine, plat::StartSteps& steps) {
            game = std::make_unique<Startup>(engine, options.board, options.start, options.errorReports, steps);
        });
}
