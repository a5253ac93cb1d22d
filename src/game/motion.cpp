// SPDX-License-Identifier: GPL-3.0-or-later
// Hen motion: every motion tick nudges the pointer, moves the visible hens one step each and
// applies the edge rules, then places every letter label under its hen.
#include "app/game_form.h"
#include "toolkit/application.h"

namespace {

// Pixels per tick of Image1 to Image8. SpeedBonus adds to every horizontal step, but to the
// vertical steps of the first four hens only.
struct HenSteps {
    int horizontal;
    int vertical;
    bool verticalBonus;
};
constexpr HenSteps StepTable[8] = {
    {7, 9, true}, {5, 10, true}, {11, 7, true}, {9, 8, true}, {6, 11, false}, {10, 7, false}, {11, 10, false}, {4, 6, false},
};

const char* const HenMark = "Huhn";

bool isBall(const Picture& sprite) { return !TGameForm::isLiveHen(sprite); }

// The ball becomes a live hen again; the hens counter on the screen catches up at the next touch.
void revive(TGameForm& form, Picture& sprite, Label& label)
{
    ++form.state.HensLeft;
    sprite.setHint(HenMark);
    label.setVisible(form.state.LettersOn);
}

// The hen picture that faces the sprite's direction of flight.
const Picture& henFacing(const TGameForm& form, const Picture& sprite)
{
    return sprite.helpContext() == -1 ? *form.VogelLeft : *form.VogelRight;
}

} // namespace

void TGameForm::MoveTimerTimer(Timer&)
{
    // A pointer at rest gets a move event too, matched against the hens' new places once this
    // tick has returned: that is how a hen flying under a still pointer is touched.
    toolkit::Application& app = application();
    const toolkit::Point pointer = app.cursorPos();
    app.setCursorPos({pointer.x, pointer.y - 1});
    app.setCursorPos(pointer);

    const auto sprites = hens();
    const auto letters = labels();
    for (size_t i = 0; i < sprites.size(); ++i) {
        const HenSteps& steps = StepTable[i];
        moveImage(*sprites[i], *letters[i], clientWidth(), clientHeight(), steps.horizontal + state.SpeedBonus,
                  steps.vertical + (steps.verticalBonus ? state.SpeedBonus : 0));
    }
    placeLetters();
}

void TGameForm::moveImage(Picture& Image, Label& Label, int AreaWidth, int AreaHeight, int StepX, int StepY)
{
    if (!Image.visible())
        return;
    Image.setBounds(Image.left() + StepX * Image.helpContext(), Image.top() + StepY * Image.tag(), Image.width(), Image.height());

    if (state.BounceMode) {
        if (Image.left() < 1) {
            Image.setHelpContext(+1);
            if (!isBall(Image)) {
                Image.assign(*VogelRight);
            } else if (state.ReviveEdges < 1) {
                Image.assign(*BallRight);
            } else {
                revive(*this, Image, Label);
                Image.assign(*VogelRight);
            }
            Image.setEnabled(true);
        }
        if (AreaWidth - Image.width() - 1 < Image.left()) {
            Image.setHelpContext(-1);
            if (!isBall(Image)) {
                Image.assign(*VogelLeft);
            } else if (state.ReviveEdges < 2) {
                Image.assign(*BallLeft);
            } else {
                revive(*this, Image, Label);
                Image.assign(*VogelLeft);
            }
            Image.setEnabled(true);
        }
    } else {
        // Wrapping: a hen that has wholly left one side comes back in on the other.
        if (Image.left() + Image.width() < 1) {
            if (Image.helpContext() == -1) {
                Image.setLeft(AreaWidth);
                if (isBall(Image) && state.ReviveEdges >= 1) {
                    Image.assign(*VogelLeft);
                    revive(*this, Image, Label);
                }
            }
            Image.setEnabled(true);
        }
        if (Image.left() > AreaWidth) {
            if (Image.helpContext() == +1) {
                Image.setLeft(1 - Image.width());
                if (isBall(Image) && state.ReviveEdges >= 2) {
                    Image.assign(*VogelRight);
                    revive(*this, Image, Label);
                }
            }
            Image.setEnabled(true);
        }
    }

    if (Image.top() < 1) {
        Image.setTag(+1);
        if (isBall(Image) && state.ReviveEdges >= 3) {
            revive(*this, Image, Label);
            Image.assign(henFacing(*this, Image));
        }
        Image.setEnabled(true);
    }
    if (AreaHeight - Image.height() - 1 < Image.top()) {
        Image.setTag(-1);
        if (isBall(Image) && state.ReviveEdges >= 4) {
            revive(*this, Image, Label);
            Image.assign(henFacing(*this, Image));
        }
        Image.setEnabled(true);
    }
}
