// SPDX-License-Identifier: GPL-3.0-or-later
// The level change: a countdown of about five seconds that fills the window, then the new
// level's row of the level table; after level 14 the end state with no hens.
#include <exception>
#include <optional>

#include "app/game_form.h"
#include "app/unit_routines.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"

namespace colors = toolkit::colors;

namespace {

constexpr int LastLevel = 14;
// From this level on the hens fly.
constexpr int FirstMovingLevel = 4;

// The countdown: the brackets close in on the level number one pair per second.
struct CountdownFrame {
    const char* prefix;
    const char* suffix;
    uint32_t waitMs;
};
constexpr CountdownFrame Countdown[] = {
    {"(((((", ")))))", 1000}, {" ((((", ")))) ", 1000}, {"  (((", ")))  ", 1000},
    {"   ((", "))   ", 1000}, {"    (", ")    ", 1000}, {"     ", "     ", 200},
};

// What changes besides the window colour and the rules.
enum class LevelExtra {
    None,
    HensNaturalSize,  // AutoSize on: each hen takes its picture's size
    HensKeepSize,     // AutoSize off
    Background2,
    StripLeft,        // the background uncovers a 5-pixel strip of window colour along one edge
    StripRight,
    StripTop,
    StripBottom,
    HalveHens,
};

// One row per level from 2 to 14. Values that a row leaves empty keep what an earlier row set.
struct LevelRow {
    uint32_t color;
    std::optional<bool> ballMode;
    std::optional<bool> bounceMode;
    std::optional<int> reviveEdges;
    std::optional<int> speedBonus;
    std::optional<uint32_t> enablePeriodMs;
    LevelExtra extra = LevelExtra::None;
};

const LevelRow LevelTable[] = {
    /* 2 */ {colors::Yellow, {}, {}, {}, {}, {}, LevelExtra::HensNaturalSize},
    /* 3 */ {colors::InfoBk, true, {}, {}, {}, {}, LevelExtra::HensKeepSize},
    /* 4 */ {colors::Aqua, false, true, {}, {}, {}, LevelExtra::Background2},
    /* 5 */ {colors::MoneyGreen, true, {}, {}, {}, {}, LevelExtra::None},
    /* 6 */ {colors::Yellow, {}, {}, 1, {}, {}, LevelExtra::StripLeft},
    /* 7 */ {colors::Yellow, {}, {}, 2, {}, {}, LevelExtra::StripRight},
    /* 8 */ {colors::Yellow, {}, {}, 3, {}, {}, LevelExtra::StripTop},
    /* 9 */ {colors::Yellow, {}, {}, 4, {}, {}, LevelExtra::StripBottom},
    /* 10 */ {colors::Lime, {}, false, {}, {}, {}, LevelExtra::None},
    /* 11 */ {colors::Aqua, {}, {}, {}, 5, {}, LevelExtra::None},
    /* 12 */ {colors::Lime, {}, {}, {}, 10, 1000, LevelExtra::None},
    /* 13 */ {colors::Aqua, {}, {}, {}, 15, {}, LevelExtra::None},
    /* 14 */ {colors::SkyBlue, {}, {}, {}, {}, {}, LevelExtra::HalveHens},
};

constexpr int StripWidth = 5;

} // namespace

void TGameForm::changeLevel()
{
    toolkit::Application& app = application();
    state.LevelChangeBusy = true;
    disableImages->execute();
    hideHens->execute();
    hideLetters->execute();
    MoveTimer->setEnabled(false);
    HenCountBar->hide();
    ZeitBar->hide();
    TimeLabel->setAlignClient(true);
    TimeLabel->show();

    const int n = ++state.Level;
    toolkit::Size screen = app.screenSize();
    app.setCursorPos({screen.width / 2, screen.height / 3});
    // The waits keep the window alive: the clock, key commands and repaints go on meanwhile.
    Delay(10);
    const std::string number = std::to_string(n);
    for (const CountdownFrame& frame : Countdown) {
        TimeLabel->setCaption(frame.prefix + number + frame.suffix);
        Delay(frame.waitMs);
    }

    TimeLabel->hide();
    HenCountBar->show();
    ZeitBar->show();
    state.HensLeft = 8;
    screen = app.screenSize();
    app.setCursorPos({screen.width / 2, screen.height / 2});
    StartExitButton->setCaption(StopCaption(n));
    if (n >= FirstMovingLevel)
        MoveTimer->setEnabled(true);

    if (n > LastLevel) {
        // All levels done: an empty playfield while the clock runs down.
        MoveTimer->setEnabled(false);
        TavroTimer->setEnabled(false);
        app.showCursor(true);
    } else {
        for (Picture* hen : hens())
            hen->assign(hen->helpContext() == 1 ? *VogelRight : *VogelLeft);
        applyLevel(n);
        for (Picture* hen : hensInShowOrder())
            hen->setHint("Huhn");
        enableImages->execute();
        showHens->execute();
        showLetters->execute();
        state.HensLeft = 8;
    }
    state.LevelChangeBusy = false;
}

void TGameForm::placeBackground()
{
    // From the window's full size, level 6 moves the picture 5 pixels right, level 7 narrows it by
    // 10, level 8 moves it 5 down and level 9 lowers it by 10: a strip of window colour along the
    // left, right, top and bottom edge in turn, the edges that revive balls in those levels.
    const int strips = state.BorderStrips;
    Background->setBounds(strips >= 1 ? StripWidth : 0, strips >= 3 ? StripWidth : 0, clientWidth() - (strips >= 2 ? 2 * StripWidth : 0),
                          clientHeight() - (strips >= 4 ? 2 * StripWidth : 0));
}

void TGameForm::applyLevel(int n)
{
    if (n < 2 || n > LastLevel)
        return;
    const LevelRow& row = LevelTable[n - 2];
    setColor(row.color);
    if (row.ballMode)
        state.BallMode = *row.ballMode;
    if (row.bounceMode)
        state.BounceMode = *row.bounceMode;
    if (row.reviveEdges)
        state.ReviveEdges = *row.reviveEdges;
    if (row.speedBonus)
        state.SpeedBonus = *row.speedBonus;
    if (row.enablePeriodMs)
        EnableTimer->setInterval(*row.enablePeriodMs);

    switch (row.extra) {
    case LevelExtra::None:
        break;
    case LevelExtra::HensNaturalSize:
    case LevelExtra::HensKeepSize:
        for (Picture* hen : hensInShowOrder())
            hen->setAutoSize(row.extra == LevelExtra::HensNaturalSize);
        break;
    case LevelExtra::Background2:
        // A damaged or unreadable file leaves the old picture; the level goes on regardless.
        try {
            loadBackground(2);
        } catch (const std::exception&) {
        }
        break;
    case LevelExtra::StripLeft:
    case LevelExtra::StripRight:
    case LevelExtra::StripTop:
    case LevelExtra::StripBottom:
        ++state.BorderStrips;
        placeBackground();
        break;
    case LevelExtra::HalveHens: {
        for (Picture* hen : hensInShowOrder())
            hen->setAutoSize(false);
        Picture* const halvingOrder[] = {Image1, Image5, Image2, Image6, Image3, Image7, Image4, Image8};
        for (Picture* hen : halvingOrder)
            hen->setWidth(hen->width() / 2 + 10);
        for (Picture* hen : halvingOrder)
            hen->setHeight(hen->height() / 2 + 10);
        break;
    }
    }
}
