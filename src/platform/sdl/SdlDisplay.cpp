#include "platform/sdl/SdlDisplay.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cctype>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "config.h"
#include "platform/sdl/PictureSignature.h"
#include "platform/sdl/RendererChoice.h"

namespace plat {

// Shapes and images are drawn as plain triangles with no multisampling: the
// renderer has no antialiased path, so a build that asks for one must not
// pretend to have it.
static_assert(!config::kAntialias, "antialiased drawing is not built: the renderer draws without multisampling");

namespace {

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kMaxSaveSide = 8192;  // a runaway bounds must not ask for gigabytes

// Compares a lower-cased copy, so "SHOT.PNG" counts as PNG. The length test keeps substr from
// being given a wrapped-around start for paths shorter than four characters.
bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

std::unique_ptr<Display> createSdlDisplay(const EngineOptions& options, const std::string& assetDir) {
    return std::make_unique<SdlDisplay>(options, assetDir);
}

SdlDisplay::SdlDisplay(const EngineOptions& options, const std::string& assetDir)
    : assetDir_(!assetDir.empty() ? assetDir : !options.assetDir.empty() ? options.assetDir : "."),
      insets_(options.safeArea),
      content_(options.uprightContent ? uprightContentSizeFor(options.pixelWidth, options.pixelHeight)
                                      : contentSizeFor(options.pixelWidth, options.pixelHeight)),
      registry_(std::make_shared<TextureRegistry>()) {
    metrics_ = measureContent(options.pixelWidth, options.pixelHeight, content_, insets_);
    placement_ = placeContent(metrics_);

    if (!options.headless) {
        openWindow(options);
    } else {
        openHiddenWindow();
    }
    if (!renderer_) openOffscreen();
    makeFrameTarget();

    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    ttfStarted_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    fonts_ = std::make_unique<FontCache>(assetDir_);
    rasterizer_ = std::make_shared<SdlTextRasterizer>(renderer_, registry_, *fonts_);
    rasterizer_->setScale(placement_.scale);
    painter_ = makePainter(renderer_, *rasterizer_);

    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    stage_->markAsRoot();
    system_ = std::make_shared<Group>();
    system_->name = "systemLayer";
    system_->markAsRoot();
}

SdlDisplay::~SdlDisplay() {
    // Objects first (they hold textures), then every texture still held
    // elsewhere, then fonts, the renderer and the window.
    stage_.reset();
    system_.reset();
    textures_.clear();
    painter_.reset();
    rasterizer_.reset();
    registry_->releaseAll();
    if (frame_) SDL_DestroyTexture(frame_);
    if (fonts_) fonts_->closeAll();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (window_) SDL_DestroyWindow(window_);
    if (hidden_) SDL_DestroyWindow(hidden_);
    if (ttfStarted_) TTF_Quit();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::openWindow(const EngineOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "no video (" << SDL_GetError() << "): drawing offscreen instead\n";
        return;
    }
    videoStarted_ = true;
#ifdef __EMSCRIPTEN__
    // A page's canvas: its size on screen comes from the page's style and
    // its pixels (device pixels) from here; the page reports its resizes.
    // Made for OpenGL at once: the renderer would otherwise make the window
    // again, and the canvas's drawing buffer twice more.
    const Uint32 flags = SDL_WINDOW_OPENGL;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
#endif
    window_ = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               metrics_.pixelWidth, metrics_.pixelHeight, flags);
    if (!window_) {
        std::cerr << "cannot open a window (" << SDL_GetError() << "): drawing offscreen instead\n";
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ && softwareGl()) {
        // The window's own surface goes straight to the window system; SDL
        // would otherwise show it through the same software GL again. A
        // window system without such surfaces keeps OpenGL.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        std::cerr << "cannot make a renderer (" << SDL_GetError() << "): drawing offscreen instead\n";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// True when the window's renderer is OpenGL drawn by a software rasteriser
// and the user did not pick a driver.
bool SdlDisplay::softwareGl() const {
#ifdef __EMSCRIPTEN__
    return false;  // the browser's WebGL: whatever draws it, it is the page's best
#else
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return false;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    std::string gl;
    if (SDL_GL_GetCurrentContext()) {
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* name = get(kGlRenderer)) gl = reinterpret_cast<const char*>(name);
        }
    }
    return preferSoftwareRenderer(info.name, gl, hint ? hint : "");
#endif
}

// A headless run on SDL's offscreen video driver (EGL without a display)
// draws with the renderer SDL_RENDER_DRIVER names, so the tests run on a
// GPU-style renderer too. Without that driver, or when it gives the software
// renderer anyway, the run draws offscreen with the software renderer.
void SdlDisplay::openHiddenWindow() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver || SDL_strcasecmp(driver, "offscreen") != 0) return;
    if (renderer && SDL_strcasecmp(renderer, "software") == 0) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "no offscreen video (" << SDL_GetError() << "): drawing with the software renderer\n";
        return;
    }
    videoStarted_ = true;
    hidden_ = SDL_CreateWindow("offscreen", 0, 0, metrics_.pixelWidth, metrics_.pixelHeight, SDL_WINDOW_HIDDEN);
    if (hidden_) renderer_ = SDL_CreateRenderer(hidden_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (renderer_ && (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        if (hidden_) SDL_DestroyWindow(hidden_);
        hidden_ = nullptr;
        std::cerr << "no accelerated offscreen renderer (" << SDL_GetError()
                  << "): drawing with the software renderer\n";
    }
}

// One pixel is enough for the surface since drawing is directed at textures. No further fallback
// exists, so failure throws.
void SdlDisplay::openOffscreen() {
    // The software renderer needs a surface of its own; frames go to frame_.
    offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kFrameFormat);
    if (offscreen_) renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
    if (!renderer_) throw std::runtime_error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
}

// Replaces frame_ at the current pixel size; metrics_ must already be up to date. A new target
// texture has undefined contents, so it is cleared to black for anyone who reads it before the
// next render(). With blending off, copying it to the window overwrites what is there.
void SdlDisplay::makeFrameTarget() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, metrics_.pixelWidth,
                               metrics_.pixelHeight);
    if (!frame_) throw std::runtime_error(std::string("cannot make the frame target: ") + SDL_GetError());
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
}

// The content size stays as it was at start; only its scale and the bars
// around it follow the new shape.
void SdlDisplay::resize(int pixelWidth, int pixelHeight) {
    ContentMetrics m = measureContent(pixelWidth, pixelHeight, content_, insets_);
    bool sizeChanged = m.pixelWidth != metrics_.pixelWidth || m.pixelHeight != metrics_.pixelHeight;
    metrics_ = m;
    placement_ = placeContent(metrics_);
    rasterizer_->setScale(placement_.scale);  // texts re-rasterise at their next draw
    if (sizeChanged) makeFrameTarget();
    gate_.invalidate();
}

void SdlDisplay::setSafeInsets(const Insets& insets) {
    if (insets.top == insets_.top && insets.bottom == insets_.bottom && insets.left == insets_.left &&
        insets.right == insets_.right)
        return;
    insets_ = insets;
    resize(metrics_.pixelWidth, metrics_.pixelHeight);
}

// Inverse of the transform render() uses. With scale 2 and offsetX 10, pixel 110 becomes content
// 50. Pixels in the bars are not clamped and give coordinates outside the placed area.
void SdlDisplay::pixelToContent(double px, double py, double& cx, double& cy) const {
    cx = (px - placement_.offsetX) / placement_.scale;
    cy = (py - placement_.offsetY) / placement_.scale;
}

std::string SdlDisplay::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

bool SdlDisplay::fontOpens(const std::string& name) { return fonts_ && fonts_->opens(name); }

bool SdlDisplay::probeImage(const std::string& file, int& width, int& height, std::string& why) {
    const std::string path = assetPath(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "is missing";
        return false;
    }
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        why = std::string("cannot be read as an image (") + IMG_GetError() + ")";
        return false;
    }
    width = surface->w;
    height = surface->h;
#ifdef __EMSCRIPTEN__
    if (!std::filesystem::path(file).is_absolute() && !textures_.count(path)) {
        CachedTexture entry;
        if (stampOf(path, entry) && (entry.texture = wrapSurface(std::move(surface), painter_->wantsPixels())))
            textures_[path] = std::move(entry);
    }
#endif
    return true;
}

// An empty name gives the asset directory itself, and an absolute path passes through unchanged.
// With directory "data", "a.png" becomes "data/a.png".
std::string SdlDisplay::assetPath(const std::string& name) const {
    if (name.empty()) return assetDir_;
    if (std::filesystem::path(name).is_absolute()) return name;
    return assetDir_ + "/" + name;
}

// insert() reports true only for a message not yet in the set, so a repeated request for the same
// missing image prints one line.
void SdlDisplay::reportOnce(const std::string& message) {
    if (reported_.insert(message).second) std::cerr << message << "\n";
}

// --- textures and sheets ---

std::shared_ptr<Texture> SdlDisplay::wrapSurface(SurfacePtr surface, bool keep) {
    SDL_Texture* raw = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!raw) return nullptr;
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    auto tex = std::make_shared<Texture>(raw, surface->w, surface->h, registry_);
    tex->opaque = surface->format->Amask == 0;
    if (keep) {
        if (surface->format->format != kFrameFormat) surface.reset(SDL_ConvertSurfaceFormat(surface.get(), kFrameFormat, 0));
        tex->keepPixels(std::move(surface));
    }
    return tex;
}

// The file's time and size, which tell a cached texture whether its file
// was rewritten since; false when the file cannot be read.
bool SdlDisplay::stampOf(const std::string& path, CachedTexture& entry) {
    std::error_code ec;
    entry.modified = std::filesystem::last_write_time(path, ec);
    if (!ec) entry.size = std::filesystem::file_size(path, ec);
    return !ec;
}

std::shared_ptr<Texture> SdlDisplay::loadTexture(const std::string& file) {
    std::string path = assetPath(file);
    auto it = textures_.find(path);
    // The game's own images do not change while it runs: a screen of many
    // rows finds each in the cache without asking the disk.
    if (it != textures_.end() && !std::filesystem::path(file).is_absolute()) return it->second.texture;
    CachedTexture entry;
    if (!stampOf(path, entry)) {
        reportOnce("missing image: " + file);
        return nullptr;
    }
    // The cache is keyed by path but checked against the file's time and size,
    // so a file rewritten at run time (the end-of-game capture) is reloaded.
    if (it != textures_.end() && it->second.modified == entry.modified && it->second.size == entry.size) {
        return it->second.texture;
    }
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        std::cerr << "cannot load image " << file << ": " << IMG_GetError() << "\n";
        return nullptr;
    }
    auto tex = wrapSurface(std::move(surface), painter_->wantsPixels());
    if (!tex) {
        std::cerr << "cannot make a texture of " << file << ": " << SDL_GetError() << "\n";
        return nullptr;
    }
    entry.texture = tex;
    textures_[path] = std::move(entry);
    return tex;
}

std::shared_ptr<ImageSheet> SdlDisplay::newImageSheet(const std::string& file, std::vector<SheetFrame> frames) {
    auto tex = loadTexture(file);
    if (!tex) return nullptr;
    // Bad frames are reported but stay in the list, so the numbers of the frames after them do not
    // shift. The message counts from 1.
    for (size_t i = 0; i < frames.size(); ++i) {
        const SheetFrame& f = frames[i];
        if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0 || f.x + f.width > tex->width() ||
            f.y + f.height > tex->height()) {
            std::cerr << "image sheet " << file << ": frame " << i + 1 << " lies outside the image\n";
        }
    }
    auto sheet = std::make_shared<ImageSheet>();
    sheet->texture = std::move(tex);
    sheet->frames = std::move(frames);
    return sheet;
}

// --- factories ---

template <class T>
Ref<T> SdlDisplay::attach(Group& parent, std::shared_ptr<T> obj) {
    // The reference is taken first, since obj is empty once it has been moved into the parent.
    Ref<T> ref(obj);
    parent.adopt(std::move(obj));
    return ref;
}

Ref<Group> SdlDisplay::newGroup(Group& parent) { return attach(parent, std::make_shared<Group>()); }

// Negative sizes become 0.
Ref<Container> SdlDisplay::newContainer(Group& parent, double w, double h) {
    auto c = std::make_shared<Container>();
    c->w = std::max(0.0, w);
    c->h = std::max(0.0, h);
    return attach(parent, std::move(c));
}

Ref<Image> SdlDisplay::newImage(Group& parent, const std::string& file) {
    auto tex = loadTexture(file);
    if (!tex) return {};
    // Shown at one content unit per image pixel. newImageRect() looks the file up again, which
    // normally finds the texture cached just above.
    return newImageRect(parent, file, tex->width(), tex->height());
}

Ref<Image> SdlDisplay::newImageRect(Group& parent, const std::string& file, double w, double h) {
    auto tex = loadTexture(file);
    if (!tex) return {};
    auto img = std::make_shared<Image>();
    img->texture = std::move(tex);
    img->w = w;
    img->h = h;
    img->name = file;
    return attach(parent, std::move(img));
}

Ref<Image> SdlDisplay::newImage(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame) {
    // A missing sheet and an unknown frame number both end as a null frame; the message tells them
    // apart and the caller gets an empty reference.
    const SheetFrame* f = sheet ? sheet->frame(frame) : nullptr;
    if (!f) {
        std::cerr << (sheet ? "image sheet has no frame " + std::to_string(frame) : std::string("no image sheet"))
                  << "\n";
        return {};
    }
    return newImageRect(parent, sheet, frame, f->width, f->height);
}

Ref<Image> SdlDisplay::newImageRect(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame, double w,
                                    double h) {
    const SheetFrame* f = sheet ? sheet->frame(frame) : nullptr;
    if (!f) {
        std::cerr << (sheet ? "image sheet has no frame " + std::to_string(frame) : std::string("no image sheet"))
                  << "\n";
        return {};
    }
    auto img = std::make_shared<Image>();
    // Frames share the sheet's single texture; the source rectangle picks the part to show, while
    // w and h set the displayed size independently.
    img->texture = sheet->texture;
    img->srcX = f->x;
    img->srcY = f->y;
    img->srcW = f->width;
    img->srcH = f->height;
    img->w = w;
    img->h = h;
    return attach(parent, std::move(img));
}

Ref<Sprite> SdlDisplay::newSprite(Group& parent, const std::shared_ptr<ImageSheet>& sheet,
                                  std::vector<SpriteSequence> sequences) {
    if (!sheet || sheet->frameCount() == 0) {
        std::cerr << "sprite without an image sheet\n";
        return {};
    }
    // Guarantees at least one sequence, which the front() call further down relies on.
    if (sequences.empty()) {  // no runs given: one run through the whole sheet
        SpriteSequence all;
        all.name = "default";
        all.start = 1;
        all.count = sheet->frameCount();
        sequences.push_back(std::move(all));
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->sheet = sheet;
    sprite->texture = sheet->texture;
    sprite->sequences = std::move(sequences);
    // The sprite takes its size from the sheet's first frame, whichever frame its first sequence
    // starts on.
    const SheetFrame& first = sheet->frames.front();
    sprite->w = first.width;
    sprite->h = first.height;
    // The name is read from the sprite's own list because the parameter was moved from above.
    sprite->setSequence(sprite->sequences.front().name);
    return attach(parent, std::move(sprite));
}

Ref<Text> SdlDisplay::newText(Group& parent, const TextOptions& options) {
    auto text = std::make_shared<Text>();
    text->configure(options.font, options.fontSize, options.align, options.width);
    text->setText(options.text);
    text->x = options.x;
    text->y = options.y;
    // Rasterised when first measured or drawn, so an outline or size set
    // right after creation does not render it twice.
    text->setRasterizer(rasterizer_);
    return attach(parent, std::move(text));
}

Ref<Rect> SdlDisplay::newRect(Group& parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->w = w;
    r->h = h;
    return attach(parent, std::move(r));
}

Ref<Circle> SdlDisplay::newCircle(Group& parent, double x, double y, double radius) {
    auto c = std::make_shared<Circle>();
    c->x = x;
    c->y = y;
    // A negative radius becomes 0.
    c->radius = std::max(0.0, radius);
    return attach(parent, std::move(c));
}

// --- drawing ---

// The stage and the engine's layers above it, as one picture.
bool SdlDisplay::renderIfChanged() {
    std::uint64_t signature = pictureSignature(*stage_);
    signature ^= std::rotl(pictureSignature(*system_), 1);
    if (!gate_.due(signature)) return false;
    render();
    return true;
}

void SdlDisplay::render() {
    undrawn_ = false;
    ++framesDrawn_;
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Affine toPixels{placement_.scale, 0, 0, placement_.scale, placement_.offsetX, placement_.offsetY};
    painter_->resetStats();
    painter_->beginFrame();
    painter_->draw(*stage_, toPixels, 1.0, metrics_.pixelWidth, metrics_.pixelHeight);
    painter_->draw(*system_, toPixels, 1.0, metrics_.pixelWidth, metrics_.pixelHeight);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (window_) {
        // The frame covers the window and replaces every pixel (no blending):
        // no clear first.
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

SurfacePtr SdlDisplay::readTarget(SDL_Texture* target, int w, int h, Uint32 format) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!surface) return nullptr;
    SDL_SetRenderTarget(renderer_, target);
    ++readbacks_;
    int rc = SDL_RenderReadPixels(renderer_, nullptr, format, surface->pixels, surface->pitch);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        std::cerr << "cannot read pixels: " << SDL_GetError() << "\n";
        return nullptr;
    }
    return surface;
}

Color SdlDisplay::readPixel(int px, int py) {
    if (undrawn_) render();
    if (px < 0 || py < 0 || px >= metrics_.pixelWidth || py >= metrics_.pixelHeight) return Color{0, 0, 0, 0};
    Uint8 rgba[4] = {0, 0, 0, 0};
    SDL_Rect r{px, py, 1, 1};
    SDL_SetRenderTarget(renderer_, frame_);
    ++readbacks_;
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    return Color{rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, rgba[3] / 255.f};
}

std::vector<unsigned char> SdlDisplay::readFrame() {
    SurfacePtr surface = readTarget(frame_, metrics_.pixelWidth, metrics_.pixelHeight, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    std::vector<unsigned char> out(static_cast<size_t>(surface->w) * surface->h * 4);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * surface->w * 4,
                    static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    return out;
}

Ref<Image> SdlDisplay::captureScreen(Group& parent) {
    if (undrawn_) render();
    // Read once: the image keeps these pixels, and saving it scales them.
    SurfacePtr surface = readTarget(frame_, metrics_.pixelWidth, metrics_.pixelHeight, kFrameFormat);
    if (!surface) return {};
    auto tex = wrapSurface(std::move(surface), true);
    if (!tex) return {};
    auto img = std::make_shared<Image>();
    img->texture = std::move(tex);
    img->name = "screen capture";
    img->w = metrics_.actualContentWidth;
    img->h = metrics_.actualContentHeight;
    img->x = metrics_.screenOriginX + img->w / 2;
    img->y = metrics_.screenOriginY + img->h / 2;
    return attach(parent, std::move(img));
}

bool SdlDisplay::save(DisplayObject& object, const std::string& path, int jpegQuality) {
    // One pixel per content unit: the object's displayed size, not the
    // device's full resolution.
    Bounds b = object.contentBounds();
    int w = static_cast<int>(std::lround(b.width())), h = static_cast<int>(std::lround(b.height()));
    if (w < 1 || h < 1 || w > kMaxSaveSide || h > kMaxSaveSide) {
        std::cerr << "cannot save " << path << ": the object is " << b.width() << " x " << b.height()
                  << " units\n";
        return false;
    }
    if (SurfacePtr scaled = scaleKeptPixels(object, w, h)) return writeImage(scaled.get(), path, jpegQuality);
    SDL_Texture* target = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        std::cerr << "cannot save " << path << ": " << SDL_GetError() << "\n";
        return false;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The object keeps the transform of its parents but not their alpha, so a
    // fade running on a parent does not end up in the file.
    Affine parentToContent = object.parent() ? object.parent()->contentTransform() : Affine{};
    Affine contentToTarget{1, 0, 0, 1, -b.xMin, -b.yMin};
    painter_->resetStats();
    painter_->draw(object, contentToTarget * parentToContent, 1.0, w, h, true);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SurfacePtr surface = readTarget(target, w, h, kFrameFormat);
    SDL_DestroyTexture(target);
    return surface && writeImage(surface.get(), path, jpegQuality);
}

// An upright, untinted, opaque image of a whole picture whose pixels are
// kept (a captured screen) is saved by scaling those pixels: no drawing, no
// second read of the screen. nullptr when the object is anything else.
SurfacePtr SdlDisplay::scaleKeptPixels(DisplayObject& object, int w, int h) {
    if (object.kind() != Kind::Image) return nullptr;
    const auto& img = static_cast<const Image&>(object);
    const SDL_Surface* kept = img.texture ? img.texture->pixels() : nullptr;
    if (!kept || img.srcW > 0 || img.alpha < 1 || img.fill.r < 1 || img.fill.g < 1 || img.fill.b < 1 ||
        img.fill.a < 1) {
        return nullptr;
    }
    const Affine m = img.contentTransform();
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat));
    if (!out) return nullptr;
    if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(kept), nullptr, out.get(), nullptr) != 0) return nullptr;
    return out;
}

bool SdlDisplay::saveScreen(const std::string& path, int jpegQuality) {
    if (undrawn_) render();
    SurfacePtr surface = readTarget(frame_, metrics_.pixelWidth, metrics_.pixelHeight, kFrameFormat);
    return surface && writeImage(surface.get(), path, jpegQuality);
}

bool SdlDisplay::writeImage(SDL_Surface* surface, const std::string& path, int jpegQuality) {
    // The extension alone decides: ".png" in any case gives a PNG, and every other path, even one
    // without an extension, gives a JPEG. Quality matters only for JPEG and is held to 1..100, so
    // 0 becomes 1 and 150 becomes 100.
    int rc = endsWithPng(path) ? IMG_SavePNG(surface, path.c_str())
                               : IMG_SaveJPG(surface, path.c_str(), std::clamp(jpegQuality, 1, 100));
    if (rc != 0) {
        std::cerr << "cannot save " << path << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace plat
