// SPDX-License-Identifier: GPL-3.0-or-later
// The least an SDL program does to show the game's start picture: SDL_Init, a full-screen window,
// SDL_LoadBMP of the background, one scaled blit to the window surface and one update, with the
// window surface in plain memory as the game's. first_frame_bench starts it beside the game as a
// yardstick of what the display, the libraries and the machine cost before any frame.
//
//   first_frame_minimal BACKGROUND.bmp
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_frame_minimal BACKGROUND.bmp\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "first_frame_minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* picture = SDL_LoadBMP(argv[1]);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!picture || !screen) {
        std::fprintf(stderr, "first_frame_minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_BlitScaled(picture, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window);
    // Shown until the bench ends it.
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
