// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers on a touch screen drive the pointer: a tap is one left click where it lifts, a swipe
// reaches everything it passes over, and no order of fingers leaves one held.
#include "toolkit/button.h"
#include "toolkit/picture.h"
#include "toolkit_fixture.h"

using platform::Event;
using platform::MouseButton;
using platform::Point;
using toolkit::Element;

namespace {

struct FingersTest : InputRecordFixture {
    toolkit::Picture& left = form.make<toolkit::Picture>("Left", toolkit::Rect{100, 100, 60, 40});
    toolkit::Picture& right = form.make<toolkit::Picture>("Right", toolkit::Rect{300, 100, 60, 40});
    toolkit::Button& button = form.make<toolkit::Button>("Button", toolkit::Rect{500, 500, 100, 30});

    FingersTest()
    {
        for (Element* e : std::initializer_list<Element*>{&left, &right, &button}) {
            e->onMouseMove = [this](Element& sender, int, int) { seen.push_back("move " + sender.name()); };
            e->onMouseDown = [this](Element& sender, MouseButton b, int, int) { seen.push_back("down " + sender.name() + name(b)); };
            e->onMouseUp = [this](Element& sender, MouseButton b, int, int) { seen.push_back("up " + sender.name() + name(b)); };
        }
        button.onClick = [this](Element&) { seen.push_back("click Button"); };
        form.onMouseMove = [this](toolkit::Form&, int, int) { seen.push_back("move form"); };
        form.onMouseUp = [this](toolkit::Form&, MouseButton b, int x, int y) {
            seen.push_back("up form" + name(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        showWindow();
    }
    static std::string name(MouseButton b) { return b == MouseButton::Left ? "" : " (not left)"; }

    void down(Point p, int64_t finger = 1) { desktop.fingerDown(finger, p); }
    void move(Point p, int64_t finger = 1) { desktop.fingerMove(finger, p); }
    void up(Point p, int64_t finger = 1) { desktop.fingerUp(finger, p); }
    void handle() { app.processMessages(); }
    std::vector<std::string> clicks() const
    {
        std::vector<std::string> found;
        for (const std::string& line : seen)
            if (line.starts_with("up ") || line.starts_with("down ") || line.starts_with("click "))
                found.push_back(line);
        return found;
    }
};

TEST_F(FingersTest, ALiftNearWhereTheFingerWentDownIsOneLeftClickThere)
{
    struct Row {
        const char* name;
        std::vector<Point> path;  // down, moves, up
        uint32_t heldMs;
        std::vector<std::string> clicks;
    };
    const Row rows[] = {
        {"a tap on bare ground", {{400, 400}, {400, 400}}, 0, {"up form 400,400"}},
        {"a lift 20 pixels away", {{400, 400}, {412, 416}}, 0, {"up form 412,416"}},
        {"a finger that strayed and came back", {{400, 400}, {425, 400}, {401, 400}}, 0, {}},
        {"a swipe", {{400, 400}, {450, 420}, {500, 440}}, 0, {}},
        {"a long press, no right click", {{400, 400}, {400, 400}}, 5000, {"up form 400,400"}},
        {"a tap on a button", {{550, 515}, {551, 515}}, 0, {"down Button", "up Button", "click Button"}},
        {"a press on a button lifted beside it", {{550, 515}, {550, 532}}, 0, {"up form 550,532"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seen.clear();
        down(row.path.front());
        for (size_t i = 1; i + 1 < row.path.size(); ++i)
            move(row.path[i]);
        handle();
        pass(row.heldMs);
        up(row.path.back());
        handle();
        EXPECT_EQ(clicks(), row.clicks);
        EXPECT_EQ(desktop.pointerPos(), row.path.back()) << "the pointer stays where the finger lifted";
    }
}

TEST_F(FingersTest, EveryPlaceAFingerReportsReachesWhatLiesThereInTurn)
{
    // All reported before the window looks: none is merged into the next.
    down({700, 300});
    move({120, 110});
    move({200, 300});
    move({320, 110});
    move({330, 115});
    up({330, 115});
    handle();
    const std::vector<std::string> moves(seen.begin(), seen.end());
    EXPECT_EQ(moves, (std::vector<std::string>{"move form", "enter Background", "move Left", "move form", "move Right", "move Right", "move Right"}));
    EXPECT_EQ(desktop.pointerPos(), (Point{330, 115}));
}

TEST_F(FingersTest, AFingerGoingDownEntersWhatItTouchesEvenWhereThePointerWas)
{
    // The mouse rests on the picture, and the check has reported it.
    desktop.moveTo({110, 110});
    handle();
    form.checkPointerEnter(app.cursorPos());
    seen.clear();
    down({110, 110});
    handle();
    EXPECT_EQ(seen, (std::vector<std::string>{"move Left", "enter Left"}));
    // A disabled picture takes no move but is entered, as under the mouse.
    up({110, 110});
    right.setEnabled(false);
    handle();
    seen.clear();
    down({310, 110});
    handle();
    EXPECT_EQ(seen, (std::vector<std::string>{"move form", "enter Right"}));
    up({310, 110});
    handle();
}

TEST_F(FingersTest, ASecondFingerIsIgnoredWhateverOrderTheyLiftIn)
{
    struct Row {
        const char* name;
        bool firstLiftsFirst;
    };
    for (const Row& row : {Row{"the first lifts first", true}, Row{"the second lifts first", false}}) {
        SCOPED_TRACE(row.name);
        seen.clear();
        down({400, 400}, 7);
        down({600, 100}, 8);
        move({610, 110}, 8);
        if (row.firstLiftsFirst) {
            up({400, 400}, 7);
            move({620, 120}, 8);
            up({620, 120}, 8);
        } else {
            up({620, 120}, 8);
            up({400, 400}, 7);
        }
        handle();
        EXPECT_EQ(clicks(), (std::vector<std::string>{"up form 400,400"}));
        EXPECT_EQ(desktop.pointerPos(), (Point{400, 400}));
        // Nothing is held: the next finger, whatever its number, taps.
        seen.clear();
        down({200, 300}, 8);
        up({200, 300}, 8);
        handle();
        EXPECT_EQ(clicks(), (std::vector<std::string>{"up form 200,300"}));
    }
}

TEST_F(FingersTest, ATouchSpentOnItsWorkClicksNothing)
{
    left.onMouseMove = [this](Element&, int, int) { app.spendTouch(); };
    down({110, 110});
    up({110, 110});
    handle();
    EXPECT_EQ(clicks(), std::vector<std::string>{});
    // Spending lasts for that touch only.
    down({110, 110});
    left.onMouseMove = nullptr;
    up({110, 110});
    handle();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"down Left", "up Left"}));
}

// The program moving the pointer elsewhere while a finger is down (the pause after a ball, a
// letter typed) takes it from the finger: what the finger reported meanwhile moves nothing. A
// move there and back, as the motion tick makes, leaves it with the finger.
TEST_F(FingersTest, APointerTheProgramMovedElsewhereStaysWhereTheProgramPutIt)
{
    down({110, 110});
    handle();
    app.setCursorPos({110, 109});
    app.setCursorPos({110, 110});
    handle();
    up({112, 110});
    handle();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"down Left", "up Left"}));

    seen.clear();
    down({110, 110});
    handle();
    app.setCursorPos({400, 300});
    move({115, 110});
    up({115, 110});
    handle();
    EXPECT_EQ(desktop.pointerPos(), (Point{400, 300}));
    EXPECT_EQ(clicks(), std::vector<std::string>{});
    // The next finger has it again.
    down({320, 110});
    up({320, 110});
    handle();
    EXPECT_EQ(desktop.pointerPos(), (Point{320, 110}));
    EXPECT_EQ(clicks(), (std::vector<std::string>{"down Right", "up Right"}));
}

TEST_F(FingersTest, AFingerCutShortByAnotherWindowHoldsNothing)
{
    // Its lift never comes: the window lost the focus first.
    down({110, 110}, 3);
    desktop.post({Event::Type::Deactivate});
    handle();
    seen.clear();
    down({320, 110}, 4);
    up({320, 110}, 4);
    handle();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"down Right", "up Right"}));
}

TEST_F(FingersTest, TheTapDistanceIsInLogicalPixels)
{
    // At scale 2, 20 logical pixels are 40 device pixels.
    desktop.setDesktopScale(2);
    desktop.post({Event::Type::ScreenChange});
    handle();
    seen.clear();
    down({600, 400});
    up({630, 420});
    handle();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"up form 315,210"}));
}

} // namespace
