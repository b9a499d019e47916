/*
 * Each frame is reduced to a list of hashes, one for each leading object that can be kept, and
 * compared with the list of the frame before to learn how many objects held still. While a saved
 * picture's own list still matches, draw copies that picture and paints what comes after it;
 * otherwise it paints the whole stage. The hashes carry no link back to their objects except
 * position, so walk and drawPart must visit and count objects in exactly the same order. A change
 * to what one of them skips or enters has to be made in the other too.
 */
#include "platform/sdl/BackdropCache.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/SdlTexture.h"

namespace plat {

namespace {

// 64-bit FNV-1a over the bytes of each value mixed in.
class Print {
public:
    template <class T>
    Print& add(const T& v) {
        // The raw bytes are hashed, so a type with padding must not come through here. Affine and
        // Color have their own overloads, which win over the template and mix in one field at a
        // time.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
        return *this;
    }
    Print& add(const Affine& m) { return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); }
    Print& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// Clamped as in GeometryPainter::drawNode: an alpha of 1.5 under a parent at 0.5 gives 0.5, not
// 0.75.
double ownAlpha(const DisplayObject& o, double parentAlpha) { return parentAlpha * std::clamp(o.alpha, 0.0, 1.0); }

// Drawn as nothing at all, as the painter sees it.
bool drawsNothing(const DisplayObject& o, double parentAlpha) { return !o.isVisible || ownAlpha(o, parentAlpha) <= 0; }

// Must agree with GeometryPainter::drawGroup: a resolution of 0.5 goes through an offscreen target
// and ends the run, while 0, 1 or more is drawn directly and can be walked into.
bool isPlainGroup(const DisplayObject& o) {
    if (o.kind() != Kind::Group) return false;
    const double r = static_cast<const Group&>(o).drawResolution;
    return !(r > 0 && r < 1);
}

// Objects whose look the fingerprint covers whole.
bool keepable(const DisplayObject& o) {
    return isPlainGroup(o) || o.kind() == Kind::Image || o.kind() == Kind::Sprite || o.kind() == Kind::Rect;
}

// Everything about o that its pixels depend on, placed by its parent's m.
std::uint64_t printOf(const DisplayObject& o, const Affine& parentM, double parentAlpha) {
    Print p;
    // The address and kind go in first, so a different object in the same place changes the print
    // even when it looks the same.
    p.add(&o).add(o.kind()).add(o.isVisible).add(ownAlpha(o, parentAlpha));
    // A hidden object's print stops here, so moving or recolouring it does not spoil the picture;
    // showing it does.
    if (drawsNothing(o, parentAlpha)) return p.value();
    p.add(parentM * o.localTransform()).add(o.fill).add(o.additive).add(o.anchorX).add(o.anchorY);
    if (o.kind() == Kind::Image || o.kind() == Kind::Sprite) {
        const auto& img = static_cast<const Image&>(o);
        p.add(img.w).add(img.h).add(img.srcX).add(img.srcY).add(img.srcW).add(img.srcH);
        // Pixels are not read: a picture is told apart by its texture's address, its serial and
        // its SDL texture, with 0 and null for an image that has none.
        p.add(img.texture.get()).add(img.texture ? img.texture->serial() : 0);
        p.add(img.texture && img.texture->sdl() ? img.texture->sdl() : nullptr);
    } else if (o.kind() == Kind::Rect) {
        const auto& r = static_cast<const Rect&>(o);
        p.add(r.w).add(r.h).add(r.strokeWidth).add(r.stroke);
    }
    return p.value();
}

}  // namespace

BackdropCache::BackdropCache(SDL_Renderer* renderer, GeometryPainter& painter) : renderer_(renderer), painter_(painter) {}

// Destroying a renderer frees its textures as well, so the cache has to go before the renderer
// does.
BackdropCache::~BackdropCache() { drop(); }

void BackdropCache::drop() {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    cachedCount_ = 0;
    stableFrames_ = 0;
}

// Pre-order, as the painter draws: false once an object cannot be kept or
// the buffer is full, which ends the run.
bool BackdropCache::walk(Group& g, const Affine& m, double alpha) {
    for (const auto& child : g.children()) {
        DisplayObject& o = *child;
        // A hidden object takes a slot whatever its kind, so a hidden text does not end the run.
        const bool nothing = drawsNothing(o, alpha);
        if (!nothing && !keepable(o)) return false;
        if (count_ == kMaxObjects) return false;
        current_[count_++] = printOf(o, m, alpha);
        // The group has its own slot ahead of its children's. A false from inside stops the outer
        // loops too, because nothing drawn after the stopping object may join the run.
        if (!nothing && isPlainGroup(o) && !walk(static_cast<Group&>(o), m * o.localTransform(), ownAlpha(o, alpha)))
            return false;
    }
    return true;
}

// The stage itself gets no slot; its state goes into frameKey_ with the target size. A hidden
// stage leaves count_ at 0, which no picture can match.
void BackdropCache::fingerprint(Group& stage, const Affine& toPixels) {
    count_ = 0;
    Print key;
    key.add(toPixels).add(width_).add(height_).add(&stage).add(stage.isVisible).add(stage.alpha);
    frameKey_ = key.add(stage.localTransform()).value();
    if (drawsNothing(stage, 1.0)) return;
    walk(stage, toPixels * stage.localTransform(), ownAlpha(stage, 1.0));
}

// With children A (a group of B and C) and D and a count of 2, the run is A and B. The first pass
// paints B and stops; the second enters A, skips B, then paints C and D.
void BackdropCache::drawPart(Group& g, const Affine& m, double alpha, int count, bool after, int& index) {
    for (const auto& child : g.children()) {
        DisplayObject& o = *child;
        if (index >= count) {
            if (!after) return;
            // The painter draws this object with its whole subtree, so index need not advance any
            // more.
            painter_.draw(o, m, alpha, width_, height_);
            continue;
        }
        ++index;  // an object of the run: drawn into the picture, not after it
        if (drawsNothing(o, alpha)) continue;
        if (isPlainGroup(o)) {
            drawPart(static_cast<Group&>(o), m * o.localTransform(), ownAlpha(o, alpha), count, after, index);
        } else if (!after) {
            painter_.draw(o, m, alpha, width_, height_);
        }
        if (!after && index >= count) return;
    }
}

bool BackdropCache::cacheMatches() const {
    // Entries of current_ past count_ are left over from earlier frames, so the length is checked
    // before the prints are compared.
    return picture_ && cachedCount_ > 0 && cachedCount_ <= count_ && cachedKey_ == frameKey_ &&
           std::equal(cached_.begin(), cached_.begin() + cachedCount_, current_.begin());
}

void BackdropCache::rebuild(Group& stage, const Affine& toPixels, int count) {
    if (!picture_) {
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        // Without a texture cachedCount_ stays 0, so the caller draws the frame whole and tries
        // again on the next settled one.
        if (!picture_) return;
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    }
    // The caller may itself be drawing into a texture, so its target is put back afterwards.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int index = 0;
    drawPart(stage, toPixels * stage.localTransform(), ownAlpha(stage, 1.0), count, false, index);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    std::copy(current_.begin(), current_.begin() + count, cached_.begin());
    cachedCount_ = count;
    cachedKey_ = frameKey_;
    ++rebuilds_;
}

void BackdropCache::draw(Group& stage, const Affine& toPixels, int width, int height) {
    if (width != width_ || height != height_) {
        drop();
        width_ = width;
        height_ = height;
    }
    fingerprint(stage, toPixels);
    // The run that held since the last frame, and for how many frames.
    const int common = static_cast<int>(
        std::mismatch(current_.begin(), current_.begin() + std::min(count_, previousCount_), previous_.begin()).first -
        current_.begin());
    // The frame that changes the length counts as 0 and the thirtieth after it reaches
    // kSettleFrames. One object moving once shortens the run and then restores it, and each change
    // restarts the count.
    stableFrames_ = common == candidate_ ? stableFrames_ + 1 : 0;
    candidate_ = common;
    std::copy(current_.begin(), current_.begin() + count_, previous_.begin());
    previousCount_ = count_;

    bool matches = cacheMatches();
    // A matching picture is replaced only by a longer run: one of 5 objects serves until, say, 8
    // have settled.
    if (stableFrames_ >= kSettleFrames && candidate_ > 0 && (!matches || candidate_ > cachedCount_)) {
        rebuild(stage, toPixels, candidate_);
        matches = cacheMatches();
    }
    used_ = matches;
    if (!matches) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        painter_.draw(stage, toPixels, 1.0, width_, height_);
        return;
    }
    // The picture is opaque and copied without blending, so it replaces the whole target and no
    // clear is needed.
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    int index = 0;
    drawPart(stage, toPixels * stage.localTransform(), ownAlpha(stage, 1.0), cachedCount_, true, index);
}

}  // namespace plat
