// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the game's default media set: the sounds, three backgrounds and the animated pointer.
// Run by the build (assets/CMakeLists.txt) with the output folder as its argument; the
// letter sounds come from a speech synthesiser there, not from here.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "media_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        constexpr int rate = 22050;
        media::writeWave(media::catchSound(rate), rate, dir / "#_hen-catch.wav");
        media::writeWave(media::explodeSound(rate), rate, dir / "#_hen-explode.wav");
        media::writeWave(media::gameOverSound(rate), rate, dir / "#_game-over.wav");
        media::writeBmp24(media::drawMeadow(1920, 1080), dir / "#_background1.bmp");
        media::writeJpeg(media::drawSunset(1920, 1080), 90, dir / "#_background2.jpg");
        media::writeBmp24(media::drawNight(1920, 1080), dir / "#_background3.bmp");
        media::writeFile(dir / "#_game-cursor.ani", media::animatedCursor());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_media: %s\n", e.what());
        return 1;
    }
    return 0;
}
