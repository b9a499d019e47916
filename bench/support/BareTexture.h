#pragma once
// For the bare SDL programs the benches compare against: an image file as
// a texture that blends, nullptr when it cannot be read.
#include <SDL.h>
#include <SDL_image.h>

inline SDL_Texture* loadBareTexture(SDL_Renderer* r, const char* file) {
    SDL_Surface* s = IMG_Load(file);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}
