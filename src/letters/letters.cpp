// SPDX-License-Identifier: GPL-3.0-or-later
// The letter labels under the hens: where they stand, the eight letter sets in their fixed
// cycle, and the switches for showing them, their transparency and their case.
#include <array>
#include <string>
#include <string_view>

#include "app/game_form.h"
#include "base/ascii.h"

namespace {

// The letter sets in cycle order; the k-th letter goes to Label k. No variable records the
// current set: it is told by its first letter, which differs from set to set.
constexpr std::array<std::string_view, 8> LetterSets = {
    "ACBDEFGH", "IJKLMNOP", "QRSTUVWX", "STUVWXYZ", "WDGILKBV", "MZDAYFJO", "RTSHNCXQ", "EAIOUXYZ",
};

// The set after the one whose first letter Label1 shows; anything else (the "B" the labels
// start with) begins the cycle.
size_t nextSet(const std::string& label1Caption)
{
    const std::string shown = ascii::upperCased(label1Caption);
    for (size_t set = 0; set < LetterSets.size(); ++set)
        if (shown == std::string(1, LetterSets[set][0]))
            return (set + 1) % LetterSets.size();
    return 0;
}

} // namespace

void TGameForm::placeLetters()
{
    const auto hens = this->hens();
    const auto labels = this->labels();
    for (size_t k = 0; k < 8; ++k)
        labels[k]->setBounds(hens[k]->left(), hens[k]->top() + hens[k]->height(), hens[k]->width(), labels[k]->height());
}

void TGameForm::showLettersExecute()
{
    placeLetters();
    const auto labels = this->labels();
    for (Label* label : {Label1, Label3, Label5, Label7, Label2, Label4, Label6, Label8})
        label->show();

    const std::string_view set = LetterSets[nextSet(Label1->caption())];
    for (size_t k = 0; k < 8; ++k)
        labels[k]->setCaption(std::string(1, state.UpperCaseLetters ? set[k] : ascii::lower(set[k])));
}

void TGameForm::hideLettersExecute()
{
    for (Label* label : {Label1, Label3, Label5, Label7, Label2, Label4, Label6, Label8})
        label->hide();
}

void TGameForm::showLettersIfExecute()
{
    // Only the hen's visibility counts: a ball's label shows too, a caught hen's stays as it is.
    const auto hens = this->hens();
    const auto labels = this->labels();
    for (size_t k = 0; k < 8; ++k)
        if (hens[k]->visible())
            labels[k]->show();
}

void TGameForm::toggleLetters()
{
    state.LettersOn = !state.LettersOn;
    if (state.LettersOn)
        showLettersIf->execute();
    else
        hideLetters->execute();
}

void TGameForm::toggleLettersTransparent()
{
    state.LettersTransparent = !state.LettersTransparent;
    for (Label* label : {Label1, Label3, Label5, Label7, Label2, Label4, Label6, Label8})
        label->setTransparent(state.LettersTransparent);
}

void TGameForm::toggleLettersCase()
{
    // The letters shown now change case; the next set comes in the new case.
    state.UpperCaseLetters = !state.UpperCaseLetters;
    for (Label* label : {Label1, Label5, Label2, Label6, Label3, Label7, Label4, Label8})
        label->setCaption(state.UpperCaseLetters ? ascii::upperCased(label->caption()) : ascii::lowerCased(label->caption()));
}
