// Review aid: starts the whole game headless, goes straight to one screen
// (and optionally shows an overlay above it) and saves what is drawn.
//
//   build/release/tools/scene_shot SCENE OUT.png [--overlay NAME] [--tablet] [--frames N]
//                                 [--safe-area T,B,L,R]
//   build/release/tools/scene_shot scene.Info out/info.png --overlay dialog.CodeEntry
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

// The game advances only when engine.step() is called, so the tool decides how long each stage
// lasts. main fills the engine options from the arguments, builds the engine and then Startup, and
// steps past the opening screens. From there it drives the global storyboard to the scene and the
// overlay, stepping after each change so that the transition can play out before the picture is
// saved.
void steps(plat::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.step();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCENE OUT.png [--overlay NAME] [--tablet] [--frames N] [--safe-area T,B,L,R]\n", argv[0]);
        return 2;
    }
    const std::string scene = argv[1], out = argv[2];
    std::string overlay;
    int frames = 30;
    plat::EngineOptions options;
    options.headless = true;
    options.seed = 3;
    // A flag that takes a value consumes the next argument; as the last word it matches no branch
    // and is ignored.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--overlay" && i + 1 < argc) overlay = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--tablet") options.pixelWidth = 768, options.pixelHeight = 1024;
        else if (arg == "--safe-area" && i + 1 < argc) {
            plat::Insets& in = options.safeArea;
            if (std::sscanf(argv[++i], "%d,%d,%d,%d", &in.top, &in.bottom, &in.left, &in.right) != 4) return 2;
        }
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vellora-scene-shot";
    // A run that returns early leaves this directory behind, so it is emptied on the way in as
    // well as at the end.
    std::filesystem::remove_all(data);
    options.dataDir = data.string();

    plat::Engine engine(options);
    {
        Startup game(engine);
        steps(engine, 40);  // splash, preload, title
        // Nothing to switch when the opening steps already ended on the requested scene.
        if (scene != storyboard->getCurrentSceneName()) {
            if (!storyboard->hasScene(scene)) {
                std::fprintf(stderr, "no scene %s\n", scene.c_str());
                return 1;
            }
            storyboard->gotoScene(scene, {.effect = "crossFade", .time = 10});
        }
        steps(engine, frames);
        if (!overlay.empty()) {
            storyboard->showOverlay(overlay, {.effect = "fade", .time = 10, .isModal = true});
            // The frame count applies to each wait, not to the total: with the default 30, a shot
            // with an overlay takes 40 + 30 + 30 = 100 steps.
            steps(engine, frames);
        }
        if (!engine.display().saveScreen(out)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
    }
    // The inner block has closed, so game is destroyed before its data directory is deleted.
    std::filesystem::remove_all(data);
    return 0;
}
