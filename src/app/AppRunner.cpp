#include "app/AppRunner.h"

#include "game/BoardLayouts.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "platform/Script.h"

namespace {

#ifndef __EMSCRIPTEN__
constexpr int kQuitSaveLimitMs = 5000;

// Headless: run until the script is done and at least `frames` frames have run.
void runHeadless(plat::Engine& engine, const plat::Script* script, long long frames) {
    const auto target = static_cast<std::uint64_t>(frames > 0 ? frames : 1);
    while (!engine.quitRequested()) {
        engine.step();
        bool scriptDone = !script || script->finished() || !script->error().empty();
        if (scriptDone && engine.frameCount() >= target) break;
    }
}

// Window: run until closed, or for `frames` frames when given.
void runWindow(plat::Engine& engine, long long frames) {
    if (frames <= 0) {
        engine.run();
        return;
    }
    auto stop = engine.events().addFrameListener([&engine, frames](const plat::FrameEvent& ev) {
        if (ev.frame >= static_cast<std::uint64_t>(frames)) engine.requestQuit();
    });
    engine.run();
    engine.events().removeFrameListener(stop);
}
#endif

#ifdef __EMSCRIPTEN__
// The browser's window run, in steps that run after main() has returned. The
// page's engine lives as long as the page: the runtime never exits, so
// nothing tears it down.
void startInSteps(const plat::EngineOptions& options, const std::function<void(plat::Engine&)>& buildFirstScreen,
                  const FirstScreenSteps& firstScreenSteps) {
    struct Start {
        plat::EngineOptions options;
        std::unique_ptr<plat::Display> display;
        std::unique_ptr<plat::Engine> engine;
    };
    auto start = std::make_shared<Start>();
    start->options = options;
    auto steps = std::make_unique<plat::StartSteps>();
    steps->then([start](plat::StartSteps&) { start->display = plat::Engine::makeDisplay(start->options); });
    steps->then([start, buildFirstScreen, firstScreenSteps](plat::StartSteps& more) {
        start->engine = std::make_unique<plat::Engine>(start->options, std::move(start->display));
        plat::Engine& engine = *start->engine;
        if (firstScreenSteps) firstScreenSteps(engine, more);
        else if (buildFirstScreen) more.then([&engine, buildFirstScreen](plat::StartSteps&) { buildFirstScreen(engine); });
        more.then([start](plat::StartSteps&) {
            plat::Engine& engine = *start->engine.release();  // kept for the page's life
            engine.run();
        });
    });
    plat::StartSteps::run(std::move(steps), [](const std::string& what) { std::fprintf(stderr, "vellora: %s\n", what.c_str()); });
}
#endif

}  // namespace

int handleInfoOptions(const CommandLineResult& parsed, const std::string& program) {
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), parsed.error.c_str(), program.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }
    if (parsed.options.listBoards) {
        std::printf("%s\n", catalogueJson().c_str());
        return 0;
    }
    return -1;
}

int runApp(const CommandLine& cl, const std::function<void(plat::Engine&)>& buildFirstScreen,
           const std::function<void()>& tearDown, const FirstScreenSteps& firstScreenSteps) {
#ifdef __EMSCRIPTEN__
    // A page has no command line: no script, no frame limit, no way out. The
    // start goes on in the page's tasks after this returns.
    (void)tearDown;
    startInSteps(cl.engine, buildFirstScreen, firstScreenSteps);
    return 0;
#else
    (void)firstScreenSteps;
    std::optional<plat::Script> script;
    if (!cl.script.empty()) {
        std::string error;
        script = plat::Script::load(cl.script, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    try {
        // On the heap: where the host drives the frame loop itself (a page's
        // animation frames), the loop outlives this function's stack frame.
        auto owned = std::make_unique<plat::Engine>(cl.engine);
        plat::Engine& engine = *owned;
        // Declared after the engine, so it runs first on every way out.
        struct TearDownGuard {
            const std::function<void()>& fn;
            ~TearDownGuard() {
                if (fn) fn();
            }
        } guard{tearDown};
        if (buildFirstScreen) buildFirstScreen(engine);
        if (script) engine.setInputSource([&] { script->feed(engine); });
        if (cl.engine.headless) runHeadless(engine, script ? &*script : nullptr, cl.frames);
        else runWindow(engine, cl.frames);
        engine.requestQuit();  // sends the exit event when nothing else did
        engine.setInputSource(nullptr);
        // The last saves go before the game does, if the disk answers in time.
        if (!engine.finishSaves(kQuitSaveLimitMs))
            std::fprintf(stderr, "vellora: quitting with saves not written: the disk did not finish them in %d s\n",
                         kQuitSaveLimitMs / 1000);
        if (script && !script->error().empty()) {
            std::fprintf(stderr, "%s\n", script->error().c_str());
            return 1;
        }
        // Each was reported when it happened; a headless run is a check, so
        // it must not pass as a success.
        if (cl.engine.headless && engine.saves().failures() > 0) return 1;  // told when it happened
        if (cl.engine.headless && engine.unhandledErrors() > 0) {
            std::fprintf(stderr, "vellora: %d unhandled error(s) during the run\n", engine.unhandledErrors());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora: %s\n", e.what());
        return 1;
    }
    return 0;
#endif
}
