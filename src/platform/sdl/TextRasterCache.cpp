/*
 * Finds and stores text rasters in least-recently-used order under a byte limit. The list owns the
 * entries and the index points into it, so both must change together, along with the byte count.
 */
#include "platform/sdl/TextRasterCache.h"

#include <functional>

namespace plat {

std::size_t TextRasterCache::KeyHash::operator()(const TextRasterKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.font));
    mix(static_cast<std::size_t>(k.pixelSize));
    mix(static_cast<std::size_t>(k.wrapPixels));
    mix(static_cast<std::size_t>(k.haloPixels));
    mix(static_cast<std::size_t>(k.haloRgb));
    mix(static_cast<std::size_t>(k.align));
    return h;
}

const TextRaster* TextRasterCache::find(const TextRasterKey& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node without copying it, so the iterator held in the index stays valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
}

// A 200 x 40 text with a 204 x 44 halo counts 32000 + 35904 = 67904 bytes.
std::size_t TextRasterCache::bytesOf(const TextRaster& r) {
    auto area = [](const std::shared_ptr<Texture>& t) {
        return t ? static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4 : 0;
    };
    return area(r.texture) + area(r.halo);
}

void TextRasterCache::store(const TextRasterKey& key, TextRaster raster) {
    const std::size_t size = bytesOf(raster);
    if (size > limit_) return;
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= bytesOf(it->second->second);
        order_.erase(it->second);
        index_.erase(it);
    }
    order_.emplace_front(key, std::move(raster));
    index_.emplace(key, order_.begin());
    bytes_ += size;
    // The new entry is at the front and fits the limit alone, so it is never evicted here. The
    // index entry goes first because its key is read from the list node.
    while (bytes_ > limit_) {
        bytes_ -= bytesOf(order_.back().second);
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

void TextRasterCache::clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
}

}  // namespace plat
