// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/colors.h"
#include "toolkit/picture.h"
#include "toolkit_fixture.h"

using toolkit::Bitmap;
using toolkit::rgb;

namespace {
constexpr uint32_t Key = rgb(0, 0, 255);
constexpr uint32_t Ink = rgb(200, 30, 30);

// A 4 × 2 picture: the left half ink, the right half the key colour (bottom-left is ink, so
// the key is taken from a picture whose bottom-left pixel is the key colour below).
std::shared_ptr<toolkit::Graphic> picture(int w, int h, uint32_t color)
{
    return std::make_shared<toolkit::BitmapGraphic>(Bitmap(w, h, color));
}
} // namespace

struct DrawingTest : ToolkitFixture {
    toolkit::Picture& p = form.make<toolkit::Picture>("P", toolkit::Rect{100, 100, 40, 20});
    DrawingTest()
    {
        form.setColor(toolkit::colors::BtnFace);
        showWindow();
    }
    void paint()
    {
        form.invalidateAll();
        form.repaintNow();
    }
    // The bounds of the pixels that are not the window colour.
    toolkit::Rect painted()
    {
        toolkit::Rect r;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (pixel(x, y) != (toolkit::colors::BtnFace & 0xFFFFFF))
                    r = platform::unite(r, {x, y, 1, 1});
        return r;
    }
};

TEST_F(DrawingTest, PlacesThePictureByTheStretchProportionalAndCentreRules)
{
    struct Case {
        const char* name;
        bool stretch, proportional, center;
        int pw, ph;
        toolkit::Rect expected;
    } cases[] = {
        {"plain", false, false, false, 10, 8, {100, 100, 10, 8}},
        {"centred", false, false, true, 10, 8, {115, 106, 10, 8}},
        {"stretched", true, false, false, 10, 8, {100, 100, 40, 20}},
        {"proportional, height limits", true, true, false, 10, 10, {100, 100, 20, 20}},
        {"proportional and centred", true, true, true, 10, 10, {110, 100, 20, 20}},
        {"larger than the element, shrunk", false, true, false, 80, 20, {100, 100, 40, 10}},
        {"smaller keeps its size", false, true, true, 10, 8, {115, 106, 10, 8}},
        {"larger without proportional is clipped", false, false, false, 80, 30, {100, 100, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.setStretch(c.stretch);
        p.setProportional(c.proportional);
        p.setCenter(c.center);
        p.setGraphic(picture(c.pw, c.ph, Ink));
        paint();
        EXPECT_EQ(painted(), c.expected);
    }
}

TEST_F(DrawingTest, LeavesOutTheKeyColourOfTheBottomLeftPixel)
{
    Bitmap b(4, 2, Key);
    b.at(1, 0) = Ink;
    b.at(2, 0) = Ink;
    p.setStretch(true);
    p.setTransparent(true);
    p.setGraphic(std::make_shared<toolkit::BitmapGraphic>(b));
    paint();
    // Stretched ×10: ink at columns 10 to 29 of the top half only.
    EXPECT_EQ(painted(), (toolkit::Rect{110, 100, 20, 10}));
    EXPECT_EQ(pixel(115, 105), Ink & 0xFFFFFF);
    p.setTransparent(false);
    paint();
    EXPECT_EQ(pixel(101, 115), Key & 0xFFFFFF);
}

// A picture copies its pixels only when all are opaque; one clear pixel makes it blend, at its own
// size and scaled.
TEST_F(DrawingTest, APictureWithAClearPixelIsBlendedNotCopied)
{
    Bitmap b(4, 2, Ink);
    b.at(0, 0) = 0x00FFFFFFu;
    const auto graphic = std::make_shared<toolkit::BitmapGraphic>(b);
    EXPECT_FALSE(graphic->knownOpaque());
    EXPECT_TRUE(toolkit::BitmapGraphic(Bitmap(4, 2, Ink)).knownOpaque());
    for (const int scale : {1, 10}) {
        SCOPED_TRACE(scale);
        p.setStretch(scale > 1);
        p.setGraphic(graphic);
        paint();
        EXPECT_EQ(pixel(100, 100), toolkit::colors::BtnFace & 0xFFFFFF);
        EXPECT_EQ(pixel(100 + 2 * scale, 100 + scale), Ink & 0xFFFFFF);
    }
}

TEST_F(DrawingTest, ALifeIconOf32PixelsIsDrawnAt28)
{
    p.setBounds(88, 10, 28, 28);
    p.setStretch(true);
    p.setProportional(true);
    p.setCenter(true);
    p.setGraphic(picture(32, 32, Ink));
    paint();
    EXPECT_EQ(painted(), (toolkit::Rect{88, 10, 28, 28}));
}

TEST_F(DrawingTest, OnlyTheChangedAreasAreComposedAgain)
{
    p.setGraphic(picture(40, 20, Ink));
    paint();
    // Scribble outside the picture: a move of the picture must not repaint it.
    desktop.frame().pixels[5 * 800 + 5] = 0xFF123456;
    p.setLeft(300);
    form.repaintNow();
    EXPECT_EQ(pixel(5, 5), 0x123456u);
    EXPECT_EQ(pixel(110, 110), toolkit::colors::BtnFace & 0xFFFFFF);
    EXPECT_EQ(pixel(310, 110), Ink & 0xFFFFFF);
}

namespace {
// A graphic that counts the calls for its pixels, as a JPEG decodes at the first one.
class LazyGraphic final : public toolkit::Graphic {
public:
    toolkit::Size size() const override { return {4, 2}; }
    const Bitmap& pixelsFor(toolkit::Size) const override
    {
        ++asked;
        return bitmap_;
    }
    mutable int asked = 0;

private:
    Bitmap bitmap_{4, 2, Ink};
};
} // namespace

TEST_F(DrawingTest, APictureAsksForItsPixelsOnlyWhenItIsFirstDrawn)
{
    auto graphic = std::make_shared<LazyGraphic>();
    p.hide();
    p.setStretch(true);
    p.setGraphic(graphic);
    paint();
    EXPECT_EQ(graphic->asked, 0) << "decoded while hidden";
    p.show();
    EXPECT_EQ(graphic->asked, 0) << "decoded before drawing";
    paint();
    EXPECT_GE(graphic->asked, 1);
    EXPECT_EQ(pixel(110, 110), Ink & 0xFFFFFF);
}

namespace {
// A graphic whose pixels can be given back and made again, as a picture file's.
class FileLikeGraphic final : public toolkit::Graphic {
public:
    toolkit::Size size() const override { return {4, 2}; }
    const Bitmap& pixelsFor(toolkit::Size) const override
    {
        ++asked;
        if (bitmap_.empty())
            bitmap_ = Bitmap(4, 2, Ink);
        return bitmap_;
    }
    void releasePixels() const override
    {
        ++givenBack;
        bitmap_ = Bitmap();
    }
    mutable int asked = 0;
    mutable int givenBack = 0;

private:
    mutable Bitmap bitmap_{4, 2, Ink};
};
} // namespace

// On a scaled desktop a picture draws its own fitted copy, and asks the graphic for its pixels again
// only when it is fitted anew; with freesSource on, the graphic gives them back once the copy is made.
TEST(FittedPicture, GivesBackItsSourceAndAsksAgainOnlyWhenFittedAnew)
{
    for (const bool frees : {false, true}) {
        SCOPED_TRACE(frees ? "frees its source" : "keeps its source");
        platform::headless::HeadlessPlatform desktop{{1600, 1200}};
        desktop.setDesktopScale(2);
        toolkit::Application app{desktop};
        toolkit::Form form{app, "Form", {0, 0, 800, 600}};
        auto& p = form.make<toolkit::Picture>("P", toolkit::Rect{100, 100, 40, 20});
        p.setStretch(true);
        p.setFreesSource(frees);
        auto graphic = std::make_shared<FileLikeGraphic>();
        p.setGraphic(graphic);
        app.showMainWindow();
        auto paint = [&] {
            form.invalidateAll();
            form.repaintNow();
        };
        paint();
        EXPECT_EQ(desktop.pixel(240, 220) & 0xFFFFFFu, Ink & 0xFFFFFF);
        EXPECT_EQ(graphic->givenBack, frees ? 1 : 0);
        const int asked = graphic->asked;
        paint();
        paint();
        EXPECT_EQ(graphic->asked, asked) << "asked again for an unchanged copy";
        EXPECT_EQ(desktop.pixel(240, 220) & 0xFFFFFFu, Ink & 0xFFFFFF);

        p.setBounds(100, 100, 80, 40);
        paint();
        EXPECT_GT(graphic->asked, asked) << "fitted anew without its pixels";
        EXPECT_EQ(graphic->givenBack, frees ? 2 : 0);
        EXPECT_EQ(desktop.pixel(300, 260) & 0xFFFFFFu, Ink & 0xFFFFFF);
    }
}
