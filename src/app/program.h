// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry's objects: the application, titled "Hennix", and its one game window.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/startup_preload.h"
#include "platform/platform.h"

namespace toolkit {
class Application;
}
class TGameForm;

class Program {
public:
    // Initialises the application and creates the game window, which runs FormCreate; both take
    // what start-up read ahead for them.
    explicit Program(platform::Platform& platform, const LaunchOptions& options = {}, StartupPreload preload = {});
    ~Program();

    // Runs the message loop to the end of the process and gives the exit code. However the
    // process ends, the window is destroyed first, so FormDestroy gives the desktop back.
    int run();

    toolkit::Application& application() { return *application_; }
    TGameForm& form() { return *form_; }

private:
    platform::Platform& platform_;
    std::unique_ptr<toolkit::Application> application_;
    std::unique_ptr<TGameForm> form_;
};
