// The native game: an SDL2 window, touch and mouse, Cairo drawing, SDL_mixer sound.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "native_app.h"
#include "options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = hosts::parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "escape_room: %s\n", error.c_str());
        return 2;
    }
    std::string programDir;
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    return hosts::runNativeHost(*options, programDir);
}
