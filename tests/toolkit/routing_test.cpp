// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/progress_bar.h"
#include "toolkit_fixture.h"

using platform::Event;
using platform::MouseButton;
using toolkit::Element;

struct RoutingTest : InputRecordFixture {
    toolkit::Picture& lower = form.make<toolkit::Picture>("Lower", toolkit::Rect{100, 100, 60, 40});
    toolkit::Picture& upper = form.make<toolkit::Picture>("Upper", toolkit::Rect{130, 110, 60, 40});
    toolkit::Label& label = form.make<toolkit::Label>("Label", toolkit::Rect{100, 140, 60, 20});
    toolkit::ProgressBar& bar = form.make<toolkit::ProgressBar>("Bar", toolkit::Rect{150, 130, 10, 40}, toolkit::ProgressBar::Orientation::Vertical);

    RoutingTest()
    {
        for (Element* e : std::initializer_list<Element*>{&lower, &upper, &label, &bar}) {
            e->onMouseMove = [this](Element& sender, int x, int y) { seen.push_back("move " + sender.name() + " " + std::to_string(x) + "," + std::to_string(y)); };
            e->onMouseUp = [this](Element& sender, MouseButton, int, int) { seen.push_back("up " + sender.name()); };
        }
        form.onMouseMove = [this](toolkit::Form&, int x, int y) { seen.push_back("move form " + std::to_string(x) + "," + std::to_string(y)); };
        form.onMouseUp = [this](toolkit::Form&, MouseButton, int, int) { seen.push_back("up form"); };
        showWindow();
    }
    void moveTo(int x, int y)
    {
        desktop.moveTo({x, y});
        app.processMessages();
    }
    void clickAt(int x, int y)
    {
        desktop.moveTo({x, y});
        desktop.click(MouseButton::Left);
        app.processMessages();
    }
};

TEST_F(RoutingTest, TheTopmostVisibleEnabledElementTakesTheMoveInItsOwnCoordinates)
{
    struct Case {
        int x, y;
        const char* expected;
    } cases[] = {
        {105, 105, "move Lower 5,5"},      // only the lower picture
        {140, 115, "move Upper 10,5"},     // both: the later one lies above
        {105, 145, "move Label 5,5"},      // a label over a picture takes it
        {155, 135, "move Bar 5,5"},        // bars lie above everything
        {400, 400, "move form 400,400"},   // the disabled background lets it through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        seen.clear();
        moveTo(c.x, c.y);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), c.expected);
    }
}

TEST_F(RoutingTest, HiddenAndDisabledElementsPassMovesOnButThePointerEnterCheckFindsDisabledOnes)
{
    upper.setEnabled(false);
    moveTo(140, 115);
    EXPECT_EQ(seen, (std::vector<std::string>{"move Lower 40,15"}));
    lower.hide();
    seen.clear();
    moveTo(140, 116);
    EXPECT_EQ(seen, (std::vector<std::string>{"move form 140,116"}));
    // The idle check reports the disabled picture under the pointer, once.
    seen.clear();
    form.checkPointerEnter(desktop.pointerPos());
    form.checkPointerEnter(desktop.pointerPos());
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Upper"}));
}

TEST_F(RoutingTest, ClicksGoToTheElementUnderThePointerAndReachTheWindowOnlyOverTheBackground)
{
    clickAt(105, 145);
    clickAt(400, 400);
    EXPECT_EQ(seen, (std::vector<std::string>{"move Label 5,5", "up Label", "move form 400,400", "up form"}));
}

TEST_F(RoutingTest, APressedButtonCapturesThePointerUntilItIsReleased)
{
    desktop.moveTo({105, 105});
    desktop.buttonDown(MouseButton::Left);
    app.processMessages();
    desktop.moveTo({400, 400});
    desktop.buttonUp(MouseButton::Left);
    app.processMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"move Lower 5,5", "move Lower 300,300", "up Lower"}));
}

TEST_F(RoutingTest, AMoveByTheProgramReachesWhateverLiesUnderThePointerEvenWithoutMotion)
{
    moveTo(105, 105);
    seen.clear();
    // A net-zero pair of moves still makes one move event.
    app.setCursorPos({105, 104});
    app.setCursorPos({105, 105});
    app.processMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"move Lower 5,5"}));
    seen.clear();
    app.processMessages();
    EXPECT_TRUE(seen.empty());
}

TEST_F(RoutingTest, AHintShowsAfterThePointerRestsAndGoesWhenItMovesOn)
{
    bar.setHint("Hens ");
    bar.setShowHint(true);
    moveTo(155, 135);
    const toolkit::Point pointer{155, 135};
    EXPECT_EQ(form.updateTooltip(desktop.ticks(), pointer), 500u);
    desktop.sleep(500);
    form.updateTooltip(desktop.ticks(), pointer);
    form.repaintNow();
    // The tooltip's pale yellow lies under the pointer.
    EXPECT_EQ(pixel(160, 160), toolkit::colors::InfoBk & 0xFFFFFF);
    moveTo(400, 400);
    form.repaintNow();
    EXPECT_NE(pixel(160, 160), toolkit::colors::InfoBk & 0xFFFFFF);
}

// While a button is held, the moves go to what it went down on; the pointer enters what lies
// under it only where those moves would go anyway.
TEST_F(RoutingTest, WithAButtonHeldThePointerEntersOnlyWhereItsMovesGoAnyway)
{
    struct Row {
        const char* name;
        toolkit::Point down;  // where the button went down
        toolkit::Point now;   // where the pointer is held
        bool upperEnabled;
        std::vector<std::string> entered;
    };
    const Row rows[] = {
        {"held on a picture and still on it", {105, 105}, {106, 106}, true, {"enter Lower"}},
        {"dragged from one picture onto another", {105, 105}, {185, 115}, true, {}},
        {"dragged from the background onto a picture", {400, 400}, {105, 105}, true, {}},
        {"dragged from the background onto a disabled picture", {400, 400}, {185, 115}, false, {"enter Upper"}},
        {"dragged from a picture onto the background", {105, 105}, {400, 400}, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        upper.setEnabled(row.upperEnabled);
        moveTo(700, 500);
        form.checkPointerEnter(desktop.pointerPos());
        desktop.moveTo({row.down.x, row.down.y});
        desktop.buttonDown(MouseButton::Left);
        moveTo(row.now.x, row.now.y);
        seen.clear();
        form.checkPointerEnter(desktop.pointerPos());
        EXPECT_EQ(seen, row.entered);
        desktop.buttonUp(MouseButton::Left);
        app.processMessages();
    }
}
