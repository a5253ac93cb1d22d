// SPDX-License-Identifier: GPL-3.0-or-later
// TGameForm: the game's one window. It holds references to its elements, built from the scene
// description; its handlers are spread over app/, game/ and letters/ by topic:
//
//   app/scene.cpp           the scene: every element in creation order, the event bindings
//   app/startup.cpp         start-up, end of the start-up phase, keeping in front, task bar, quit
//   game/round.cpp          Start/Stop, the clock, game over, the about box, the hen actions
//   game/motion.cpp         MoveTimerTimer and moveImage
//   game/touch.cpp          the touch handler and the pointer-enter forwarding
//   game/level_change.cpp   the level-change sequence and the level table
//   letters/letters.cpp     the letter labels and their toggles
//   letters/commands.cpp    FormKeyDown and FormMouseUp
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_state.h"
#include "media/media_places.h"
#include "media/picture_file.h"
#include "toolkit/action.h"
#include "toolkit/bevel.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/progress_bar.h"
#include "toolkit/timer.h"

using toolkit::Action;
using toolkit::Element;
using toolkit::Label;
using toolkit::MouseButton;
using toolkit::Picture;
using toolkit::Timer;

class TGameForm final : public toolkit::Form {
public:
    // Builds the scene, then runs FormCreate. GameForm points at the new window before that.
    // `firstBackground`: the background start-up read ahead (app/startup_preload.h).
    explicit TGameForm(toolkit::Application& application, LaunchOptions options = {}, media::PictureLoading firstBackground = {});
    ~TGameForm() override;

    // The game's variables.
    GameState state;

    // What the user chose when starting the game.
    const LaunchOptions launch;
    // Where media files are looked for, set by FormCreate: the user's folder, the program's folder,
    // the installed defaults.
    media::MediaPlaces mediaPlaces;
    // The path of the first of `names` found in the media places, or "", which names no file.
    std::string mediaFile(std::initializer_list<std::string> names) const;
    // The path of the sound of a typed letter, the family's own first, then the language's default
    // (letterSoundNames), or "".
    std::string letterSoundFile(char letter) const;

    // --- Elements, in creation order ---
    Picture* Background;
    Label* ZeitAnzeige;
    toolkit::Bevel* LivesBevel;
    Picture* Tavro2;
    Picture* Tavro1;
    Label* HenAnzeige;
    toolkit::Button* StartExitButton;
    Picture* VogelRight;
    Picture* VogelLeft;
    Picture* BallLeft;
    Picture* BallRight;
    Picture* Image1;
    Picture* Image3;
    Picture* Image6;
    Picture* Image4;
    Picture* Image7;
    Picture* Image8;
    Picture* Image2;
    Picture* Image5;
    Label* TimeLabel;
    Picture* VogelDust;
    Label* Label1;
    Label* Label2;
    Label* Label3;
    Label* Label4;
    Label* Label5;
    Label* Label6;
    Label* Label7;
    Label* Label8;
    toolkit::ProgressBar* HenCountBar;
    toolkit::ProgressBar* ZeitBar;
    Timer* MoveTimer;
    Timer* TavroTimer;
    Timer* EnableTimer;
    Timer* ProcessMessageTimer;
    Timer* ZeitTimer;
    Timer* StartTimer;
    toolkit::ApplicationEvents* ApplicationEvents1;
    // The action list, category "Prozeduren".
    Action* disableImages;
    Action* enableImages;
    Action* showHens;
    Action* hideHens;
    Action* endGame;
    Action* showTaskBar;
    Action* hideTaskBar;
    Action* hideAndEnd;
    Action* showLetters;
    Action* hideLetters;
    Action* showLettersIf;

    // The hens and labels by number: hens()[0] is Image1.
    std::array<Picture*, 8> hens() const { return {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8}; }
    std::array<Label*, 8> labels() const { return {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}; }
    // A sprite is a live hen while it carries the hen's hint; a hen caught in ball mode loses it
    // and flies on as a ball until an edge or the next level makes it a hen again.
    static bool isLiveHen(const Picture& sprite) { return !sprite.hint().empty(); }
    // Image1, Image3, Image5, Image7, Image2, Image4, Image6, Image8
    std::array<Picture*, 8> hensInShowOrder() const { return {Image1, Image3, Image5, Image7, Image2, Image4, Image6, Image8}; }
    // Image1, Image4, Image7, Image2, Image5, Image8, Image3, Image6
    std::array<Picture*, 8> hensInEnableOrder() const { return {Image1, Image4, Image7, Image2, Image5, Image8, Image3, Image6}; }

    // --- Start-up, desktop lock and shutdown (app/startup.cpp) ---
    void FormCreate(Element* Sender);
    void FormDestroy(Element* Sender);
    // The window and the background cover the whole screen, at start-up and whenever the
    // monitors change; the round goes on.
    void coverScreen();
    // The monitors changed mid-run: the window covers the new screen, the frame of window colour
    // uncovered so far stays, and the letters move with their hens.
    void screenChanged();
    void StartTimerTimer(Timer& Sender);
    void ApplicationEvents1Deactivate();
    // The desktop asks to close the window: refused while the game owns the desktop.
    void FormCloseQuery(Element* Sender, bool& CanClose);
    void hideTaskBarExecute();
    void showTaskBarExecute();
    void hideAndEndExecute();
    // Loads background n (1 to 3): the bitmap if it exists, else the JPEG; throws when the
    // existing file fails, leaving the old picture. Returns whether a file was loaded.
    bool loadBackground(int n);

    // --- Round lifecycle (game/round.cpp) ---
    void StartExitButtonClick(Element& Sender);
    void StartExitButtonMouseUp(Element& Sender, MouseButton Button, int X, int Y);
    void ZeitTimerTimer(Timer& Sender);
    void endGameExecute();
    void EnableTimerTimer(Timer& Sender);
    void enableImagesExecute();
    void disableImagesExecute();
    void showHensExecute();
    void hideHensExecute();
    void HenCountBarMouseUp(Element& Sender, MouseButton Button, int X, int Y);
    void ZeitBarMouseUp(Element& Sender, MouseButton Button, int X, int Y);
    void ProcessMessageTimerTimer(Timer& Sender);

    // --- Hen motion (game/motion.cpp) ---
    void MoveTimerTimer(Timer& Sender);
    void moveImage(Picture& Image, Label& Label, int AreaWidth, int AreaHeight, int StepX, int StepY);

    // --- Touching hens (game/touch.cpp) ---
    void Vogel1MouseMove(Element& Sender, int X, int Y);
    void FormMouseEnter(Element* Entered);
    void FormMouseMove(int X, int Y);

    // --- Level change (game/level_change.cpp) ---
    void changeLevel();
    void applyLevel(int n);
    // The background fills the window but for the strips of window colour uncovered so far.
    void placeBackground();

    // --- Letters (letters/letters.cpp) ---
    // Puts each label right under its hen, as wide as the hen; its height stays.
    void placeLetters();
    void showLettersExecute();
    void hideLettersExecute();
    void showLettersIfExecute();
    void toggleLetters();
    void toggleLettersTransparent();
    void toggleLettersCase();

    // --- Keyboard and mouse commands (letters/commands.cpp) ---
    void FormKeyDown(uint16_t& Key);
    void FormMouseUp(MouseButton Button, int X, int Y);

    // The faces the window draws its texts in, for start-up to read ahead (app/scene.cpp).
    static std::vector<toolkit::Font> sceneFonts();

private:
    void buildScene();
    void bindEvents();

    // Until the first loadBackground uses it up.
    media::PictureLoading firstBackground_;
};

// The one game window; set before its FormCreate runs.
extern TGameForm* GameForm;

// The captions of StartExitButton in the player's language (game/round.cpp): the round's state.
// StartCaption() before the round, StopCaption(level) during it: "Start" and "Stop (1)" in English.
std::string StartCaption();
std::string StopCaption(int level);
