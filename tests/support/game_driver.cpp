// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_driver.h"

#include <stdexcept>

#include "toolkit/message_box.h"

GameDriver::GameDriver(GameOptions options) : platform_(options.screen, options.startTicks)
{
    platform_.setDesktopScale(options.desktopScale);
    if (!options.programPath.empty())
        platform_.setProgramPath(options.programPath);
    else
        platform_.setProgramPath(std::string(HENNIX_TEST_DATA) + "/no-media/hennix");
    platform_.start([this, options] {
        Program program(platform_, options.launch, options.preload ? options.preload() : StartupPreload {});
        program.application().trace = [this](const std::string& line) { platform_.note(line); };
        program_ = &program;
        const int code = program.run();
        program_ = nullptr;
        return code;
    });
    // Creating the window and running FormCreate take no time.
    platform_.runFor(0);
}

GameDriver::~GameDriver() = default;

void GameDriver::runFor(uint32_t ms) { platform_.runFor(ms); }

void GameDriver::moveTo(int x, int y) { platform_.moveTo(toDevice(x, y)); }

platform::Point GameDriver::toDevice(int x, int y) const
{
    return program_ ? application().scale().toDevice(platform::Point{x, y}) : platform::Point{x, y};
}

void GameDriver::fingerDown(int x, int y, int64_t finger) { platform_.fingerDown(finger, toDevice(x, y)); }

void GameDriver::fingerMove(int x, int y, int64_t finger) { platform_.fingerMove(finger, toDevice(x, y)); }

void GameDriver::fingerUp(int x, int y, int64_t finger) { platform_.fingerUp(finger, toDevice(x, y)); }

void GameDriver::moveOnto(const toolkit::Element& element) { moveTo(element.left() + element.width() / 2, element.top() + element.height() / 2); }

void GameDriver::click(platform::MouseButton button) { platform_.click(button); }

void GameDriver::click(const toolkit::Element& element, platform::MouseButton button)
{
    moveOnto(element);
    click(button);
}

void GameDriver::keyDown(uint16_t key) { platform_.keyDown(key); }

void GameDriver::closeWindow() { platform_.post({platform::Event::Type::CloseRequest}); }

void GameDriver::askToEnd() { platform_.post({platform::Event::Type::End}); }

void GameDriver::deactivate() { platform_.post({platform::Event::Type::Deactivate}); }

const toolkit::MessageDialog* GameDriver::box() const
{
    return program_ ? program_->application().activeDialog() : nullptr;
}

void GameDriver::answerBox() { keyDown(vk::Return); }

std::vector<std::string> GameDriver::log(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : platform_.log())
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}
