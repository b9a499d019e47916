#pragma once
// Copies a texture onto the current render target as its pixels are,
// unblended and at full alpha, with an optional tint and mirroring, and
// leaves the texture's own blend mode, tint and alpha as they were.
#include <SDL.h>

#include <cstdint>

namespace plat {

// tint is 0xBBGGRR; src nullptr is the whole texture, dst nullptr the whole target.
bool plainCopy(SDL_Renderer* renderer, SDL_Texture* from, const SDL_Rect* src, const SDL_Rect* dst,
               std::uint32_t tint = 0xffffff, SDL_RendererFlip flip = SDL_FLIP_NONE);

}  // namespace plat
