/*
 * Wraps SDL's error text, base path and shutdown as plain functions.
 */
#include "Platform.h"

#include <SDL.h>

namespace engine {

std::string PlatformError() {
    const char* error = SDL_GetError();
    return error ? error : "";
}

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string out = base;
    // The caller owns SDL's string, so it is freed once copied.
    SDL_free(base);
    return out;
}

void ShutdownPlatform() {
    SDL_Quit();
}

}  // namespace engine
