#include "platform/sdl/SdlTexture.h"

namespace plat {

namespace {
std::uint64_t serials = 0;  // textures are made on the frame thread only
}  // namespace

void TextureRegistry::releaseAll() {
    for (Texture* t : live_) t->release();
    live_.clear();
    alive_ = false;
}

double TextureRegistry::bytesInUse() const {
    double bytes = 0;
    for (const Texture* t : live_) {
        if (t->texture_) bytes += 4.0 * t->width_ * t->height_;
    }
    return bytes;
}

Texture::Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<TextureRegistry> registry)
    : texture_(texture), serial_(++serials), width_(width), height_(height), registry_(std::move(registry)) {
    if (registry_ && registry_->alive()) {
        registry_->live_.insert(this);
    } else {
        release();  // no renderer any more: nothing may use this texture
    }
}

Texture::~Texture() {
    if (registry_ && registry_->alive()) registry_->live_.erase(this);
    release();
}

void Texture::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

}  // namespace plat
