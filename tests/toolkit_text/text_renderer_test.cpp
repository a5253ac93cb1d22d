// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "renderer_suite.h"
#include "toolkit/text.h"
#include "toolkit/text_encoding.h"
#include "toolkit/text_fonts.h"

using namespace toolkit;

namespace {

class TextRendererTest : public RendererSuite {
protected:
    static int inkColumns(const Bitmap& mask)
    {
        int columns = 0;
        for (int x = 0; x < mask.width; ++x) {
            for (int y = 0; y < mask.height; ++y) {
                if (mask.at(x, y) >> 24) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    }
};

TEST(FontLocatorTest, WindowsFamiliesResolveToTheirLookAlikes)
{
    struct Case {
        std::string family;
        bool bold;
        std::string expectedFamily;
        std::string expectedFile;
    };
    const Case cases[] = {
        { "Arial", false, "Liberation Sans", "LiberationSans-Regular.ttf" },
        { "Arial", true, "Liberation Sans", "LiberationSans-Bold.ttf" },
        { "arial", true, "Liberation Sans", "LiberationSans-Bold.ttf" },
        { "MS Sans Serif", true, "Liberation Sans", "LiberationSans-Bold.ttf" },
        { "MS Sans Serif", false, "Liberation Sans", "LiberationSans-Regular.ttf" },
        { "DejaVu Sans", false, "DejaVu Sans", "DejaVuSans.ttf" },
        { "DejaVu Sans", true, "DejaVu Sans", "DejaVuSans-Bold.ttf" },
    };
    FontLocator fonts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family + (c.bold ? " bold" : ""));
        const FontFace& face = fonts.find(c.family, c.bold);
        EXPECT_EQ(face.family, c.expectedFamily);
        EXPECT_EQ(std::filesystem::path(face.file).filename(), c.expectedFile);
        EXPECT_EQ(face.bold, c.bold) << "a real bold face, not an emboldened regular one";
    }
}

TEST(FontLocatorTest, FamiliesAreFoundAfterTheConfigurationIsLetGo)
{
    FontLocator fonts;
    const std::string arial = fonts.find("Arial", true).file;
    fonts.release();
    EXPECT_EQ(fonts.find("Arial", true).file, arial) << "a face found before stays known";
    EXPECT_EQ(std::filesystem::path(fonts.find("DejaVu Sans", false).file).filename(), "DejaVuSans.ttf")
        << "a new family reads the configuration again";
}

TEST(FontLocatorTest, UnknownFamilyStillFindsAFace)
{
    FontLocator fonts;
    const FontFace& face = fonts.find("No Such Family Anywhere", false);
    EXPECT_TRUE(std::filesystem::exists(face.file));
}

TEST(DisplayTextTest, ConvertsAndCleansTheGamesText)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        { "plain ASCII", "Start", "Start" },
        { "UTF-8 stays", "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F" },
        { "Latin-1 becomes UTF-8", "gr\xFC\xDF", "gr\xC3\xBC\xC3\x9F" },
        { "Windows-1252 euro sign", "5 \x80", "5 \xE2\x82\xAC" },
        { "carriage return and line feed vanish", "line\r\n", "line" },
        { "a tab is a blank", "a\tb", "a b" },
        { "overlong UTF-8 is Latin-1", "\xC0\xAF", "\xC3\x80\xC2\xAF" },
        { "truncated UTF-8 is Latin-1", "ab\xC3", "ab\xC3\x83" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayText(c.in), c.out);
    }
}

TEST(DisplayTextTest, GivesOneCodePointPerCharacter)
{
    EXPECT_EQ(displayCharacters("gr\xFC\xDF"), U"gr\u00FC\u00DF") << "Latin-1";
    EXPECT_EQ(displayCharacters("\xC5\x81\xC3\xB3" "d\xC5\xBA"), U"\u0141\u00F3d\u017A") << "two-byte UTF-8";
    EXPECT_EQ(displayCharacters("5 \xE2\x82\xAC \xF0\x9F\x90\x94\t!"), U"5 \u20AC \U0001F414 !") << "three and four bytes, a tab";
}

TEST_F(TextRendererTest, MaskIsLineHighAndAsWideAsTheText)
{
    for (const Font& font : { Font { "MS Sans Serif", 13, true }, Font { "Arial", 19, true }, Font { "DejaVu Sans", 15, false },
             Font { "Arial", 200, true } }) {
        // The accented capitals reach above the ascent of some faces; the line still shows them.
        for (const std::string sample : { "A", "Start", "Stop (14)", ">>>   G A M E   O V E R   <<<", "j", " ", " ((((2)))) ",
                 "\xC3\x85ngstr\xC3\xB6m \xC5\x81\xC3\xB3" "d\xC5\xBA \xC3\x89T\xC3\x89" }) {
            SCOPED_TRACE(font.family + " " + std::to_string(font.pixelHeight) + " \"" + sample + "\"");
            const Bitmap mask = text().renderLine(font, sample);
            EXPECT_EQ(inkColumns(mask) > 0, sample.find_first_not_of(' ') != std::string::npos) << "ink where there are letters";
            EXPECT_EQ(mask.height, text().lineHeight(font));
            EXPECT_EQ(mask.width, text().textWidth(font, sample));
            EXPECT_GT(text().ascent(font), 0);
            EXPECT_LT(text().ascent(font), text().lineHeight(font));
            for (uint32_t p : mask.pixels)
                ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << "the mask is white";
        }
    }
}

TEST_F(TextRendererTest, PixelHeightIsTheEmSize)
{
    // A capital stands about 0.72 em high in these faces; the line is a little more than one em.
    for (int pixels : { 13, 19, 40, 200 }) {
        SCOPED_TRACE(pixels);
        const Font font { "Arial", pixels, true };
        EXPECT_GE(text().lineHeight(font), pixels);
        EXPECT_LE(text().lineHeight(font), pixels * 13 / 10 + 1);
        const Bitmap h = text().renderLine(font, "H");
        int top = h.height, bottom = -1;
        for (int y = 0; y < h.height; ++y)
            for (int x = 0; x < h.width; ++x)
                if ((h.at(x, y) >> 24) > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_NEAR(bottom - top + 1, pixels * 0.72, pixels * 0.08 + 1);
        EXPECT_NEAR(bottom + 1, text().ascent(font), pixels * 0.05 + 1) << "capitals stand on the baseline";
    }
}

TEST_F(TextRendererTest, WidthGrowsWithEveryCharacter)
{
    const Font fonts[] = { { "MS Sans Serif", 13, true }, { "DejaVu Sans", 15, false } };
    const std::string text_ = "Return / Space : Start / Stop  (#_Background?.bmp /.jpg) !";
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.family);
        int previous = 0;
        for (size_t n = 1; n <= text_.size(); ++n) {
            const int width = text().textWidth(font, std::string_view(text_).substr(0, n));
            EXPECT_GT(width, previous) << "after " << n << " characters";
            previous = width;
        }
    }
}

TEST_F(TextRendererTest, BoldIsWiderThanRegular)
{
    EXPECT_GT(text().textWidth({ "Arial", 19, true }, "ABCDEFGH"), text().textWidth({ "Arial", 19, false }, "ABCDEFGH"));
}

TEST_F(TextRendererTest, ControlCharactersDrawNothing)
{
    const Font font { "DejaVu Sans", 15, false };
    const Bitmap plain = text().renderLine(font, "OK");
    for (const char* withControls : { "OK\r", "\rOK", "OK\r\n", "O\x01K" }) {
        SCOPED_TRACE(::testing::PrintToString(std::string(withControls)));
        const Bitmap mask = text().renderLine(font, withControls);
        EXPECT_EQ(mask.width, plain.width);
        EXPECT_EQ(mask.pixels, plain.pixels);
    }
}

TEST_F(TextRendererTest, Latin1AndUtf8DrawTheSame)
{
    const Font font { "Arial", 19, true };
    EXPECT_EQ(text().renderLine(font, "\xC4\xD6\xDC").pixels, text().renderLine(font, "\xC3\x84\xC3\x96\xC3\x9C").pixels);
    EXPECT_GT(inkColumns(text().renderLine(font, "\xC4")), 5);
}

TEST_F(TextRendererTest, EmptyTextIsAnEmptyLine)
{
    const Font font { "Arial", 19, true };
    const Bitmap mask = text().renderLine(font, "");
    EXPECT_EQ(mask.width, 0);
    EXPECT_EQ(mask.height, text().lineHeight(font));
    EXPECT_EQ(text().textWidth(font, ""), 0);
}

} // namespace
