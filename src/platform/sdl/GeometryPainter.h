#pragma once
// The painter for renderers that draw triangles on a GPU: a display subtree
// as textured triangles with SDL_RenderGeometry, the full affine transform
// of every object, a vertex colour carrying tint and alpha, additive or
// alpha blending, containers clipping what they hold, and groups drawn at
// reduced resolution through a small target. The vertex and index buffers
// are reused, so a steady frame allocates nothing of ours.
// The software painter (soft/) is this walk with the CPU's share on top:
// its hooks are the protected virtual functions.
#include <SDL.h>

#include <vector>

#include "platform/DisplayObject.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/ReducedLayer.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace plat {

class GeometryPainter : public Painter {
public:
    GeometryPainter(SDL_Renderer* renderer, SdlTextRasterizer& text);

    void draw(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, int targetWidth,
              int targetHeight, bool ignoreOwnVisibility = false) override;

protected:
    // --- hooks ---
    // A group: at reduced resolution when it asks for it, else its children.
    virtual void drawGroup(Group& g, const Affine& m, double alpha);
    virtual void drawReduced(Group& g, const Affine& m, double alpha);
    // Draws the textured quad in verts_ (region src of tex, colour col).
    // fresh: an image or a text's face drawn for the first time. Returns
    // false when the quad lies wholly out of sight.
    virtual bool drawQuad(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh);
    // Sends the geometry in verts_ and indices_ with the texture (nullptr:
    // untextured) in that blend mode, unless it lies wholly out of sight,
    // and empties them.
    virtual void flush(SDL_Texture* texture, SDL_BlendMode mode);

    // --- for the hooks ---
    void drawNode(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, bool ignoreVisibility);
    void drawChildren(Group& g, const Affine& m, double alpha);
    // The clip rectangle, or the whole target when there is none.
    SDL_Rect drawnArea() const;
    bool reachesDrawnArea(double x0, double y0, double x1, double y1) const;
    bool outsideDrawnArea(const DisplayObject& o, const Affine& m, double pad) const;
    void vertex(const Affine& m, double lx, double ly, SDL_Color col, float u = 0, float v = 0);
    // The pixel rectangle around the vertices in verts_ (at least one).
    void vertexBounds(float& x0, float& y0, float& x1, float& y1) const;
    // The one SDL_RenderGeometry call: verts_ and indices_ as they are.
    void submit(SDL_Texture* texture, SDL_BlendMode mode);
    void clearGeometry();
    // Restores the renderer's clip rectangle to clip_ (or none).
    void applyClip();
    // Draws the group's children into `small` (w x h pixels), cleared first,
    // unclipped; `whileBound` runs before the full target is bound again.
    template <class WhileBound>
    void drawChildrenInto(SDL_Texture* small, int w, int h, Group& g, const Affine& toSmall, double alpha,
                          WhileBound&& whileBound);
    // Queues one white quad over the whole target, texture corner to corner.
    void queueTargetQuad(int fullW, int fullH);

    SDL_Renderer* renderer_;
    SdlTextRasterizer& text_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    int targetW_ = 0, targetH_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};

private:
    void drawContainer(Container& c, const Affine& m, double alpha);
    void drawTexturedQuad(const DisplayObject& o, const Texture* tex, int sx, int sy, int sw, int sh,
                          const Affine& m, double alpha);
    void drawHalo(const Text& t, const Affine& m, double alpha);
    void drawRect(const Rect& r, const Affine& m, double alpha);
    void drawCircle(const Circle& c, const Affine& m, double alpha);

    ReducedLayer reduced_;
};

template <class WhileBound>
void GeometryPainter::drawChildrenInto(SDL_Texture* small, int w, int h, Group& g, const Affine& toSmall,
                                       double alpha, WhileBound&& whileBound) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const int fullW = targetW_, fullH = targetH_;
    const bool savedOn = clipOn_;
    const SDL_Rect savedClip = clip_;
    SDL_SetRenderTarget(renderer_, small);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    targetW_ = w;
    targetH_ = h;
    clipOn_ = false;
    drawChildren(g, toSmall, alpha);
    whileBound();
    SDL_SetRenderTarget(renderer_, target);
    targetW_ = fullW;
    targetH_ = fullH;
    clipOn_ = savedOn;
    clip_ = savedClip;
    applyClip();
}

// The colour of a vertex: the object's tint with its alpha times alpha.
SDL_Color vertexColor(const Color& c, double alpha);
// The blend mode of an additive or an ordinary draw.
inline SDL_BlendMode blendOf(bool additive) { return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

}  // namespace plat
