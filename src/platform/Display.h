#pragma once
// Making display objects, image sheets, metrics of the content area, drawing,
// capturing and saving. One Display per Engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObject.h"

namespace plat {

// Safe-area insets in device pixels (an emulated notch on desktop).
struct Insets {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// Everything measured about the content area, in content units unless said.
struct ContentMetrics {
    int pixelWidth = 0, pixelHeight = 0;         // the window or offscreen target
    double contentWidth = 480, contentHeight = 0;  // 480 x floor(480 * ph / pw)
    double actualContentWidth = 0, actualContentHeight = 0;  // the whole screen
    double viewableContentWidth = 0, viewableContentHeight = 0;
    double screenOriginX = 0, screenOriginY = 0;  // content coords of the screen's top-left
    double contentCenterX = 0, contentCenterY = 0;
    double xScale = 1, yScale = 1;                // content units per pixel
    double safeX = 0, safeY = 0, safeWidth = 0, safeHeight = 0;  // safe area
};

// One rectangle of an image sheet, in texture pixels.
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

// A texture cut into numbered frames (1-based, as the game counts them).
class ImageSheet {
public:
    std::shared_ptr<Texture> texture;
    std::vector<SheetFrame> frames;
    int frameCount() const { return static_cast<int>(frames.size()); }
    const SheetFrame* frame(int index) const {
        return index >= 1 && index <= frameCount() ? &frames[index - 1] : nullptr;
    }
};

struct TextOptions {
    std::string text;
    double x = 0, y = 0;
    double width = 0;            // wrap width; 0 = one line
    std::string font;            // font file under fonts/ (or a path); empty = default font
    double fontSize = 16;
    TextAlign align = TextAlign::Left;
};

class Display {
public:
    virtual ~Display() = default;

    // The root of everything the game draws (the scene manager's stage, the
    // touch blocker and the debug overlay are groups inside it).
    virtual Group& stage() = 0;
    // Drawn above the stage and hit-tested before it: the engine's own
    // layers (native alerts, the house ad).
    virtual Group& systemLayer() = 0;
    virtual const ContentMetrics& metrics() const = 0;

    // Factories. Every object is made inside a parent group. A missing image
    // file gives an empty Ref and a message naming the file on stderr.
    virtual Ref<Group> newGroup(Group& parent) = 0;
    virtual Ref<Container> newContainer(Group& parent, double w, double h) = 0;
    virtual Ref<Image> newImage(Group& parent, const std::string& file) = 0;  // natural size
    virtual Ref<Image> newImageRect(Group& parent, const std::string& file, double w, double h) = 0;
    virtual Ref<Image> newImage(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame) = 0;
    virtual Ref<Image> newImageRect(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame,
                                    double w, double h) = 0;
    virtual Ref<Sprite> newSprite(Group& parent, const std::shared_ptr<ImageSheet>& sheet,
                                  std::vector<SpriteSequence> sequences) = 0;
    virtual Ref<Text> newText(Group& parent, const TextOptions& options) = 0;
    virtual Ref<Rect> newRect(Group& parent, double x, double y, double w, double h) = 0;
    virtual Ref<Circle> newCircle(Group& parent, double x, double y, double radius) = 0;

    // Loads an image file cut into the given frames; nullptr when missing.
    virtual std::shared_ptr<ImageSheet> newImageSheet(const std::string& file,
                                                      std::vector<SheetFrame> frames) = 0;
    // Loads (and caches) a whole image file as a texture; nullptr when missing.
    virtual std::shared_ptr<Texture> loadTexture(const std::string& file) = 0;
    // Pixel size of a texture.
    virtual int textureWidth(const Texture& t) const = 0;
    virtual int textureHeight(const Texture& t) const = 0;

    // Draws the stage (and the engine's own layers above it) to the target.
    virtual void render() = 0;
    // Draws the frame only when the picture may differ from the one on
    // screen (anything drawn changed, or invalidate() was called); otherwise
    // the screen keeps the frame it shows. True when it drew.
    virtual bool renderIfChanged() {
        render();
        return true;
    }
    // Something outside the display tree changed what the screen must show
    // (the window uncovered, the page shown again): the next frame draws.
    virtual void invalidate() {}
    // Frames drawn since start, counted where they are drawn (every draw of
    // the screen, in a frame or for a read of an undrawn one).
    virtual std::uint64_t framesDrawn() const { return 0; }
    // A frame in which nothing needs to see the screen: a display may leave
    // it undrawn and draw when the screen is next read. Drawing is the last
    // step of a frame, so what a read then sees is what the frame shows.
    virtual void skipRender() { render(); }
    // The screen as last drawn, as a new image object filling the content area.
    virtual Ref<Image> captureScreen(Group& parent) = 0;
    // Saves an object (rendered alone, at its displayed size) or the whole
    // screen. ".png" files are PNG, anything else JPEG with the given quality.
    virtual bool save(DisplayObject& object, const std::string& path, int jpegQuality = 90) = 0;
    virtual bool saveScreen(const std::string& path, int jpegQuality = 90) = 0;
    // RGBA of one pixel of the last drawn frame (window pixels), for tests.
    virtual Color readPixel(int px, int py) = 0;
    // The whole last drawn frame as RGBA bytes, row after row (pixelWidth x
    // pixelHeight); empty when it cannot be read. For tests.
    virtual std::vector<unsigned char> readFrame() { return {}; }

    // Converts window pixels to content units.
    virtual void pixelToContent(double px, double py, double& cx, double& cy) const = 0;
    // Re-measures the content area for a new pixel size: the content size
    // stays as at start, its scale and the bars around it follow the shape.
    virtual void resize(int pixelWidth, int pixelHeight) = 0;

    // The renderer that draws the frames ("software", "opengles2", ...).
    virtual std::string rendererName() const { return "none"; }
    // Number of live display objects, for leak checks in tests.
    virtual int liveObjects() const = 0;
    // Bytes of texture memory in use (images, sheets, text rasters); a
    // display that keeps no textures has none.
    virtual double textureMemoryBytes() const { return 0; }
    // Where relative asset names are looked up.
    virtual std::string assetPath(const std::string& name) const = 0;
    // Whether the font of that name is there and opens (not a stand-in).
    virtual bool fontOpens(const std::string& name) = 0;
    // Decodes an image file without reporting it: its pixel size, or false
    // and why not. The browser build keeps a game image it decoded as the
    // texture its first use would load (it is checked at start and shown soon
    // after: one decode, not two).
    virtual bool probeImage(const std::string& file, int& width, int& height, std::string& why) = 0;
    // Loads an image into the texture cache ahead of its first use; nothing
    // when it cannot be read (its first use says so).
    virtual void warmImage(const std::string& /*file*/) {}
};

}  // namespace plat
