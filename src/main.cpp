// Vellora start-up: reads the command line, builds the engine and runs.
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/PlaceholderScreen.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = parseCommandLine(args);
    if (int code = handleInfoOptions(parsed, "vellora"); code >= 0) return code;
    return runApp(parsed.options, showPlaceholderScreen);
}
