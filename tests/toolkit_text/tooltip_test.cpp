// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "picture_files.h"
#include "toolkit/colors.h"
#include "toolkit/text.h"
#include "toolkit/tooltip.h"

using namespace toolkit;

namespace {

TEST(TooltipTest, PaleYellowBoxWithBorderAroundTheText)
{
    const auto renderer = makeTextRenderer();
    const std::string hint = "Start / Stop  [Esc]  /   Help [F1]   /   About [RightClick] ";
    const auto picture = renderTooltip(*renderer, hint);
    toolkit_text_test::savePicture(*picture, "tooltip.png");

    const Font font = tooltipFont();
    EXPECT_EQ(font.pixelHeight, 13);
    EXPECT_GT(picture->width, renderer->textWidth(font, hint));
    EXPECT_LT(picture->width, renderer->textWidth(font, hint) + 16);
    EXPECT_GT(picture->height, renderer->lineHeight(font));
    EXPECT_LT(picture->height, renderer->lineHeight(font) + 10);

    const uint32_t border = picture->at(0, 0);
    EXPECT_LT(border & 0xFF, 160u) << "a dark border";
    for (int x = 0; x < picture->width; ++x)
        EXPECT_EQ(picture->at(x, picture->height - 1), border);
    EXPECT_EQ(picture->at(2, 2), colors::InfoBk);
    int ink = 0;
    for (uint32_t p : picture->pixels) {
        EXPECT_EQ(p >> 24, 0xFFu) << "opaque";
        ink += (p & 0xFF) < 100 ? 1 : 0;
    }
    EXPECT_GT(ink, 100) << "the text is drawn";
}

TEST(TooltipTest, OneRowPerLine)
{
    const auto renderer = makeTextRenderer();
    const int lineHeight = renderer->lineHeight(tooltipFont());
    EXPECT_EQ(renderTooltip(*renderer, "Lives\r\nTime")->height - renderTooltip(*renderer, "Lives")->height, lineHeight);
}

} // namespace
