// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unit_routines.h"

#include "app/game_form.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"

// Waits and message boxes run through GameForm's application, so GameForm must exist first. Delay
// handles messages as it waits, so other handlers can run inside it.
void Delay(uint32_t ms)
{
    toolkit::Application& app = GameForm->application();
    const uint32_t start = app.ticks();
    // Unsigned subtraction survives a wrap: from 0xFFFFFFF0 to 0x10 is 32 ticks.
    while (uint32_t(app.ticks() - start) < ms) {
        app.processMessages();
        // Read again, since handling messages took time: past ms, the subtraction below would
        // wrap.
        const uint32_t elapsed = app.ticks() - start;
        // Wait for the next message or the end, instead of spinning.
        if (elapsed < ms)
            app.waitForMessage(ms - elapsed);
    }
}

void ShowInfo(const std::string& caption, const std::string& text)
{
    GameForm->application().messageBox(text, caption, toolkit::box::SystemModal | toolkit::box::IconInformation | toolkit::box::Ok);
}

void ShowWarning(const std::string& caption, const std::string& text, const std::string& closingWord)
{
    GameForm->application().messageBox(text, caption, toolkit::box::SystemModal | toolkit::box::IconWarning | toolkit::box::Ok, closingWord);
}
