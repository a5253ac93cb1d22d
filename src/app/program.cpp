// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/game_form.h"
#include "toolkit/application.h"

Program::Program(platform::Platform& platform, const LaunchOptions& options, StartupPreload preload)
    : platform_(platform)
    , application_(std::make_unique<toolkit::Application>(platform, std::move(preload.fonts), std::move(preload.pictureMemory)))
{
    application_->setTitle("Hennix");
    form_ = std::make_unique<TGameForm>(*application_, options, std::move(preload.firstBackground));
}

Program::~Program()
{
    form_.reset();
    application_.reset();
}

int Program::run()
{
    int code = 0;
    try {
        application_->run();
    } catch (const platform::ProcessExit& exit) {
        code = exit.code;
    }
    form_.reset();
    platform_.destroyWindow();
    return code;
}
