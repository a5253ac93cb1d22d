// SPDX-License-Identifier: GPL-3.0-or-later
// The window description: every element of the game window in creation order, with its
// initial properties, and the bindings of its events.
#include "app/artwork.h"
#include "app/game_form.h"
#include "base/translation.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"

namespace colors = toolkit::colors;
using toolkit::Font;
using toolkit::HorizontalAlignment;
using toolkit::Rect;
using toolkit::VerticalLayout;

TGameForm* GameForm = nullptr;

namespace {

constexpr Rect DesignBounds{0, 0, 792, 573};

// The window's faces, each in the colours its elements give it; sceneFonts() lists them.
const Font CounterFont{"MS Sans Serif", 13, true}; // the clock, the hen counter, the Start button
const Font CountdownFont{"Arial", 200, true};
const Font LetterFont{"Arial", 19, true};

Font coloured(Font font, uint32_t color)
{
    font.color = color;
    return font;
}

struct HenRow {
    Rect bounds;
    int helpContext;
    int tag;
    int labelWidth;
};

// Image1 to Image8: place in the description, horizontal and vertical direction, label width.
constexpr HenRow HenTable[8] = {
    {{98, 138, 59, 37}, +1, +1, 21}, {{656, 477, 59, 37}, +1, +1, 20}, {{14, 268, 59, 37}, +1, +1, 20}, {{488, 222, 59, 37}, +1, +1, 20},
    {{336, 475, 59, 37}, -1, -1, 20}, {{373, 91, 59, 37}, -1, -1, 20}, {{676, 125, 59, 37}, -1, +1, 20}, {{612, 329, 59, 37}, -1, -1, 20},
};
constexpr int LabelHeight = 22;

} // namespace

TGameForm::TGameForm(toolkit::Application& application, LaunchOptions options, media::PictureLoading firstBackground)
    : Form(application, "GameForm", DesignBounds), launch(std::move(options)), firstBackground_(std::move(firstBackground))
{
    GameForm = this;
    buildScene();
    bindEvents();
    create();
}

std::vector<Font> TGameForm::sceneFonts() { return {CounterFont, CountdownFont, LetterFont}; }

TGameForm::~TGameForm()
{
    destroy();
    if (GameForm == this)
        GameForm = nullptr;
}

void TGameForm::buildScene()
{
    setColor(colors::BtnFace);

    auto picture = [&](const char* name, Rect bounds, bool visible) -> Picture* {
        Picture& p = make<Picture>(name, bounds);
        p.setVisible(visible);
        return &p;
    };
    auto sprite = [&](const char* name, Rect bounds, const char* art) -> Picture* {
        Picture* p = picture(name, bounds, false);
        p->setProportional(true);
        p->setTransparent(true);
        p->setGraphic(artwork::picture(art));
        p->setAutoSize(true);
        return p;
    };
    auto lifeIcon = [&](const char* name, Rect bounds, const char* hint) -> Picture* {
        Picture* p = picture(name, bounds, true);
        p->setStretch(true);
        p->setProportional(true);
        p->setCenter(true);
        p->setTransparent(true);
        p->setHint(hint);
        p->setShowHint(true);
        return p;
    };
    auto hen = [&](int number) -> Picture* {
        const HenRow& row = HenTable[number - 1];
        Picture* p = picture(("Image" + std::to_string(number)).c_str(), row.bounds, false);
        p->setStretch(true);
        p->setCenter(true);
        p->setTransparent(true);
        p->setHint("Huhn");
        p->setHelpContext(row.helpContext);
        p->setTag(row.tag);
        p->setAnchored(false);
        return p;
    };

    Background = picture("Background", {140, 272, 173, 129}, true);
    Background->setEnabled(false);
    Background->setStretch(true);
    Background->setCenter(true);
    Background->setFreesSource(true);

    ZeitAnzeige = &make<Label>("ZeitAnzeige", Rect{12, 44, 0, 0});
    ZeitAnzeige->setVisible(false);
    ZeitAnzeige->setFont(coloured(CounterFont, colors::Red));
    ZeitAnzeige->setTransparent(true);
    ZeitAnzeige->setAutoSize(true);
    ZeitAnzeige->setCaption("?");

    LivesBevel = &make<toolkit::Bevel>("LivesBevel", Rect{84, 8, 69, 33});
    // TRANSLATORS: the hints of the status corner keep their blank at the end.
    LivesBevel->setHint(_("Lives "));

    // TRANSLATORS: the tooltip of a life's icon: life number 2 (of 3).
    Tavro2 = lifeIcon("Tavro2", {121, 10, 28, 28}, _("Live 2 "));
    Tavro1 = lifeIcon("Tavro1", {88, 10, 28, 28}, _("Live 3 "));
    Tavro1->setGraphic(artwork::picture("tavro"));

    HenAnzeige = &make<Label>("HenAnzeige", Rect{156, 44, 0, 0});
    HenAnzeige->setVisible(false);
    HenAnzeige->setFont(coloured(CounterFont, colors::Navy));
    HenAnzeige->setAlignment(HorizontalAlignment::Center);
    HenAnzeige->setTransparent(true);
    HenAnzeige->setAutoSize(true);
    HenAnzeige->setCaption("8");

    StartExitButton = &make<toolkit::Button>("StartExitButton", Rect{12, 8, 69, 26});
    StartExitButton->setCaption(StartCaption());
    StartExitButton->setFont(coloured(CounterFont, colors::Maroon));
    // TRANSLATORS: the Start button's tooltip. Name the keys as they are labelled on your keyboards.
    StartExitButton->setHint(_("Start / Stop  [Esc]  /   Help [F1]   /   About [RightClick] "));
    StartExitButton->setShowHint(true);
    StartExitButton->setHandPointer(true);

    VogelRight = sprite("VogelRight", {532, 4, 59, 37}, "vogel_right");
    VogelLeft = sprite("VogelLeft", {604, 4, 59, 37}, "vogel_left");
    BallLeft = sprite("BallLeft", {728, 8, 36, 36}, "ball_left");
    BallRight = sprite("BallRight", {676, 8, 36, 36}, "ball_right");

    // Hens in creation order: Image5 lies above all others, Image1 below them.
    Image1 = hen(1);
    Image3 = hen(3);
    Image6 = hen(6);
    Image4 = hen(4);
    Image7 = hen(7);
    Image8 = hen(8);
    Image2 = hen(2);
    Image5 = hen(5);

    TimeLabel = &make<Label>("TimeLabel", Rect{12, 204, 77, 41});
    TimeLabel->setVisible(false);
    TimeLabel->setFont(coloured(CountdownFont, colors::Green));
    TimeLabel->setColor(colors::InfoBk);
    TimeLabel->setAlignment(HorizontalAlignment::Center);
    TimeLabel->setLayout(VerticalLayout::Center);

    VogelDust = sprite("VogelDust", {236, 52, 77, 77}, "vogel_dust");

    std::array<Label**, 8> labelFields{&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    for (int k = 1; k <= 8; ++k) {
        const HenRow& row = HenTable[k - 1];
        Label& label = make<Label>("Label" + std::to_string(k), Rect{row.bounds.x, row.bounds.bottom(), row.labelWidth, LabelHeight});
        label.setVisible(false);
        label.setFont(coloured(LetterFont, colors::Navy));
        label.setColor(colors::InfoBk);
        label.setAlignment(HorizontalAlignment::Center);
        label.setLayout(VerticalLayout::Center);
        label.setCaption(k == 1 ? "B" : "A");
        *labelFields[size_t(k - 1)] = &label;
    }

    HenCountBar = &make<toolkit::ProgressBar>("HenCountBar", Rect{156, 8, 7, 33}, toolkit::ProgressBar::Orientation::Vertical);
    HenCountBar->setMax(8);
    HenCountBar->setPosition(8);
    HenCountBar->setHint(_("Hens "));
    HenCountBar->setShowHint(true);

    ZeitBar = &make<toolkit::ProgressBar>("ZeitBar", Rect{12, 34, 69, 7}, toolkit::ProgressBar::Orientation::Horizontal);
    ZeitBar->setMax(8);
    ZeitBar->setPosition(0);
    ZeitBar->setHint(_("Time "));
    ZeitBar->setShowHint(true);

    MoveTimer = &make<Timer>("MoveTimer", 80u, false);
    TavroTimer = &make<Timer>("TavroTimer", 0u, false);
    EnableTimer = &make<Timer>("EnableTimer", 1500u, false);
    ProcessMessageTimer = &make<Timer>("ProcessMessageTimer", 50u, false);
    // The repaint tick does what the message loop does at every wake-up anyway, so it rides on the
    // loop's other wake-ups (motion, clock, input, the pointer's frames) and wakes the loop by itself
    // only after two periods without one; twenty wake-ups a second of its own were most of the
    // game's processor use.
    ProcessMessageTimer->setTolerance(2 * ProcessMessageTimer->interval());
    ZeitTimer = &make<Timer>("ZeitTimer", 1000u, false);
    StartTimer = &make<Timer>("StartTimer", 3000u, true);
    ApplicationEvents1 = &make<toolkit::ApplicationEvents>("ApplicationEvents1");

    auto action = [&](const char* name) { return &make<Action>(name, "Prozeduren"); };
    disableImages = action("disableImages");
    enableImages = action("enableImages");
    showHens = action("showHens");
    hideHens = action("hideHens");
    endGame = action("endGame");
    showTaskBar = action("showTaskBar");
    hideTaskBar = action("hideTaskBar");
    hideAndEnd = action("hideAndEnd");
    showLetters = action("showLetters");
    hideLetters = action("hideLetters");
    showLettersIf = action("showLettersIf");
}

void TGameForm::bindEvents()
{
    onCreate = [this](Form&) { FormCreate(nullptr); };
    onDestroy = [this](Form&) { FormDestroy(nullptr); };
    onScreenChange = [this](Form&) { screenChanged(); };
    onCloseQuery = [this](Form&, bool& canClose) { FormCloseQuery(nullptr, canClose); };
    onKeyDown = [this](Form&, uint16_t& key) { FormKeyDown(key); };
    onMouseMove = [this](Form&, int x, int y) { FormMouseMove(x, y); };
    onMouseUp = [this](Form&, MouseButton button, int x, int y) { FormMouseUp(button, x, y); };
    onMouseEnter = [this](Form&, Element* entered) { FormMouseEnter(entered); };

    auto touch = [this](Element& sender, int x, int y) { Vogel1MouseMove(sender, x, y); };
    for (Picture* p : hens())
        p->onMouseMove = touch;
    for (Picture* p : {VogelDust, VogelRight, VogelLeft, BallRight, BallLeft})
        p->onMouseMove = touch;

    StartExitButton->onClick = [this](Element& sender) { StartExitButtonClick(sender); };
    StartExitButton->onMouseUp = [this](Element& sender, MouseButton button, int x, int y) { StartExitButtonMouseUp(sender, button, x, y); };
    HenCountBar->onMouseUp = [this](Element& sender, MouseButton button, int x, int y) { HenCountBarMouseUp(sender, button, x, y); };
    ZeitBar->onMouseUp = [this](Element& sender, MouseButton button, int x, int y) { ZeitBarMouseUp(sender, button, x, y); };

    MoveTimer->onTimer = [this](Timer& sender) { MoveTimerTimer(sender); };
    EnableTimer->onTimer = [this](Timer& sender) { EnableTimerTimer(sender); };
    ProcessMessageTimer->onTimer = [this](Timer& sender) { ProcessMessageTimerTimer(sender); };
    ZeitTimer->onTimer = [this](Timer& sender) { ZeitTimerTimer(sender); };
    StartTimer->onTimer = [this](Timer& sender) { StartTimerTimer(sender); };
    ApplicationEvents1->onDeactivate = [this](toolkit::ApplicationEvents&) { ApplicationEvents1Deactivate(); };

    disableImages->onExecute = [this](Action&) { disableImagesExecute(); };
    enableImages->onExecute = [this](Action&) { enableImagesExecute(); };
    showHens->onExecute = [this](Action&) { showHensExecute(); };
    hideHens->onExecute = [this](Action&) { hideHensExecute(); };
    endGame->onExecute = [this](Action&) { endGameExecute(); };
    showTaskBar->onExecute = [this](Action&) { showTaskBarExecute(); };
    hideTaskBar->onExecute = [this](Action&) { hideTaskBarExecute(); };
    hideAndEnd->onExecute = [this](Action&) { hideAndEndExecute(); };
    showLetters->onExecute = [this](Action&) { showLettersExecute(); };
    hideLetters->onExecute = [this](Action&) { hideLettersExecute(); };
    showLettersIf->onExecute = [this](Action&) { showLettersIfExecute(); };
}
