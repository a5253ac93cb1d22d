// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the start-up phase, keeping the window in front, the task bar and the quit sequence.
#include <exception>
#include <utility>

#include "app/artwork.h"
#include "app/game_form.h"
#include "app/letter_language.h"
#include "app/program.h"
#include "app/startup_preload.h"
#include "app/unit_routines.h"
#include "base/ascii.h"
#include "media/file_lookup.h"
#include "media/media_places.h"
#include "media/picture_file.h"
#include "media/sound.h"
#include "toolkit/application.h"

namespace {

// The folder of the program's file without a final separator (the root keeps its own),
// in lower case.
std::string programFolder(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of('/');
    return ascii::lowerCased(slash == std::string::npos ? "." : slash == 0 ? "/" : std::string_view(programPath).substr(0, slash));
}

// A folder that programFolder lower-cased, as it is named on disk, capitals and all.
std::string onDisk(const std::string& folder) { return media::findFolder(folder).value_or(folder); }

// The places media files are found in, from the program's folder as programFolder gives it.
media::MediaPlaces placesFor(const LaunchOptions& launch, const std::string& folder)
{
    return media::mediaPlaces(launch.userFolder, onDisk(folder));
}

// Background n's file in the places: its bitmap, else its JPEG; "" when there is neither.
std::string backgroundFile(const media::MediaPlaces& places, int n)
{
    const std::string stem = "#_background" + std::to_string(n);
    return media::findMedia(places, {stem + ".bmp", stem + ".jpg"}).value_or("");
}

} // namespace

std::string firstBackgroundFile(const LaunchOptions& launch, const std::string& programPath)
{
    return backgroundFile(placesFor(launch, programFolder(programPath)), 1);
}

StartupPreload StartupPreload::forGame(const LaunchOptions& launch, const std::string& programPath)
{
    StartupPreload preload;
    preload.fonts = toolkit::FontsLoading(TGameForm::sceneFonts());
    if (const std::string background = firstBackgroundFile(launch, programPath); !background.empty())
        preload.firstBackground = media::PictureLoading(background, toolkit::PixelAllocator(preload.pictureMemory));
    return preload;
}

void TGameForm::FormCreate(Element*)
{
    toolkit::Application& app = application();
    platform::Platform& desktop = app.platform();
    coverScreen();

    state.AppDir = programFolder(desktop.programPath());
    mediaPlaces = placesFor(launch, state.AppDir);
    app.ignoreAltEscape(launch.lockOut);
    // A catch sound that exists but cannot be opened is reported once the window is ready;
    // the rest of the start-up still runs, so the hens have their pictures.
    std::exception_ptr failure;
    try {
        state.CatchSoundData = media::LoadWaveFile(mediaFile({"#_hen-catch.wav"}));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Every media file is found by its full path; the current directory only matters to files
    // named on their own.
    desktop.setCurrentDirectory(onDisk(state.AppDir));

    try {
        loadBackground(1);
    } catch (const std::exception&) {
        if (!failure)
            failure = std::current_exception();
    }
    for (Picture* hen : {Image1, Image2, Image3, Image4})
        hen->assign(*VogelRight);
    for (Picture* hen : {Image5, Image6, Image7, Image8})
        hen->assign(*VogelLeft);
    Tavro2->assign(*Tavro1);
    GameForm->setDoubleBuffered(true);
    hideTaskBar->execute();
    desktop.inhibitScreenSaver(true);  // the screen-saver-running flag
    if (failure)
        std::rethrow_exception(failure);
}

void TGameForm::coverScreen()
{
    const toolkit::Size screen = application().screenSize();
    GameForm->setBounds({0, 0, screen.width, screen.height});
    placeBackground();
}

void TGameForm::screenChanged()
{
    // The hens keep their places relative to the screen; their letters follow at once, also while
    // the hens stand still (levels 1 to 3, or paused).
    coverScreen();
    placeLetters();
}

bool TGameForm::loadBackground(int n)
{
    // The first file found decides: a damaged bitmap does not fall back to the JPEG, nor a damaged
    // file of the user's to the default set.
    const std::string found = backgroundFile(mediaPlaces, n);
    // What start-up read ahead serves the first load only, and only if it is the file found now.
    media::PictureLoading readAhead = std::exchange(firstBackground_, {});
    if (found.empty())
        return false;
    Background->setGraphic(readAhead.path() == found ? readAhead.take() : media::loadPictureFile(found, application().pictureMemory()));
    return true;
}

std::string TGameForm::mediaFile(std::initializer_list<std::string> names) const
{
    return media::findMedia(mediaPlaces, names).value_or("");
}

std::string TGameForm::letterSoundFile(char letter) const
{
    return media::findMedia(mediaPlaces, [&](const media::MediaPlace& place) { return letterSoundNames(place, launch.language, letter); })
        .value_or("");
}

void TGameForm::StartTimerTimer(Timer&)
{
    StartTimer->setEnabled(false);
    hideTaskBar->execute();
    application().platform().raiseWindow();
    application().platform().inhibitScreenSaver(true);
}

void TGameForm::ApplicationEvents1Deactivate()
{
    if (!state.KeepInFront)
        return;
    application().minimize();
    application().restore();
}

// A desktop may turn a shortcut into a close request (GNOME through Xwayland does so with Alt+F4,
// which is the game's own key and never closes its window), and a child mashing keys finds it.
// So while the game owns the desktop only its own end closes it; a signal or the end of the
// session still does (they are no close request). Once the quit sequence has begun the desktop is
// being given back, and a close request ends the game at once.
void TGameForm::FormCloseQuery(Element*, bool& CanClose) { CanClose = !state.KeepInFront; }

// There is no task bar to hide: hiding it stands for locking the desktop, showing it for letting go.
void TGameForm::hideTaskBarExecute() { application().platform().lockDesktop(true); }

void TGameForm::showTaskBarExecute() { application().platform().lockDesktop(false); }

void TGameForm::hideAndEndExecute()
{
    state.KeepInFront = false;
    application().processMessages();
    Delay(10);
    showTaskBar->execute();
    Delay(10);
    application().platform().minimiseWindow();
    Delay(10);
    application().terminate();
    Delay(10);
    application().platform().exitProcess(0);
}

void TGameForm::FormDestroy(Element*)
{
    showTaskBar->execute();
    application().platform().inhibitScreenSaver(false);
}
