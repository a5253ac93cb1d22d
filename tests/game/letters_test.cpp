// SPDX-License-Identifier: GPL-3.0-or-later
// The letter labels: the set cycle, the case, placement under the hens and the three toggles.
#include <gtest/gtest.h>

#include <string>

#include "support/game_driver.h"

namespace {

std::string captions(const TGameForm& form)
{
    std::string text;
    for (const Label* label : form.labels())
        text += label->caption();
    return text;
}

// "1" for each label shown, "0" for each hidden one, Label1 first.
std::string shown(const TGameForm& form)
{
    std::string text;
    for (const Label* label : form.labels())
        text += label->visible() ? '1' : '0';
    return text;
}

// The game as it stands after start-up: labels hidden, "B" and "A", nothing started.
class LettersTest : public ::testing::Test {
protected:
    TGameForm& form() { return game.form(); }
    GameState& state() { return game.state(); }

    GameDriver game;
};

TEST_F(LettersTest, ShowLettersWalksTheEightSetsAndStartsOverAfterTheEighth)
{
    const char* const sets[] = {"ACBDEFGH", "IJKLMNOP", "QRSTUVWX", "STUVWXYZ", "WDGILKBV",
                                "MZDAYFJO", "RTSHNCXQ", "EAIOUXYZ", "ACBDEFGH"};
    EXPECT_EQ(captions(form()), "BAAAAAAA");
    for (int call = 0; call < 9; ++call) {
        SCOPED_TRACE("call " + std::to_string(call + 1));
        form().showLetters->execute();
        EXPECT_EQ(captions(form()), sets[call]);
    }
}

TEST_F(LettersTest, LowerCaseBeforeTheFirstSetStillFollowsTheCycle)
{
    form().toggleLettersCase();
    EXPECT_EQ(captions(form()), "baaaaaaa");
    form().showLetters->execute();
    EXPECT_EQ(captions(form()), "acbdefgh");
    form().showLetters->execute();
    EXPECT_EQ(captions(form()), "ijklmnop");
}

TEST_F(LettersTest, TheCaseToggleRecasesTheShownLettersHiddenOnesIncluded)
{
    form().showLetters->execute();
    form().Label3->hide();
    form().toggleLettersCase();
    EXPECT_FALSE(state().UpperCaseLetters);
    EXPECT_EQ(captions(form()), "acbdefgh");
    EXPECT_EQ(shown(form()), "11011111") << "visibility stays";
    form().toggleLettersCase();
    EXPECT_EQ(captions(form()), "ACBDEFGH");
}

TEST_F(LettersTest, ShowLettersPutsEveryLabelUnderItsHenWhateverTheHensAndTheSwitch)
{
    // The hens are hidden and the player has switched the letters off: all eight still show.
    state().LettersOn = false;
    const auto hens = form().hens();
    const auto labels = form().labels();
    for (size_t k = 0; k < 8; ++k)
        hens[k]->setBounds(int(40 + 100 * k), int(30 + 50 * k), 70, 44);
    form().showLetters->execute();
    for (size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE("Label" + std::to_string(k + 1));
        EXPECT_EQ(labels[k]->bounds(), (toolkit::Rect{int(40 + 100 * k), int(30 + 50 * k) + 44, 70, 22}));
        EXPECT_TRUE(labels[k]->visible());
    }
    EXPECT_FALSE(state().LettersOn);
}

TEST_F(LettersTest, SwitchingLettersOffAndOnShowsTheLabelsOfVisibleHensOnly)
{
    form().showHens->execute();
    form().showLetters->execute();
    // Image2 was caught (hidden with its label); Image5 is a ball (visible, no hen mark).
    form().Image2->hide();
    form().Label2->hide();
    form().Image5->setHint("");

    form().toggleLetters();
    EXPECT_FALSE(state().LettersOn);
    EXPECT_EQ(shown(form()), "00000000");

    form().toggleLetters();
    EXPECT_TRUE(state().LettersOn);
    EXPECT_EQ(shown(form()), "10111111");
}

TEST_F(LettersTest, ShowLettersIfWithEveryHenHiddenChangesNothing)
{
    form().showLetters->execute();
    form().Label4->hide();
    form().showLettersIf->execute();
    EXPECT_EQ(shown(form()), "11101111");
    form().hideLetters->execute();
    form().showLettersIf->execute();
    EXPECT_EQ(shown(form()), "00000000");
}

TEST_F(LettersTest, TheTransparencyToggleReachesAllEightLabelsHiddenOnesIncluded)
{
    for (bool expected : {true, false}) {
        SCOPED_TRACE(expected ? "first toggle" : "second toggle");
        form().toggleLettersTransparent();
        EXPECT_EQ(state().LettersTransparent, expected);
        for (const Label* label : form().labels())
            EXPECT_EQ(label->transparent(), expected);
    }
}

TEST_F(LettersTest, AnOpaqueLabelFillsItsRectangleATransparentOneLetsTheSceneThrough)
{
    game.runFor(3000);
    form().showHens->execute();
    form().showLetters->execute();
    form().repaintNow();
    const toolkit::Rect r = form().Label1->bounds();
    // A corner of the label, away from its centred letter.
    EXPECT_EQ(game.pixel(r.x + 1, r.y + 1), toolkit::colors::InfoBk & 0xFFFFFFu);
    form().toggleLettersTransparent();
    form().repaintNow();
    EXPECT_NE(game.pixel(r.x + 1, r.y + 1), toolkit::colors::InfoBk & 0xFFFFFFu);
}

} // namespace
