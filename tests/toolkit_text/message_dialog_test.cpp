// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "help_texts.h"
#include "renderer_suite.h"
#include "toolkit/dialog_layout.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

using namespace toolkit;
using namespace toolkit_text_test;

namespace {

class MessageDialogTest : public RendererSuite {
protected:
    static MessageDialog helpBox(Size screen = { 1024, 768 })
    {
        return MessageDialog(text(), helpCaption(), helpText(), box::SystemModal | box::IconInformation, screen);
    }
};

TEST(SplitLinesTest, EveryKindOfBreakEndsALine)
{
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        { "", { "" } },
        { "one", { "one" } },
        { "a\r\nb", { "a", "b" } },
        { "a\nb", { "a", "b" } },
        { "a\rb", { "a", "b" } },
        { "a\r\n", { "a", "" } },
        { "\r\n\r\nx\t\t\r\n\r\n", { "", "", "x\t\t", "", "" } },
        { "a\n\rb", { "a", "", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(splitLines(c.text), c.lines);
    }
}

TEST_F(MessageDialogTest, HelpTextHasItsKnownLength)
{
    EXPECT_EQ(helpText().size(), 511u);
}

TEST_F(MessageDialogTest, HelpDescriptionsStartInOneColumn)
{
    const MessageDialog dialog = helpBox();
    const DialogLayout& layout = dialog.layout();
    std::map<int, int> descriptionX; // line -> x of the text after the tab
    for (const DialogLayout::TextRun& run : layout.runs) {
        if (run.column == 1)
            descriptionX[run.line] = run.x;
        EXPECT_LE(run.column, 1);
    }
    ASSERT_EQ(descriptionX.size(), helpLines().size());
    const int column = descriptionX.begin()->second;
    for (size_t i = 0; i < helpLines().size(); ++i) {
        SCOPED_TRACE(helpLines()[i].key);
        const int line = int(i) + 1; // the text begins with an empty line
        ASSERT_TRUE(descriptionX.count(line));
        EXPECT_EQ(descriptionX[line], column);
        // The key column ends before the descriptions begin.
        EXPECT_LT(text().textWidth(layout.font, helpLines()[i].key), column);
    }
    EXPECT_EQ(column % layout.tabWidth, 0) << "descriptions start on a tab stop";
}

TEST_F(MessageDialogTest, LinesAreCutAtTheirBreaksOnly)
{
    const MessageDialog dialog = helpBox();
    const DialogLayout& layout = dialog.layout();
    const int lineHeight = text().lineHeight(layout.font);
    for (const DialogLayout::TextRun& run : layout.runs) {
        SCOPED_TRACE(run.text);
        EXPECT_EQ(run.text.find_first_of("\r\n\t"), std::string::npos);
        EXPECT_EQ(run.y, run.line * lineHeight);
    }
    // 1 empty line, 10 keys, 1 empty line, 2 notes and the empty line after the last break.
    EXPECT_EQ(layout.textArea.height, 15 * lineHeight);
    EXPECT_EQ(layout.runs.back().text, "  (Bitmap-backgrounds are faster than jpg-backgrounds !)");
    EXPECT_EQ(layout.runs.back().line, 13);
}

TEST_F(MessageDialogTest, TrailingTabsWidenTheText)
{
    const MessageDialog withTabs(text(), gameOverCaption(), gameOverText(), box::IconWarning, { 1024, 768 });
    const MessageDialog without(text(), gameOverCaption(), "\r\n\r\n>>>   G A M E   O V E R   <<<\r\n\r\n", box::IconWarning, { 1024, 768 });
    EXPECT_GT(withTabs.layout().textArea.width, without.layout().textArea.width);
    EXPECT_EQ(withTabs.layout().textArea.width % withTabs.layout().tabWidth, 0);
}

TEST_F(MessageDialogTest, BoxIsCentredAndOnTheScreen)
{
    struct Case {
        const char* name;
        std::string caption;
        std::string text;
        unsigned flags;
    };
    const Case boxes[] = {
        { "help", helpCaption(), helpText(), box::SystemModal | box::IconInformation },
        { "game over", gameOverCaption(), gameOverText(), box::SystemModal | box::IconWarning },
        { "error", errorCaption, errorText, box::IconError },
        { "no icon, empty text", "", "", box::Ok },
        { "too wide and too high", "x", std::string(400, 'W') + std::string(200, '\n'), box::IconError },
    };
    const Size screens[] = { { 1024, 768 }, { 1920, 1080 }, { 800, 600 }, { 640, 480 }, { 300, 200 } };
    for (const Case& c : boxes) {
        for (const Size screen : screens) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            const MessageDialog dialog(text(), c.caption, c.text, c.flags, screen);
            const Rect& b = dialog.bounds();
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.right(), screen.width);
            EXPECT_LE(b.bottom(), screen.height);
            EXPECT_LE(std::abs((b.x - 0) - (screen.width - b.right())), 1) << "centred across";
            EXPECT_LE(std::abs((b.y - 0) - (screen.height - b.bottom())), 1) << "centred down";
            const Rect ok = dialog.okButton();
            EXPECT_EQ(intersect(ok, b), ok) << "the OK button lies in the box";
            EXPECT_LE(std::abs((ok.x - b.x) - (b.right() - ok.right())), 1) << "the OK button is centred";
        }
    }
}

TEST_F(MessageDialogTest, BoxFitsItsText)
{
    const MessageDialog help = helpBox({ 1920, 1080 });
    const DialogLayout& layout = help.layout();
    for (const DialogLayout::TextRun& run : layout.runs)
        EXPECT_LE(run.x + run.mask.width, layout.textArea.width) << run.text;
    EXPECT_GE(layout.textArea.x, layout.iconArea.right()) << "text beside the icon";
    EXPECT_LT(help.bounds().width, 1000);
    EXPECT_LT(help.bounds().height, 500);
    EXPECT_LE(layout.textArea.bottom(), layout.body.bottom());
    EXPECT_GE(layout.caption.width + layout.captionAt.x, 0);
    EXPECT_LE(layout.captionAt.x + layout.caption.width, layout.titleBar.right());
}

// An error names a file and a reason nobody laid out for the box: in the error box a line wider
// than five eighths of the screen breaks at its blanks, words and file names whole, and the box
// keeps to that width.
TEST_F(MessageDialogTest, ALongErrorLineWrapsAtItsBlanks)
{
    const std::string path = "/home/family/.local/share/hennix/#_Background1.bmp";
    const std::string error = "Cannot load picture \"" + path + "\": the bitmap header is damaged (bit fields need 16 or 32 bits per pixel). "
        + "Cannot load picture \"" + path + "\": the bitmap header is damaged.";
    for (const Size screen : { Size { 1024, 768 }, Size { 2048, 1536 }, Size { 800, 600 } }) {
        SCOPED_TRACE(screen.width);
        const MessageDialog dialog(text(), errorCaption, error, box::IconError, screen);
        const DialogLayout& layout = dialog.layout();
        ASSERT_GE(layout.runs.size(), 2u);
        std::string joined;
        for (const DialogLayout::TextRun& run : layout.runs) {
            SCOPED_TRACE(run.text);
            EXPECT_EQ(run.line, int(&run - layout.runs.data()));
            EXPECT_LE(run.mask.width, screen.width * 5 / 8);
            EXPECT_NE(run.text.front(), ' ');
            EXPECT_NE(run.text.back(), ' ');
            joined += (joined.empty() ? "" : " ") + run.text;
        }
        EXPECT_EQ(joined, error) << "broken at blanks only, nothing lost";
        EXPECT_LE(layout.textArea.width, screen.width * 5 / 8);
    }
    // A single word wider than the room keeps its own line; the game's own boxes keep their lines
    // as their texts break them.
    const MessageDialog word(text(), errorCaption, "x " + std::string(120, 'W') + " y", box::IconError, { 800, 600 });
    ASSERT_EQ(word.layout().runs.size(), 3u);
    EXPECT_EQ(word.layout().runs[1].text, std::string(120, 'W'));
    EXPECT_EQ(MessageDialog(text(), errorCaption, error, box::IconInformation, { 800, 600 }).layout().runs.size(), 1u);
}

TEST_F(MessageDialogTest, KeysThatCloseTheBox)
{
    const std::pair<uint16_t, bool> keys[] = {
        { platform::vk::Return, true },
        { platform::vk::Space, true },
        { platform::vk::Escape, true },
        { platform::vk::F1, false },
        { platform::vk::letter('A'), false },
        { platform::vk::Pause, false },
    };
    for (const auto& [key, closes] : keys) {
        SCOPED_TRACE(key);
        MessageDialog dialog = helpBox();
        dialog.keyDown(key);
        EXPECT_EQ(dialog.closed(), closes);
    }
}

TEST_F(MessageDialogTest, PointerThatClosesTheBox)
{
    struct Step {
        enum { Move, Down, Up } kind;
        MouseButton button;
        bool onOk; // else well beside the button, still inside the box
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool closes;
    };
    const auto L = MouseButton::Left;
    const auto R = MouseButton::Right;
    const Case cases[] = {
        { "left click on OK", { { Step::Down, L, true }, { Step::Up, L, true } }, true },
        { "press on OK, wander off and come back",
            { { Step::Down, L, true }, { Step::Move, L, false }, { Step::Move, L, true }, { Step::Up, L, true } }, true },
        { "press on OK, release beside it", { { Step::Down, L, true }, { Step::Move, L, false }, { Step::Up, L, false } }, false },
        { "press beside OK, release on it", { { Step::Down, L, false }, { Step::Move, L, true }, { Step::Up, L, true } }, false },
        { "release on OK without a press", { { Step::Up, L, true } }, false },
        { "right click on OK", { { Step::Down, R, true }, { Step::Up, R, true } }, false },
        { "left press, right release on OK", { { Step::Down, L, true }, { Step::Up, R, true } }, false },
        { "moving over OK", { { Step::Move, L, true }, { Step::Move, L, false } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog dialog = helpBox();
        const Rect ok = dialog.okButton();
        const Point on { ok.x + ok.width / 2, ok.y + ok.height / 2 };
        const Point beside { dialog.bounds().x + 5, on.y };
        for (const Step& step : c.steps) {
            const Point p = step.onOk ? on : beside;
            if (step.kind == Step::Move)
                dialog.pointerMove(p);
            else if (step.kind == Step::Down)
                dialog.buttonDown(step.button, p);
            else
                dialog.buttonUp(step.button, p);
        }
        EXPECT_EQ(dialog.closed(), c.closes);
    }
}

TEST_F(MessageDialogTest, WithAClosingWordOnlyTypingItCloses)
{
    const auto keys = [](const std::string& typed) {
        std::vector<uint16_t> codes;
        for (char c : typed)
            codes.push_back(c == '\r' ? platform::vk::Return : c == ' ' ? platform::vk::Space : c == 27 ? platform::vk::Escape : platform::vk::letter(c));
        return codes;
    };
    const std::pair<std::string, bool> cases[] = {
        { "QXMRT", true },
        { "AQXMRT", true },
        { "QQXMRT", true },       // the first letter again starts the word again
        { "QXMQXMRT", true },
        { "QXMR\rT", false },     // a wrong key in between
        { "\r \x1b\r", false },
        { "QXMR", false },
        { "TRMXQ", false },
        { "ASDFGHJKLQWERTYUIOPZXCVBNM", false },
    };
    for (const auto& [typed, closes] : cases) {
        SCOPED_TRACE(typed);
        MessageDialog dialog = helpBox();
        dialog.closeOnlyByTyping("QXMRT");
        for (uint16_t key : keys(typed))
            dialog.keyDown(key);
        EXPECT_EQ(dialog.closed(), closes);
    }
    // Nor does a click on OK.
    MessageDialog dialog = helpBox();
    dialog.closeOnlyByTyping("QXMRT");
    const Rect ok = dialog.okButton();
    const Point on { ok.x + ok.width / 2, ok.y + ok.height / 2 };
    dialog.buttonDown(MouseButton::Left, on);
    dialog.buttonUp(MouseButton::Left, on);
    EXPECT_FALSE(dialog.closed());
}

TEST_F(MessageDialogTest, DrawnAreaHoldsBoxAndShadow)
{
    const MessageDialog dialog = helpBox();
    const Rect area = dialog.drawnArea();
    EXPECT_EQ(intersect(area, dialog.bounds()), dialog.bounds());
    EXPECT_GT(area.width, dialog.bounds().width);
}

} // namespace
