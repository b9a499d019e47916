#pragma once
// Draws a display subtree as textured triangles with SDL_RenderGeometry: the
// full affine transform of every object, a vertex colour carrying tint and
// alpha, additive or alpha blending, and containers clipping what they hold.
// The vertex and index buffers are reused, so a steady frame allocates nothing.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/sdl/AdditiveLayer.h"
#include "platform/sdl/ReducedLayer.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace plat {

class SliceCache;
class TexturePixels;

class GeometryPainter {
public:
    GeometryPainter(SDL_Renderer* renderer, SdlTextRasterizer& text);
    ~GeometryPainter();

    // Called once before each frame is drawn.
    void beginFrame();

    // Draws obj whose parent's coordinates map to target pixels by
    // parentToTarget. With ignoreOwnVisibility the object is drawn even when
    // hidden (its children still follow their own flags).
    void draw(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, int targetWidth,
              int targetHeight, bool ignoreOwnVisibility = false);

    // Whether loaded images should keep their pixels for it.
    bool wantsPixels() const { return pixels_ != nullptr; }

    // Geometry submissions since the last resetStats().
    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

private:
    void drawNode(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, bool ignoreVisibility);
    void drawChildren(Group& g, const Affine& m, double alpha);
    // The clip rectangle, or the whole target when there is none.
    SDL_Rect drawnArea() const;
    bool reachesDrawnArea(double x0, double y0, double x1, double y1) const;
    bool outsideDrawnArea(const DisplayObject& o, const Affine& m, double pad) const;
    void drawContainer(Container& c, const Affine& m, double alpha);
    void drawReduced(Group& g, const Affine& m, double alpha);
    // Software renderer: pictures drawn by the CPU, several times faster
    // than SDL's triangles. A group of additive images only goes through one
    // layer added onto the target; a reduced group of images only is drawn
    // into the reduced layer's pixels.
    bool picturesOnly(const Group& g, bool additive) const;
    void drawAdditiveGroup(Group& g, const Affine& m, double alpha);
    bool drawPicturesInto(PixelView dst, const SDL_Rect& clip, Group& g, const Affine& m, double alpha,
                          AdditiveLayer* layer);
    void drawTexturedQuad(const DisplayObject& o, const Texture* tex, int sx, int sy, int sw, int sh,
                          const Affine& m, double alpha);
    void drawHalo(const Text& t, const Affine& m, double alpha);
    // fresh: an image or a text's face drawn for the first time. Outlines
    // wait like any new size: they read thinner as exact copies than as
    // triangles.
    // Returns false when the quad lies wholly out of sight.
    bool drawQuad(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh);
    void drawRect(const Rect& r, const Affine& m, double alpha);
    void drawCircle(const Circle& c, const Affine& m, double alpha);
    void vertex(const Affine& m, double lx, double ly, SDL_Color col, float u = 0, float v = 0);
    void vertexBounds(float& x0, float& y0, float& x1, float& y1) const;
    void flush(SDL_Texture* texture, bool additive);
    void aroundCentre();
    SDL_Texture* useSlice(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh);
    // Cuts the triangles down to the area into clipped_, so SDL never gets
    // geometry reaching off the target (its software renderer crashes on
    // large rotated or mirrored textured triangles that do).
    bool isUprightQuad(bool strictly) const;
    static void insetTexCoords(std::vector<SDL_Vertex>& verts, SDL_Texture* texture);
    void clipTo(const SDL_Rect& area);
    void addSplit(int i0, int i1, int i2);

    SDL_Renderer* renderer_;
    SdlTextRasterizer& text_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> clippedVerts_;
    std::vector<int> clippedIndices_;
    int targetW_ = 0, targetH_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    int drawCalls_ = 0;
    bool cutAlways_ = false;  // the next flush cuts into triangles even inside the area
    bool opaqueCopy_ = false;  // the next flush copies without blending
    std::unique_ptr<SliceCache> slices_;  // software renderer only
    std::unique_ptr<TexturePixels> pixels_;  // software renderer only
    AdditiveLayer additive_;
    ReducedLayer reduced_;
};

}  // namespace plat
