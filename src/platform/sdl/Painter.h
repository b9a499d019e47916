#pragma once
// What draws a display subtree onto the renderer's current target. One per
// back end, chosen once when the display opens: the geometry painter for
// renderers that draw triangles on a GPU (OpenGL, OpenGL ES, WebGL), the
// software painter (soft/) for SDL's software renderer.
#include <SDL.h>

#include <memory>

#include "platform/DisplayObject.h"

namespace plat {

class SdlTextRasterizer;

class Painter {
public:
    virtual ~Painter() = default;

    // Called once before each frame is drawn.
    virtual void beginFrame() {}

    // Draws obj whose parent's coordinates map to target pixels by
    // parentToTarget. With ignoreOwnVisibility the object is drawn even when
    // hidden (its children still follow their own flags).
    virtual void draw(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, int targetWidth,
                      int targetHeight, bool ignoreOwnVisibility = false) = 0;

    // Whether loaded images keep their pixels for it (it draws some by the CPU).
    virtual bool wantsPixels() const { return false; }

    // Draw submissions since the last resetStats().
    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

protected:
    int drawCalls_ = 0;
};

// The painter for this renderer.
std::unique_ptr<Painter> makePainter(SDL_Renderer* renderer, SdlTextRasterizer& text);

}  // namespace plat
