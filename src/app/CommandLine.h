#pragma once
// The vellora binary's command line.
#include <string>
#include <vector>

#include "platform/Engine.h"

struct CommandLine {
    plat::EngineOptions engine;  // device size, safe area, data dir, seed, headless, simulator
    long long frames = 0;        // 0: no frame limit (headless: until the script ends)
    std::string script;          // headless input script
    std::string board;           // a board key: start straight into play on it
    // With --board, a starting hole: the two open that game as a shared link
    // does (an unknown board or hole goes to the title), leaving the stored
    // choices alone. Kept as given; the game checks it.
    std::string start;
    bool help = false;
    bool version = false;
    bool listBoards = false;     // print the board catalogue as JSON and exit
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// args excludes the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText(const std::string& program);
std::string versionText();
