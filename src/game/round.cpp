// SPDX-License-Identifier: GPL-3.0-or-later
// The round: Start and Stop, the one-second clock, game over, the about box, the status
// toggles on the two bars, and the small actions that show, hide, enable and disable the hens.
#include <exception>
#include <memory>
#include <random>
#include <string>

#include "app/box_texts.h"
#include "app/game_form.h"
#include "app/unit_routines.h"
#include "base/translation.h"
#include "media/ani.h"
#include "media/sound.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"

namespace {

constexpr int RoundSeconds = 300;

// Five letters that a child mashing keys does not type in a row.
std::string closingWord()
{
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string word;
    while (word.size() < 5) {
        const char next = char(letter(pick));
        if (word.empty() || next != word.back())
            word += next;
    }
    return word;
}

} // namespace

std::string StartCaption()
{
    // TRANSLATORS: the Start button. It stays 69 pixels wide: a short word, about as long as "Start".
    return C_("button", "Start");
}

std::string StopCaption(int level)
{
    // TRANSLATORS: the Start button during the round; %s is the level, 1 to 15. As short as "Stop (15)".
    return formatText(C_("button", "Stop (%s)"), {std::to_string(level)});
}

// --- Start and Stop ---------------------------------------------------------------------------

void TGameForm::StartExitButtonClick(Element&)
{
    toolkit::Application& app = application();
    const toolkit::Size screen = app.screenSize();
    app.setCursorPos({screen.width / 2, screen.height / 2});

    if (StartExitButton->caption() != StartCaption()) {
        // Stop. After the start-up phase this never returns; within it, it does, and the hens
        // are shown and enlarged once more below.
        endGame->execute();
    } else {
        state.Level = 1;
        state.HensLeft = 8;
        StartExitButton->setCaption(StopCaption(1));
        ZeitBar->setMax(RoundSeconds);
        ZeitBar->setPosition(RoundSeconds);
        ZeitTimer->setTag(RoundSeconds);
        ZeitTimer->setEnabled(true);
        HenCountBar->show();
        ZeitBar->show();
        ZeitBar->setBarColor(toolkit::colors::Red);
        showHens->execute();
        ProcessMessageTimer->setEnabled(true);
        const std::string cursorFile = mediaFile({"#_game-cursor.ani"});
        if (!cursorFile.empty()) {
            // A file that cannot be read as a pointer leaves the entry empty: the standard arrow
            // everywhere.
            std::shared_ptr<const platform::AnimatedPointer> pointer;
            try {
                pointer = std::make_shared<const platform::AnimatedPointer>(media::loadAnimatedPointerFile(cursorFile));
            } catch (const std::exception&) {
                pointer = nullptr;
            }
            app.setProgramPointer(std::move(pointer));
        }
        // The motion timer stays off: the hens stand still in the first levels.
        TavroTimer->setEnabled(true);
    }

    const auto hens = hensInShowOrder();
    for (Picture* hen : hens)
        hen->show();
    for (Picture* hen : hens)
        hen->setEnabled(true);
    // The hens keep the size set here, not their picture's.
    for (Picture* hen : hens)
        hen->setAutoSize(false);
    // Enlarged by 1.6, truncated: 59 x 37 becomes 94 x 59. Image1's size counts for all eight.
    const int width = Image1->width() * 16 / 10;
    for (Picture* hen : hens)
        hen->setWidth(width);
    const int height = Image1->height() * 16 / 10;
    for (Picture* hen : hens)
        hen->setHeight(height);
    showLetters->execute();
}

// --- The clock --------------------------------------------------------------------------------

void TGameForm::ZeitTimerTimer(Timer&)
{
    ZeitTimer->setTag(ZeitTimer->tag() - 1);
    // TRANSLATORS: the clock's label, the seconds left; keep the blanks around the word.
    ZeitAnzeige->setCaption(formatText(_("%s sec "), {std::to_string(ZeitTimer->tag())}));
    ZeitBar->setPosition(ZeitTimer->tag());
    if (ZeitTimer->tag() <= 0)
        endGame->execute();
}

// --- Game over --------------------------------------------------------------------------------

void TGameForm::endGameExecute()
{
    disableImages->execute();
    for (Timer* timer : {ZeitTimer, MoveTimer, EnableTimer, ProcessMessageTimer, TavroTimer})
        timer->setEnabled(false);
    media::PlayWaveFile(application().platform(), mediaFile({"#_game-over.wav"}));
    // Messages go on meanwhile: a Stop key here runs game over again from the start.
    Delay(1500);
    // Within the start-up phase the game goes on without a message.
    if (StartTimer->enabled())
        return;
    if (launch.lockOut) {
        const std::string word = closingWord();
        // TRANSLATORS: under the game-over box's message when the family locked the game; %s is
        // five capital letters to type.
        const std::string text = gameOverText() + formatText(_("To close, a grown-up types %s."), {word}) + "\r\n";
        ShowWarning(gameOverCaption(), text, word);
    } else {
        ShowWarning(gameOverCaption(), gameOverText());
    }
    hideAndEnd->execute();
}

// --- The about box and the status toggles ------------------------------------------------------

void TGameForm::StartExitButtonMouseUp(Element&, MouseButton Button, int, int)
{
    if (Button != MouseButton::Right || StartTimer->enabled())
        return;
    ShowInfo(aboutCaption(), aboutText());
}

void TGameForm::HenCountBarMouseUp(Element&, MouseButton, int, int) { HenAnzeige->setVisible(!HenAnzeige->visible()); }

void TGameForm::ZeitBarMouseUp(Element&, MouseButton, int, int) { ZeitAnzeige->setVisible(!ZeitAnzeige->visible()); }

// --- The other timers -------------------------------------------------------------------------

void TGameForm::EnableTimerTimer(Timer&)
{
    // One tick per start: the balls are armed once after the latest catch.
    EnableTimer->setEnabled(false);
    enableImages->execute();
}

void TGameForm::ProcessMessageTimerTimer(Timer&)
{
    application().processMessages();
    repaintNow();
}

// --- The hen actions --------------------------------------------------------------------------

void TGameForm::showHensExecute()
{
    for (Picture* hen : hensInShowOrder())
        hen->show();
}

void TGameForm::hideHensExecute()
{
    for (Picture* hen : hensInShowOrder())
        hen->hide();
}

void TGameForm::enableImagesExecute()
{
    for (Picture* hen : hensInEnableOrder())
        hen->setEnabled(true);
}

void TGameForm::disableImagesExecute()
{
    for (Picture* hen : hensInEnableOrder())
        hen->setEnabled(false);
}
