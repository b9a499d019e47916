#pragma once
// The painter for SDL's software renderer: the geometry walk, with what
// makes that renderer fast and keeps it safe.
// - Pictures drawn by the CPU (SoftRaster), several times faster than SDL's
//   triangles: a group of additive images goes through one layer added onto
//   the target; a group at reduced resolution made of images only is drawn
//   straight into the small picture's pixels.
// - Upright images drawn as 1:1 copies of slices made at their drawn size
//   (SliceCache), SDL's fastest blits, which also spare it the temporary
//   surfaces it allocates for scaled, tinted copies.
// - Turned images that hold still drawn as 1:1 copies of pictures sampled
//   between texels (TurnedSlices): SDL's triangles sample the nearest texel.
// - Triangles that reach past the drawn area cut to it and split into small
//   ones (SDL's triangle rasteriser overflows on large ones and crashes on
//   textured ones reaching off the target), texture coordinates kept half a
//   texel inside.
#include <SDL.h>

#include <vector>

#include "platform/sdl/GeometryPainter.h"
#include "platform/sdl/soft/AdditiveLayer.h"
#include "platform/sdl/soft/ReducedPixels.h"
#include "platform/sdl/soft/SliceCache.h"
#include "platform/sdl/soft/SoftRaster.h"
#include "platform/sdl/soft/TexturePixels.h"
#include "platform/sdl/soft/TurnedSlices.h"

namespace plat {

class SoftPainter : public GeometryPainter {
public:
    SoftPainter(SDL_Renderer* renderer, SdlTextRasterizer& text);

    void beginFrame() override;
    bool wantsPixels() const override { return true; }

protected:
    void drawGroup(Group& g, const Affine& m, double alpha) override;
    void drawReduced(Group& g, const Affine& m, double alpha) override;
    bool drawQuad(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh) override;
    void flush(SDL_Texture* texture, SDL_BlendMode mode) override { flushCut(texture, mode, false); }

private:
    // How an upright quad is drawn: the texture to draw (nullptr: nothing,
    // it covers no whole pixel), as triangles cut around its centre (never
    // as a copy), or as a copy without blending.
    struct Copy {
        SDL_Texture* texture = nullptr;
        bool cut = false;
        bool opaque = false;
    };
    Copy useSlice(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh);
    SDL_Texture* useTurned(const Texture& tex, const SDL_Rect& src, SDL_Color col);
    // flush(), cutting into triangles even inside the area when cut is set.
    void flushCut(SDL_Texture* texture, SDL_BlendMode mode, bool cut);
    // Every visible child an image (additive ones only, when asked), at least one.
    bool picturesOnly(const Group& g, bool additive) const;
    void drawAdditiveGroup(Group& g, const Affine& m, double alpha);
    bool drawPicturesInto(PixelView dst, const SDL_Rect& clip, Group& g, const Affine& m, double alpha,
                          AdditiveLayer* layer);
    // Remakes the quad in verts_ as four triangles around its centre.
    void aroundCentre();
    bool isUprightQuad(bool strictly) const;
    static void insetTexCoords(std::vector<SDL_Vertex>& verts, SDL_Texture* texture);
    // Cuts the triangles down to the area into clipped*_.
    void clipTo(const SDL_Rect& area);
    void addSplit(int i0, int i1, int i2);

    std::vector<SDL_Vertex> clippedVerts_;
    std::vector<int> clippedIndices_;
    SliceCache slices_;
    TurnedSlices turned_;
    TexturePixels pixels_;
    AdditiveLayer additive_;
    ReducedPixels reduced_;
};

}  // namespace plat
