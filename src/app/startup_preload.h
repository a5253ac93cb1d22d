// SPDX-License-Identifier: GPL-3.0-or-later
// What the program reads ahead at start-up, while the display is opened and the window made: the
// fonts the game window and the toolkit draw with, and the game window's first background. Made
// in main and handed to the Program: the application takes the fonts and the picture memory, the
// game window the background.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "media/picture_file.h"
#include "toolkit/large_blocks.h"
#include "toolkit/text.h"

struct StartupPreload {
    // What the game as launched will want first: the faces of its window and of the toolkit, and
    // its first background, from the same lookup the window uses.
    static StartupPreload forGame(const LaunchOptions& launch, const std::string& programPath);

    // Where pictures are made, the background read ahead first; the application keeps it.
    std::shared_ptr<toolkit::PictureMemory> pictureMemory = std::make_shared<toolkit::PictureMemory>();
    // The text renderer, for the application's first text.
    toolkit::FontsLoading fonts;
    // Serves the game window's first loadBackground if that is this file (by the path the window
    // finds); either way that first load uses it up, so no later change of background gets its
    // picture or its error.
    media::PictureLoading firstBackground;
};

// The file the game window shows first as its background ("" when there is none), for the
// program at `programPath` (app/startup.cpp).
std::string firstBackgroundFile(const LaunchOptions& launch, const std::string& programPath);
