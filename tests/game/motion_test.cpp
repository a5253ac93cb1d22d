// SPDX-License-Identifier: GPL-3.0-or-later
// Hen motion: the step table, the edge rules of one step, and the pointer nudge of the tick.
#include <gtest/gtest.h>

#include "support/play.h"

namespace {

using namespace play;

using toolkit::Rect;

// The edge tests pass this size to moveImage directly, so the limits in the table follow from it:
// a hen 94 wide touches the right edge from Left 1186, as 1186 + 94 = 1280, and one 59 high
// touches the bottom from Top 661.
constexpr int AreaWidth = 1280;
constexpr int AreaHeight = 720;

// Same stands for the picture the sprite had before the step, so it has no template of its own and
// the test has to resolve it per row.
enum class Pic { Same, VogelRight, VogelLeft, BallRight, BallLeft };

// One row holds the state before a single call of moveImage and the state expected after it. Width
// and height are given once, in start, because a step must not change them.
struct EdgeCase {
    const char* name;
    bool bounce;
    // A threshold rather than a count of touches: in the rows a ball revives on the left from 1,
    // on the right from 2, at the top from 3 and at the bottom from 4.
    int reviveEdges;
    bool ball;
    Rect start;
    // Horizontal direction: +1 flies right, -1 flies left. It multiplies stepX and also decides
    // which picture the sprite starts with.
    int helpContext;
    // Vertical direction: +1 flies down, -1 flies up. Top 10 with tag -1 and stepY 9 gives Top 1.
    int tag;
    // Steps are given without a sign; the direction comes from helpContext and tag.
    int stepX;
    int stepY;
    // After the step:
    int left;
    // Position after the step, with a wrap already applied: a hen at -87 going left by 7 reaches
    // -94, its right side is at 0, and it is put at 1280.
    int top;
    int helpContextAfter;
    int tagAfter;
    Pic picture;
    // True in the rows where the step ends at or beyond an edge that counts, also when the hen
    // neither turns nor is moved over, as in the two wrap rows that start at -200.
    bool enabled;
    bool revived;
};

// Every sprite starts disabled, so the table also shows which steps enable it.
const EdgeCase EdgeCases[] = {
    // name                                              bounce RE ball  start                  hc  tag sx sy  left  top  hc  tag picture        enabled revived
    {"bounce: Left 1 does not bounce",                   true,  0, false, {8, 300, 94, 59},    -1, +1, 7, 0,  1,    300, -1, +1, Pic::Same,       false, false},
    {"bounce: Left 0 turns right",                       true,  0, false, {7, 300, 94, 59},    -1, +1, 7, 0,  0,    300, +1, +1, Pic::VogelRight, true,  false},
    {"bounce: Left 1185 of 1280 does not bounce",        true,  0, false, {1178, 300, 94, 59}, +1, +1, 7, 0,  1185, 300, +1, +1, Pic::Same,       false, false},
    {"bounce: Left 1186 of 1280 turns left",             true,  0, false, {1179, 300, 94, 59}, +1, +1, 7, 0,  1186, 300, -1, +1, Pic::VogelLeft,  true,  false},
    {"bounce: wider than the window ends going left",    true,  0, false, {-20, 300, 1400, 59}, +1, +1, 7, 0, -13,  300, -1, +1, Pic::VogelLeft,  true,  false},
    {"wrap: moving left at Left+Width 1 stays",          false, 0, false, {-86, 300, 94, 59},  -1, +1, 7, 0,  -93,  300, -1, +1, Pic::Same,       false, false},
    {"wrap: moving left at Left+Width 0 goes right",     false, 0, false, {-87, 300, 94, 59},  -1, +1, 7, 0,  1280, 300, -1, +1, Pic::Same,       true,  false},
    {"wrap: moving right at Left = width stays",         false, 0, false, {1273, 300, 94, 59}, +1, +1, 7, 0,  1280, 300, +1, +1, Pic::Same,       false, false},
    {"wrap: moving right at Left = width+1 goes left",   false, 0, false, {1274, 300, 94, 59}, +1, +1, 7, 0,  -93,  300, +1, +1, Pic::Same,       true,  false},
    {"wrap: moving right beyond the left edge",          false, 0, false, {-200, 300, 94, 59}, +1, +1, 7, 0,  -193, 300, +1, +1, Pic::Same,       true,  false},
    {"wrap: moving left beyond the right edge",          false, 0, false, {1400, 300, 94, 59}, -1, +1, 7, 0,  1393, 300, -1, +1, Pic::Same,       true,  false},
    {"top: Top 1 does not bounce",                       false, 0, false, {300, 10, 94, 59},   +1, -1, 0, 9,  300,  1,   +1, -1, Pic::Same,       false, false},
    {"top: Top 0 turns down",                            false, 0, false, {300, 9, 94, 59},    +1, -1, 0, 9,  300,  0,   +1, +1, Pic::Same,       true,  false},
    {"bottom: Top 660 of 720 does not bounce",           true,  0, false, {300, 651, 94, 59},  +1, +1, 0, 9,  300,  660, +1, +1, Pic::Same,       false, false},
    {"bottom: Top 661 of 720 turns up",                  true,  0, false, {300, 652, 94, 59},  +1, +1, 0, 9,  300,  661, +1, -1, Pic::Same,       true,  false},
    {"taller than the window ends going up",             false, 0, false, {300, -20, 94, 800}, +1, +1, 0, 9,  300,  -11, +1, -1, Pic::Same,       true,  false},
    {"bounce left: ball kept below ReviveEdges 1",       true,  0, true,  {7, 300, 36, 36},    -1, +1, 7, 0,  0,    300, +1, +1, Pic::BallRight,  true,  false},
    {"bounce left: ball revived at ReviveEdges 1",       true,  1, true,  {7, 300, 36, 36},    -1, +1, 7, 0,  0,    300, +1, +1, Pic::VogelRight, true,  true},
    {"bounce right: ball kept below ReviveEdges 2",      true,  1, true,  {1240, 300, 36, 36}, +1, +1, 7, 0,  1247, 300, -1, +1, Pic::BallLeft,   true,  false},
    {"bounce right: ball revived at ReviveEdges 2",      true,  2, true,  {1240, 300, 36, 36}, +1, +1, 7, 0,  1247, 300, -1, +1, Pic::VogelLeft,  true,  true},
    {"wrap left: ball revived at ReviveEdges 1",         false, 1, true,  {-29, 300, 36, 36},  -1, +1, 7, 0,  1280, 300, -1, +1, Pic::VogelLeft,  true,  true},
    {"wrap right: ball kept below ReviveEdges 2",        false, 1, true,  {1274, 300, 36, 36}, +1, +1, 7, 0,  -35,  300, +1, +1, Pic::Same,       true,  false},
    {"wrap right: ball revived at ReviveEdges 2",        false, 2, true,  {1274, 300, 36, 36}, +1, +1, 7, 0,  -35,  300, +1, +1, Pic::VogelRight, true,  true},
    {"wrap: ball not moved over is not revived",         false, 4, true,  {-200, 300, 36, 36}, +1, +1, 7, 0,  -193, 300, +1, +1, Pic::Same,       true,  false},
    {"top: ball kept below ReviveEdges 3",               false, 2, true,  {300, 9, 36, 36},    -1, -1, 0, 9,  300,  0,   -1, +1, Pic::Same,       true,  false},
    {"top: ball revived at ReviveEdges 3, facing left",  false, 3, true,  {300, 9, 36, 36},    -1, -1, 0, 9,  300,  0,   -1, +1, Pic::VogelLeft,  true,  true},
    {"bottom: ball kept below ReviveEdges 4",            false, 3, true,  {300, 680, 36, 36},  +1, +1, 0, 9,  300,  689, +1, -1, Pic::Same,       true,  false},
    {"bottom: ball revived at ReviveEdges 4, facing right", false, 4, true, {300, 680, 36, 36}, +1, +1, 0, 9, 300,  689, +1, -1, Pic::VogelRight, true,  true},
};

// The test framework builds a new fixture for each test, so every test here begins with a round
// just started and cannot inherit state from another.
struct MotionTest : ::testing::Test {
    GameDriver game;
    void SetUp() override { startRound(game); }
    TGameForm& form() { return game.form(); }

    // Maps an expected picture to the form's own template. Same yields null, so callers must
    // handle it before they use the result.
    const Picture* templateFor(Pic pic)
    {
        switch (pic) {
        case Pic::VogelRight: return form().VogelRight;
        case Pic::VogelLeft: return form().VogelLeft;
        case Pic::BallRight: return form().BallRight;
        case Pic::BallLeft: return form().BallLeft;
        case Pic::Same: break;
        }
        return nullptr;
    }
};

// All rows run on the same hen, label and game. Each pass must therefore set every input again, or
// the result of one row would leak into the next.
TEST_F(MotionTest, EdgeRulesOfOneStep)
{
    Picture& hen = *form().Image1;
    Label& label = *form().Label1;
    for (const EdgeCase& c : EdgeCases) {
        SCOPED_TRACE(c.name);
        GameState& state = game.state();
        state.BounceMode = c.bounce;
        state.ReviveEdges = c.reviveEdges;
        // Any value would do that is the same for each row; 5 turns a revival into a visible 6.
        state.HensLeft = 5;
        state.LettersOn = true;
        // The start picture has to agree with the flight direction, since rows with Pic::Same
        // compare against it after the step.
        const Picture& startPicture = *(c.ball ? (c.helpContext > 0 ? form().BallRight : form().BallLeft)
                                               : (c.helpContext > 0 ? form().VogelRight : form().VogelLeft));
        hen.assign(startPicture);
        hen.setBounds(c.start);
        hen.setHelpContext(c.helpContext);
        hen.setTag(c.tag);
        // An empty hint is what marks the sprite as a ball; a live hen carries "Huhn".
        hen.setHint(c.ball ? "" : "Huhn");
        hen.setEnabled(false);
        // The hen must be visible, because moveImage leaves a hidden one alone, while the label
        // starts hidden so that a revival can be seen to show it.
        hen.show();
        label.hide();

        form().moveImage(hen, label, AreaWidth, AreaHeight, c.stepX, c.stepY);

        // Comparing the whole rectangle also proves that size survives the step, even for the rows
        // that are wider or taller than the window.
        EXPECT_EQ(hen.bounds(), (Rect{c.left, c.top, c.start.width, c.start.height}));
        EXPECT_EQ(hen.helpContext(), c.helpContextAfter);
        EXPECT_EQ(hen.tag(), c.tagAfter);
        // Same is resolved here and not in templateFor, because only this loop knows which picture
        // the row started with.
        const Picture* expected = c.picture == Pic::Same ? &startPicture : templateFor(c.picture);
        EXPECT_EQ(hen.graphic(), expected->graphic());
        EXPECT_EQ(hen.enabled(), c.enabled);
        // A revived ball is a live hen again with its letter, and counts as a hen left.
        EXPECT_EQ(hen.hint(), c.ball && !c.revived ? "" : "Huhn");
        EXPECT_EQ(state.HensLeft, c.revived ? 6 : 5);
        EXPECT_EQ(label.visible(), c.revived);
    }
}

// The table runs with letters on; this is the other half of the rule. The hen must come back to
// life while its label stays hidden.
TEST_F(MotionTest, RevivedBallKeepsItsLetterHiddenWhileLettersAreOff)
{
    Picture& hen = *form().Image2;
    game.state().LettersOn = false;
    // The top edge needs 3, so 4 is enough for the ball to revive there.
    game.state().ReviveEdges = 4;
    hen.setHint("");
    // From Top 5 a step of 9 upwards ends at -4, beyond the top edge, which triggers the revival.
    hen.setBounds(300, 5, 36, 36);
    hen.setTag(-1);
    form().Label2->hide();
    form().moveImage(hen, *form().Label2, AreaWidth, AreaHeight, 0, 9);
    EXPECT_EQ(hen.hint(), "Huhn");
    EXPECT_FALSE(form().Label2->visible());
}

// Both the position and the enabled flag are checked, since a visible hen this far outside would
// be enabled as well as moved.
TEST_F(MotionTest, HiddenHenIsNotMoved)
{
    Picture& hen = *form().Image3;
    hen.hide();
    hen.setEnabled(false);
    hen.setBounds(-500, -500, 94, 59);
    form().moveImage(hen, *form().Label3, AreaWidth, AreaHeight, 11, 7);
    EXPECT_EQ(hen.bounds(), (Rect{-500, -500, 94, 59}));
    EXPECT_FALSE(hen.enabled());
}

// One tick at SpeedBonus 15: every horizontal step grows, only the first four vertical steps do.
TEST_F(MotionTest, TickMovesEachHenByItsStepsAndPlacesTheLabels)
{
    struct Expected {
        int dx;
        int dy;
    };
    // One pair per hen in the order of hens(). The last four vertical steps, 11, 7, 10 and 6, do
    // not contain the bonus.
    const Expected steps[8] = {{22, 24}, {20, 25}, {26, 22}, {24, 23}, {21, 11}, {25, 7}, {26, 10}, {19, 6}};
    const auto hens = form().hens();
    const auto labels = form().labels();
    // At 110 apart and 94 wide the hens leave gaps of 16 pixels. The first starts at 60, so a step
    // of 22 cannot bring it to the left edge.
    for (size_t i = 0; i < 8; ++i)
        hens[i]->setBounds(60 + int(i) * 110, 300, 94, 59);
    // One hidden hen shows two rules at once: it keeps its place, yet its label is still put below
    // it.
    form().Image6->hide();
    const std::optional<Point> bare = barePoint(form());
    ASSERT_TRUE(bare);
    // The pointer is placed and settled before the positions are recorded, so that whatever the
    // move sets off is over when the tick is measured.
    game.moveTo(bare->x, bare->y);
    settle(game);

    std::vector<Rect> before;
    for (Picture* hen : hens)
        before.push_back(hen->bounds());
    game.state().SpeedBonus = 15;
    form().MoveTimer->setEnabled(true);
    // 80 ms let the move timer fire once; a longer run would add a second step to each hen.
    game.runFor(80);

    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(hens[i]->name());
        // The direction is read after the tick, which is right only as long as no hen turns round
        // during it.
        const int dx = hens[i]->visible() ? steps[i].dx * hens[i]->helpContext() : 0;
        const int dy = hens[i]->visible() ? steps[i].dy * hens[i]->tag() : 0;
        EXPECT_EQ(hens[i]->bounds(), (Rect{before[i].x + dx, before[i].y + dy, 94, 59}));
        // Every label stands under its hen, also the label of a hidden hen.
        EXPECT_EQ(labels[i]->bounds(), (Rect{hens[i]->left(), hens[i]->top() + hens[i]->height(), 94, labels[i]->height()}));
    }
    // The pointer went one pixel up and back.
    const auto pointer = game.log("pointer ");
    // Stops the test before size() - 2 could wrap round on a log with fewer than two entries.
    ASSERT_GE(pointer.size(), 2u);
    EXPECT_EQ(pointer[pointer.size() - 2], "pointer " + std::to_string(bare->x) + "," + std::to_string(bare->y - 1));
    EXPECT_EQ(pointer.back(), "pointer " + std::to_string(bare->x) + "," + std::to_string(bare->y));
}

// A still pointer over the bare window catches one hen after another as they fly under it:
// every tick's nudge reaches whatever lies under the pointer and re-opens the gate.
TEST_F(MotionTest, HensFlyingUnderAStillPointerAreCaught)
{
    for (Picture* hen : form().hens())
        if (hen != form().Image1 && hen != form().Image3)
            hen->hide();
    for (Label* label : form().labels())
        label->hide();
    // Image1 reaches the pointer after 16 ticks, Image3 about ten ticks later.
    form().Image1->setBounds(500, 400, 94, 59);
    // With steps of 11 and 7, Image3 has its right side at 699 after 25 ticks and at 710 after 26,
    // where its bottom is at 571, so it then covers 700, 560. Image1, with 7 and 9, gets there
    // after 16.
    form().Image3->setBounds(330, 330, 94, 59);
    for (Picture* hen : {form().Image1, form().Image3}) {
        hen->setHelpContext(+1);
        hen->setTag(+1);
    }
    game.moveTo(700, 560);
    settle(game);
    // The spot must be bare at first; otherwise a catch could come from moving the pointer there
    // and not from a hen flying in.
    ASSERT_EQ(form().elementAt({700, 560}, true), form().Background);
    game.state().BounceMode = true;
    form().MoveTimer->setEnabled(true);

    // 40 ticks leave a margin after the 26 that the slower arrival needs.
    game.runFor(80 * 40);
    EXPECT_FALSE(form().Image1->visible());
    EXPECT_FALSE(form().Image3->visible());
    EXPECT_EQ(game.state().HensLeft, 6);
}

// The nudge leaves the desktop's pointer exactly where the player left it, whichever device pixel of
// a logical one that is: at scales 1.5 and 2, a pointer put back on the first device pixel of its
// logical one would hop at every tick, and a slow drag right or down would be undone.
TEST(MotionNudge, LeavesTheDesktopsPointerExactlyWhereItWas)
{
    for (double scale : {1.5, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        GameOptions options;
        options.desktopScale = scale;
        GameDriver game(options);
        startRound(game);
        game.form().MoveTimer->setEnabled(true);
        const std::optional<Point> bare = barePoint(game.form());
        ASSERT_TRUE(bare);
        // The bare point is logical; the desktop works in device pixels, so the rest of the test
        // counts in those.
        const Point first = game.application().scale().toDevice(*bare);
        // Offset 0 is a first device pixel. At scale 2, offset 1 is the second device pixel of the
        // logical one before it, the position that rounding back would lose.
        for (int offset : {0, 1}) {
            const Point at{first.x - offset, first.y - offset};
            game.desktop().moveTo(at);
            game.runFor(80 * 3);
            EXPECT_EQ(game.desktop().pointerPos(), at) << "at rest, " << offset << " device pixels up and left";
        }
        Point at = first;
        // Each move is one device pixel and lasts 40 ms, half a tick, so the timer fires between
        // the moves. A nudge that rounded the position would leave the pointer away from the last
        // point set.
        for (int step = 0; step < 8; ++step) {
            at = {at.x - 1, at.y - 1};
            game.desktop().moveTo(at);
            game.runFor(40);
        }
        EXPECT_EQ(game.desktop().pointerPos(), at) << "after a slow drag up and left";
    }
}

} // namespace
