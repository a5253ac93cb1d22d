// SPDX-License-Identifier: GPL-3.0-or-later
// The real backend tells the desktop's close request from the process being asked to end (a
// signal, or the display's connection gone), on SDL's windowless dummy display.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

using platform::Event;

std::vector<Event::Type> eventsOf(platform::SdlBackend& backend)
{
    std::vector<Event::Type> types;
    Event event;
    while (backend.pollEvent(event))
        if (event.type == Event::Type::CloseRequest || event.type == Event::Type::End)
            types.push_back(event.type);
    return types;
}

TEST(CloseEvents, ACloseRequestIsNoSignalAndNoLostDisplay)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlBackend backend(platform::DisplayChoice{});
    backend.createWindow("close events", {});
    ASSERT_TRUE(backend.windowExists());
    eventsOf(backend);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 1;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_EQ(eventsOf(backend), std::vector{Event::Type::CloseRequest});
    // SDL would follow a closed last window with its quit event, which says nothing more here.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));

    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        EXPECT_EQ(eventsOf(backend), std::vector{Event::Type::End});
    }

    // How SDL says that the Wayland display's connection is gone.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(eventsOf(backend), std::vector{Event::Type::End});
}

} // namespace
