/*
 * Borrows the texture's blend, tint and alpha settings for one copy, and puts them back even when
 * the copy fails.
 */
#include "platform/sdl/soft/PlainCopy.h"

namespace plat {

bool plainCopy(SDL_Renderer* renderer, SDL_Texture* from, const SDL_Rect* src, const SDL_Rect* dst,
               std::uint32_t tint, SDL_RendererFlip flip) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(from, &mode);
    SDL_GetTextureColorMod(from, &r, &g, &b);
    SDL_GetTextureAlphaMod(from, &a);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    // Red is the lowest byte: a tint of 0x0080ff gives red 255, green 128 and blue 0.
    SDL_SetTextureColorMod(from, tint & 0xff, (tint >> 8) & 0xff, (tint >> 16) & 0xff);
    SDL_SetTextureAlphaMod(from, 255);
    const bool copied = SDL_RenderCopyEx(renderer, from, src, dst, 0, nullptr, flip) == 0;
    SDL_SetTextureBlendMode(from, mode);
    SDL_SetTextureColorMod(from, r, g, b);
    SDL_SetTextureAlphaMod(from, a);
    return copied;
}

}  // namespace plat
