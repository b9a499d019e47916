// Draws the web app's home-screen icons from the game's own art: a square of
// the wooden background with one peg in its hole, the peg's shadow under it.
// Usage: make_web_icons OUTDIR   (writes icon-32.png, the page's favicon,
// icon-192.png, icon-512.png and icon-maskable-512.png; the maskable one keeps
// the peg inside the safe zone)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace {

// Holds the textures for one icon. They belong to the renderer that loaded them, so each drawIcon
// call loads and destroys its own set; a null member marks an image that failed to load.
struct Art {
    SDL_Texture* background = nullptr;
    SDL_Texture* hole = nullptr;
    SDL_Texture* shadow = nullptr;
    SDL_Texture* peg = nullptr;
};

// Reports a failure and returns null instead of stopping, so one run names each image that is
// missing.
SDL_Texture* load(SDL_Renderer* r, const std::string& dir, const char* name) {
    SDL_Texture* t = IMG_LoadTexture(r, (dir + "/images/" + name).c_str());
    if (!t) std::fprintf(stderr, "cannot load %s: %s\n", name, IMG_GetError());
    return t;
}

bool drawIcon(const std::string& assets, const std::string& out, int size, double pegShare) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) return false;
    // SDL reads this hint when a texture is created, so it has to be set before the loads below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Art a{load(r, assets, "background.jpg"), load(r, assets, "hole.png"), load(r, assets, "shadow.png"),
          load(r, assets, "peg.png")};
    bool ok = a.background && a.hole && a.shadow && a.peg;
    if (ok) {
        int bw = 0, bh = 0;
        SDL_QueryTexture(a.background, nullptr, nullptr, &bw, &bh);
        const int side = bw < bh ? bw : bh;
        // The largest centred square of the background, so filling the square icon doesn't stretch
        // it.
        SDL_Rect crop{(bw - side) / 2, (bh - side) / 2, side, side};
        SDL_RenderCopy(r, a.background, &crop, nullptr);
        const int peg = static_cast<int>(size * pegShare);
        const int at = (size - peg) / 2;
        // Integer steps: size 512 at 0.62 gives peg 317, at 97, ball 253, ballAt 129. The shadow
        // then shifts by 21 and the body rises by 12; at size 32 the ball is 15, so the shadow
        // shifts by 1 and the body not at all.
        const int ball = peg * 4 / 5, ballAt = at + (peg - ball) / 2;
        SDL_Rect hole{at, at, peg, peg};
        SDL_Rect shadow{ballAt + ball / 12, ballAt + ball / 12, ball, ball};
        SDL_Rect body{ballAt, ballAt - ball / 20, ball, ball};
        // Later copies cover earlier ones, so the order is hole, shadow, peg.
        SDL_RenderCopy(r, a.hole, nullptr, &hole);
        SDL_RenderCopy(r, a.shadow, nullptr, &shadow);
        SDL_RenderCopy(r, a.peg, nullptr, &body);
        // Flushes queued drawing into the surface, which the PNG is saved from.
        SDL_RenderPresent(r);
        ok = IMG_SavePNG(surface, out.c_str()) == 0;
        if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
    }
    // Also reached after a failed load, hence the null test.
    for (SDL_Texture* t : {a.background, a.hole, a.shadow, a.peg}) {
        if (t) SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string assets = VELLORA_ASSET_DIR;
    // The chain stops at the first icon that fails, leaving later ones unwritten.
    bool ok = drawIcon(assets, outDir + "/icon-32.png", 32, 0.62) &&
              drawIcon(assets, outDir + "/icon-192.png", 192, 0.62) &&
              drawIcon(assets, outDir + "/icon-512.png", 512, 0.62) &&
              drawIcon(assets, outDir + "/icon-maskable-512.png", 512, 0.46);
    return ok ? 0 : 1;
}
