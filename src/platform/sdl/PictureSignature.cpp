/*
 * Walks a display tree depth first and folds what each object shows into one 64-bit running hash.
 * A visible object adds its kind, the common properties and then those of its kind, and groups
 * recurse into their children with the alpha multiplied down. SdlDisplay compares the result
 * between frames, so a property that the painter reads but fold leaves out would not cause a
 * redraw when it alone changes.
 */
#include "platform/sdl/PictureSignature.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/sdl/SdlTexture.h"

namespace plat {

namespace {

// Running hash: every value is folded in with a multiply and a rotation, so
// the order of the values counts (a child moved to the front is a change).
class Fold {
public:
    void add(std::uint64_t v) {
        h_ = std::rotl(h_ ^ v, 23) * 0x9e3779b97f4a7c15ull;
    }
    void add(double v) {
        if (v == 0) v = 0;  // -0 draws as 0
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(float v) { add(static_cast<double>(v)); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 2)); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void add(const Color& c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    // The serial stands for the texture, whose pixels are not read; no texture folds as 0.
    void add(const Texture* t) { add(t ? t->serial() : 0); }
    // std::hash only promises equal results within one run, so a signature must not be stored for
    // a later one.
    void add(std::string_view s) { add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s))); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0x243f6a8885a308d3ull;
};

void fold(Fold& f, const DisplayObject& o, double parentAlpha) {
    f.add(static_cast<int>(o.kind()));
    // Hidden, or faded out with everything under it: drawn as nothing,
    // whatever its other properties.
    const double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
    // Written as !(alpha > 0) so that a NaN alpha is skipped too. The running product only decides
    // this; what is folded below is the object's own alpha.
    if (!o.isVisible || !(alpha > 0)) {
        f.add(false);
        return;
    }
    f.add(true);
    f.add(o.x);
    f.add(o.y);
    f.add(o.xScale);
    f.add(o.yScale);
    f.add(o.rotation);
    f.add(o.alpha);
    f.add(o.anchorX);
    f.add(o.anchorY);
    f.add(o.fill);
    f.add(o.additive);
    switch (o.kind()) {
        case Kind::Container: {
            const auto& c = static_cast<const Container&>(o);
            f.add(c.w);
            f.add(c.h);
            // A container is also a group, so its children are folded by the next case.
            [[fallthrough]];
        }
        case Kind::Group: {
            const auto& g = static_cast<const Group&>(o);
            f.add(g.anchorChildren);
            f.add(g.drawResolution);
            // Folding the count keeps differently nested trees apart: a group holding two children
            // differs from one holding a child that holds the other.
            f.add(g.numChildren());
            for (const auto& child : g.children()) {
                if (child) fold(f, *child, alpha);
            }
            break;
        }
        case Kind::Image:
        case Kind::Sprite: {
            const auto& img = static_cast<const Image&>(o);
            f.add(img.w);
            f.add(img.h);
            f.add(img.texture.get());
            f.add(img.srcX);
            f.add(img.srcY);
            f.add(img.srcW);
            f.add(img.srcH);
            break;
        }
        case Kind::Text: {
            const auto& t = static_cast<const Text&>(o);
            f.add(std::string_view(t.text()));
            f.add(std::string_view(t.font()));
            f.add(t.fontSize());
            f.add(static_cast<int>(t.align()));
            f.add(t.wrapWidth());
            f.add(t.haloColor());
            f.add(t.haloWidth());
            break;
        }
        case Kind::Rect: {
            const auto& r = static_cast<const Rect&>(o);
            f.add(r.w);
            f.add(r.h);
            f.add(r.strokeWidth);
            f.add(r.stroke);
            break;
        }
        case Kind::Circle: {
            const auto& c = static_cast<const Circle&>(o);
            f.add(c.radius);
            f.add(c.strokeWidth);
            f.add(c.stroke);
            break;
        }
    }
}

}  // namespace

std::uint64_t pictureSignature(const DisplayObject& root, double parentAlpha) {
    Fold f;
    fold(f, root, parentAlpha);
    return f.value();
}

}  // namespace plat
