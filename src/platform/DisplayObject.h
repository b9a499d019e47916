#pragma once
// The display tree: every visible thing is a DisplayObject inside a Group.
// A parent owns its children; removing a parent removes everything under it.
// Game code holds Ref<T> handles, which turn empty when the object goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Types.h"

namespace plat {

class Group;
class Text;
class Texture;
class ImageSheet;
struct TouchEvent;
struct TapEvent;

enum class Kind { Group, Container, Image, Sprite, Text, Rect, Circle };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- transform and appearance (plain fields: set them directly) ---
    double x = 0, y = 0;          // position in the parent's coordinates
    double xScale = 1, yScale = 1;  // negative mirrors
    double rotation = 0;          // degrees, clockwise on screen (y grows down)
    double alpha = 1;             // multiplies down the tree
    bool isVisible = true;
    bool isHitTestable = false;   // true: takes touches even while invisible
    double anchorX = 0.5, anchorY = 0.5;  // 0 = left/top edge at x/y, 1 = right/bottom
    Color fill;                   // tint that multiplies (images, text) or the fill of a shape
    bool additive = false;        // additive blending instead of alpha blending
    // Set by the renderer once the object has been drawn: an image seen for
    // the first time is prepared at once, one whose size moves is not.
    mutable bool drawnBefore = false;
    std::string name;             // for debugging and traces only

    // --- input: one handler of each kind; return true when handled ---
    // Touches go to the topmost object under the finger that has onTouch (or
    // to the focused object). Taps are delivered apart from touches, and only
    // to objects with onTap: a touch-only object lets taps through.
    std::function<bool(const TouchEvent&)> onTouch;
    std::function<bool(const TapEvent&)> onTap;

    virtual Kind kind() const = 0;

    // Unscaled size in local units (groups: their children's bounds).
    virtual double width() const = 0;
    virtual double height() const = 0;

    // The object's own rectangle in its local coordinates, anchor applied.
    virtual Bounds localBounds() const;
    // Axis-aligned bounds on screen, in content units, of the whole subtree.
    Bounds contentBounds() const;
    // Local -> parent transform, and local -> content (stage) transform.
    Affine localTransform() const;
    Affine contentTransform() const;
    void localToContent(double lx, double ly, double& cx, double& cy) const;
    void contentToLocal(double cx, double cy, double& lx, double& ly) const;
    // True when the content point lies on this object's own shape.
    virtual bool hitTest(double cx, double cy) const;
    // How far, in content units, the area where a touch counts as on this
    // object reaches past its bounds on screen on each side. The drawing
    // itself never changes or moves for it.
    struct TouchMargin {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    TouchMargin touchMargin;
    // Where a touch counts as on this object: its bounds on screen and the
    // touch margin round them.
    Bounds touchBounds() const;

    Group* parent() const { return parent_; }
    // True when the object is still attached to the stage.
    bool isOnStage() const;
    void toFront();
    void toBack();
    // Detaches the object and everything under it. Transitions, timers and
    // listeners tied to them are cancelled first. References turn empty.
    void removeSelf();

    Ref<DisplayObject> ref() { return Ref<DisplayObject>(shared_from_this()); }

    // Display objects alive in the process (attached or not), for leak checks.
    static int liveCount();

protected:
    DisplayObject();

private:
    friend class Group;
    Group* parent_ = nullptr;
};

class Group : public DisplayObject {
public:
    Kind kind() const override { return Kind::Group; }
    double width() const override;
    double height() const override;
    Bounds localBounds() const override;
    // Groups have no shape of their own: a point hits a group when it hits
    // one of its visible (or hit-testable) children.
    bool hitTest(double cx, double cy) const override;

    // true: the group's anchor applies to the bounds of its children
    // (the group is positioned by its children's bounds); false: children sit
    // relative to the group's origin and the anchor is ignored.
    bool anchorChildren = false;

    // Below 1: the children are drawn into an offscreen picture at this
    // fraction of the target's resolution, which is then shown scaled up in
    // one copy. For soft, faint layers that cost much at full resolution.
    double drawResolution = 1;

    // Moves obj (possibly from another parent) to the top of this group, or
    // to the given index (0 = bottom).
    void insert(const Ref<DisplayObject>& obj);
    void insert(int index, const Ref<DisplayObject>& obj);
    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* child(int index) const;  // 0-based, nullptr out of range
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    void removeAll();
    ~Group() override;

    // Engine-internal: attach a freshly made object.
    void adopt(std::shared_ptr<DisplayObject> obj, int index = -1);
    std::shared_ptr<DisplayObject> detach(DisplayObject* obj);
    // Engine-internal: marks a top-level layer (the stage, the system layer),
    // so isOnStage() knows where the tree ends.
    void markAsRoot() { root_ = true; }
    bool isRoot() const { return root_; }

protected:
    std::vector<std::shared_ptr<DisplayObject>> children_;

private:
    bool root_ = false;
};

// A group that clips its children to a width x height rectangle around its
// anchor point.
class Container : public Group {
public:
    Kind kind() const override { return Kind::Container; }
    double width() const override { return w; }
    double height() const override { return h; }
    Bounds localBounds() const override;
    bool hitTest(double cx, double cy) const override;
    double w = 0, h = 0;
};

// A textured quad: a whole image file or one frame of an image sheet.
class Image : public DisplayObject {
public:
    Kind kind() const override { return Kind::Image; }
    double width() const override { return w; }
    double height() const override { return h; }
    double w = 0, h = 0;  // displayed size in local units
    std::shared_ptr<Texture> texture;
    // Source rectangle in texture pixels; empty = whole texture.
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
};

// One named run of frames of a sprite.
struct SpriteSequence {
    std::string name;
    int start = 1;              // first frame (1-based) when `frames` is empty
    int count = 1;              // number of frames when `frames` is empty
    std::vector<int> frames;    // explicit 1-based frame list, overrides start/count
    double time = 0;            // ms for the whole run; 0 = one frame per tick
    int loopCount = 0;          // 0 = forever
};

// An image that steps through frames of a sheet.
class Sprite : public Image {
public:
    Kind kind() const override { return Kind::Sprite; }
    // Switches to the named run at its first frame and pauses; unknown name: no change.
    void setSequence(const std::string& name);
    void setFrame(int index);                   // 1-based within the sequence; out of range: no change
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }
    const std::string& sequence() const;
    // Engine-internal: advance by dt milliseconds.
    void advance(double dtMs);

    std::shared_ptr<ImageSheet> sheet;
    std::vector<SpriteSequence> sequences;

private:
    void applyFrame();
    int seq_ = 0, frame_ = 1, loops_ = 0;
    double elapsed_ = 0;
    bool playing_ = false;
};

enum class TextAlign { Left, Center, Right };

// Turns a Text's string into its raster. The display gives one to every Text
// it makes, so a Text can measure itself as soon as its string changes.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual void rasterize(Text& text) = 0;
    // Gives the text its box without its raster where that is cheaper (the
    // raster is then made when the text is first drawn).
    virtual void measure(Text& text) { rasterize(text); }
};

// A line (or wrapped block) of text, rasterised at the window's pixel scale.
class Text : public DisplayObject {
public:
    Kind kind() const override { return Kind::Text; }
    double width() const override;
    double height() const override;
    void setText(const std::string& s);
    const std::string& text() const { return text_; }
    void setFontSize(double size);
    double fontSize() const { return size_; }
    const std::string& font() const { return font_; }
    TextAlign align() const { return align_; }
    double wrapWidth() const { return wrap_; }
    // A soft outline drawn under the glyphs, `width` units wide, so the text
    // stays legible on any background; width 0 draws none. The text's box
    // does not change: the outline spills past it. The outline takes the
    // alpha of the text's groups, not the text's own.
    void setHalo(Color color, double width);
    const Color& haloColor() const { return haloColor_; }
    double haloWidth() const { return haloWidth_; }

    // Engine-internal.
    void configure(std::string font, double size, TextAlign align, double wrapWidth);
    void markDirty() { dirty_ = true; measured_ = false; }
    bool dirty() const { return dirty_; }
    // The box without the raster: texW and texH hold, the raster is still due.
    void setMeasured(double w, double h);
    std::shared_ptr<Texture> texture;  // cached raster, rebuilt when dirty
    double texW = 0, texH = 0;         // raster size in local units
    std::shared_ptr<Texture> haloTexture;  // the outline raster, haloPad larger on every side
    double haloPad = 0;
    void setRaster(std::shared_ptr<Texture> t, double w, double h);
    void setRasterizer(std::weak_ptr<TextRasterizer> r) { rasterizer_ = std::move(r); }
    // Measures the text now when its box is out of date (width() and
    // height() call it).
    void refresh() const;

private:
    std::weak_ptr<TextRasterizer> rasterizer_;
    std::string text_, font_;
    double size_ = 16, wrap_ = 0;
    TextAlign align_ = TextAlign::Left;
    Color haloColor_{0, 0, 0, 0};
    double haloWidth_ = 0;
    bool dirty_ = true;      // the raster is out of date
    bool measured_ = false;  // texW and texH are up to date
};

class Rect : public DisplayObject {
public:
    Kind kind() const override { return Kind::Rect; }
    double width() const override { return w; }
    double height() const override { return h; }
    double w = 0, h = 0;
    double strokeWidth = 0;
    Color stroke{0, 0, 0, 1};
};

class Circle : public DisplayObject {
public:
    Kind kind() const override { return Kind::Circle; }
    double width() const override { return 2 * radius; }
    double height() const override { return 2 * radius; }
    bool hitTest(double cx, double cy) const override;
    double radius = 0;
    double strokeWidth = 0;
    Color stroke{0, 0, 0, 1};
};

// Called for every object of a subtree that is being removed, before it is
// detached, so the engine can cancel the object's transitions and drop touch
// focus. Set by the engine; nullptr means nothing to do.
using RemovalHook = void (*)(DisplayObject* removed);
void setRemovalHook(RemovalHook hook);

}  // namespace plat
