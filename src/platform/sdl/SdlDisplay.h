#pragma once
// The SDL display: a resizable window with an accelerated renderer, or (for
// tests and headless runs) an offscreen target drawn by the software renderer
// without any video subsystem, or by the renderer SDL_RENDER_DRIVER names
// under SDL's offscreen video driver. Its painter is chosen for the renderer
// once, when it opens. Every frame is drawn into a target texture, so
// the last frame can always be read back, captured and saved.
// Internal to the platform layer: it includes SDL.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ContentArea.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/SdlTexture.h"
#include "platform/sdl/SurfacePtr.h"
#include "platform/sdl/RedrawGate.h"

namespace plat {

class SdlDisplay : public Display {
public:
    SdlDisplay(const EngineOptions& options, const std::string& assetDir);
    ~SdlDisplay() override;

    Group& stage() override { return *stage_; }
    Group& systemLayer() override { return *system_; }
    const ContentMetrics& metrics() const override { return metrics_; }

    Ref<Group> newGroup(Group& parent) override;
    Ref<Container> newContainer(Group& parent, double w, double h) override;
    Ref<Image> newImage(Group& parent, const std::string& file) override;
    Ref<Image> newImageRect(Group& parent, const std::string& file, double w, double h) override;
    Ref<Image> newImage(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame) override;
    Ref<Image> newImageRect(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame, double w,
                            double h) override;
    Ref<Sprite> newSprite(Group& parent, const std::shared_ptr<ImageSheet>& sheet,
                          std::vector<SpriteSequence> sequences) override;
    Ref<Text> newText(Group& parent, const TextOptions& options) override;
    Ref<Rect> newRect(Group& parent, double x, double y, double w, double h) override;
    Ref<Circle> newCircle(Group& parent, double x, double y, double radius) override;

    std::shared_ptr<ImageSheet> newImageSheet(const std::string& file, std::vector<SheetFrame> frames) override;
    std::shared_ptr<Texture> loadTexture(const std::string& file) override;
    int textureWidth(const Texture& t) const override { return t.width(); }
    int textureHeight(const Texture& t) const override { return t.height(); }

    void render() override;
    bool renderIfChanged() override;
    void invalidate() override { gate_.invalidate(); }
    std::uint64_t framesDrawn() const override { return framesDrawn_; }
    void skipRender() override { undrawn_ = true; }
    Ref<Image> captureScreen(Group& parent) override;
    bool save(DisplayObject& object, const std::string& path, int jpegQuality = 90) override;
    bool saveScreen(const std::string& path, int jpegQuality = 90) override;
    Color readPixel(int px, int py) override;
    std::vector<unsigned char> readFrame() override;

    void pixelToContent(double px, double py, double& cx, double& cy) const override;
    void resize(int pixelWidth, int pixelHeight) override;
    // New safe-area insets in pixels (a turn, a toolbar shown); the content
    // area is measured again on the same screen.
    void setSafeInsets(const Insets& insets);

    int liveObjects() const override { return DisplayObject::liveCount(); }
    double textureMemoryBytes() const override { return registry_->bytesInUse(); }
    bool fontOpens(const std::string& name) override;
    bool probeImage(const std::string& file, int& width, int& height, std::string& why) override;
    void warmImage(const std::string& file) override { loadTexture(file); }
    std::string assetPath(const std::string& name) const override;

    // For the engine: the window (nullptr when headless) and its id (0 when headless).
    SDL_Window* window() const { return window_; }
    Uint32 windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    SDL_Renderer* renderer() const { return renderer_; }
    // SDL's name for the renderer in use ("software", "opengl", ...).
    std::string rendererName() const override;
    bool headless() const { return window_ == nullptr; }
    // How many times any text was rasterised (tests check the cache with it).
    int textRasterizations() const { return rasterizer_->rasterizations(); }
    int textRenders() const { return rasterizer_->renders(); }
    int lastDrawCalls() const { return painter_->drawCalls(); }
    // How many times the screen or a saved object was read back from the renderer.
    int readbacks() const { return readbacks_; }

private:
    struct CachedTexture {
        std::shared_ptr<Texture> texture;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
    };
    static bool stampOf(const std::string& path, CachedTexture& entry);
    void openWindow(const EngineOptions& options);
    bool softwareGl() const;
    void openHiddenWindow();
    void openOffscreen();
    void makeFrameTarget();
    template <class T>
    Ref<T> attach(Group& parent, std::shared_ptr<T> obj);
    // A texture of the surface; with keep, the texture keeps its pixels.
    std::shared_ptr<Texture> wrapSurface(SurfacePtr surface, bool keep);
    // Reads the whole of a render target as a surface of that format.
    SurfacePtr readTarget(SDL_Texture* target, int w, int h, Uint32 format);
    SurfacePtr scaleKeptPixels(DisplayObject& object, int w, int h);
    bool writeImage(SDL_Surface* surface, const std::string& path, int jpegQuality);
    void reportOnce(const std::string& message);

    std::string assetDir_;
    Insets insets_;
    ContentSize content_;  // fixed at start
    ContentMetrics metrics_;
    ContentPlacement placement_;
    bool videoStarted_ = false, ttfStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Window* hidden_ = nullptr;  // headless on a GPU-style renderer: the context's window, never shown
    SDL_Surface* offscreen_ = nullptr;  // the software renderer's own (unused) surface
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;      // every frame is drawn here
    std::shared_ptr<TextureRegistry> registry_;
    std::unique_ptr<FontCache> fonts_;
    std::shared_ptr<SdlTextRasterizer> rasterizer_;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<Group> stage_, system_;
    std::map<std::string, CachedTexture> textures_;
    std::set<std::string> reported_;
    int readbacks_ = 0;
    bool undrawn_ = false;  // the last frame was skipped: draw before the screen is read
    RedrawGate gate_;
    std::uint64_t framesDrawn_ = 0;
};

// Makes the display for the engine: a window unless options.headless.
std::unique_ptr<Display> createSdlDisplay(const EngineOptions& options, const std::string& assetDir);

}  // namespace plat
