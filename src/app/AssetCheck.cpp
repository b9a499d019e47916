/*
 * Tests the start-up assets part by part and answers with text: empty when a part passes,
 * otherwise one line with the file and its trouble. checkRequiredAssets runs the parts in order
 * and stops at the first complaint, so later files stay untested until earlier ones pass. A sheet
 * goes through two stages, its info text and then its image, because the expected image size comes
 * out of the parsed info. No state is kept between calls, so a part can run by itself.
 */
#include "app/AssetCheck.h"


#include "config.h"
#include "core/CacheManager.h"
#include "core/SheetInfo.h"
#include "platform/Engine.h"

namespace {

// Frames of the UI sheet that the screens' buttons are cut from: without
// them the title has no way into the game.
constexpr const char* kButtonFrames[] = {"play128", "gear64", "back64", "close64", "home64", "list64",
                                         "redo64",  "pause64", "undo64", "music64", "sound64", "reset96x48"};

std::string problem(const std::string& file, const std::string& what) {
    return "missing or damaged asset " + file + ": " + what;
}

// An image that decodes, of the given size when one is asked for (0: any).
std::string checkImage(plat::Display& display, const std::string& file, int width = 0, int height = 0) {
    int w = 0, h = 0;
    std::string why;
    if (!display.probeImage(file, w, h, why)) return problem(file, why);
    if ((width && w != width) || (height && h != height))
        return problem(file, std::to_string(w) + "x" + std::to_string(h) + " pixels, " + std::to_string(width) + "x" +
                                 std::to_string(height) + " expected");
    return {};
}

std::string checkSheet(plat::Engine& engine, const std::string& info, const std::string& image,
                       bool wantButtons) {
    plat::Files& files = engine.files();
    std::optional<std::string> text = files.read(files.path(info, plat::BaseDir::Resource));
    if (!text) return problem(info, "cannot be read");
    std::string problems;
    const SheetInfo sheet = SheetInfo::parse(*text, &problems);
    // One reported problem fails the sheet even when usable frames were parsed.
    if (sheet.empty() || !problems.empty()) {
        // Keeps the answer to one line: "a\nb\n" becomes "a;b". The last newline goes first, or
        // the text would end in a stray semicolon.
        if (!problems.empty() && problems.back() == '\n') problems.pop_back();
        for (char& c : problems)
            if (c == '\n') c = ';';
        return problem(info, problems.empty() ? "no frames" : problems);
    }
    if (wantButtons)
        for (const char* name : kButtonFrames)
            if (!sheet.getFrameIndex(name)) return problem(info, std::string("no frame ") + name);
    // A size of 0 in the info leaves that side of the image uncompared, as in checkImage.
    return checkImage(engine.display(), image, sheet.getSheet().sheetContentWidth,
                      sheet.getSheet().sheetContentHeight);
}

}  // namespace

std::string checkRequiredAssetsPart(plat::Engine& engine, int part) {
    plat::Display& display = engine.display();
    switch (part) {
        case 0: return checkSheet(engine, CacheManager::UI_SHEET_INFO, CacheManager::UI_SHEET_IMAGE, true);
        case 1: return checkSheet(engine, CacheManager::PALETTE_SHEET_INFO, CacheManager::PALETTE_SHEET_IMAGE, false);
        case 2: {
            // In the browser the board list's sheet comes after the title; its
            // loader names it if it does not come whole.
            plat::Files& files = engine.files();
            // Both halves matter: once the file is there it is checked like the others, even while
            // other late assets are awaited.
            const bool later = engine.lateAssets().waiting() &&
                               !files.exists(files.path(CacheManager::LAYOUT_SHEET_IMAGE, plat::BaseDir::Resource));
            if (later) return {};
            return checkImage(display, CacheManager::LAYOUT_SHEET_IMAGE, CacheManager::LAYOUT_SHEET_SIZE,
                              CacheManager::LAYOUT_SHEET_SIZE);
        }
        // Part 3, but also any number without a case of its own: raising kRequiredAssetParts needs
        // a new case above, or this check just runs again.
        default:
            for (const char* file : {"images/hole.png", "images/peg.png", "images/path.png", "images/pegglow.png"})
                if (auto e = checkImage(display, file); !e.empty()) return e;
            if (!display.fontOpens(config::kInterfaceFont))
                return problem(std::string("fonts/") + config::kInterfaceFont, "cannot be opened as a font");
            return {};
    }
}

std::string checkRequiredAssets(plat::Engine& engine) {
    for (int part = 0; part < kRequiredAssetParts; ++part)
        if (std::string e = checkRequiredAssetsPart(engine, part); !e.empty()) return e;
    return {};
}
