// SPDX-License-Identifier: GPL-3.0-or-later
// Touching hens: catching a live hen, turning it into a ball, an armed ball costing a life, and
// the touch gate that makes one touch count once.
#include "app/game_form.h"
#include "media/sound.h"
#include "toolkit/application.h"

namespace {

// The dust cloud is 77 pixels square; this puts its centre on the pointer.
constexpr int DustHalf = 38;

void playCatchSound(TGameForm& form)
{
    if (form.state.LetterSoundOn)
        return;
    // With the sound in memory a catch looks for no file.
    const std::vector<uint8_t>* data = form.state.CatchSoundData.get();
    media::PlayWave(form.application().platform(), data ? std::string() : form.mediaFile({"#_hen-catch.wav"}), data);
}

void playExplosionSound(TGameForm& form)
{
    if (form.state.LetterSoundOn)
        return;
    media::PlayWaveFile(form.application().platform(), form.mediaFile({"#_hen-explode.wav"}));
}

// Shows the dust cloud centred on the pointer.
void showDust(TGameForm& form)
{
    form.state.CursorPoint = form.application().cursorPos();
    Picture& dust = *form.VogelDust;
    dust.setBounds(form.state.CursorPoint.x - DustHalf, form.state.CursorPoint.y - DustHalf, dust.width(), dust.height());
    dust.show();
}

} // namespace

void TGameForm::Vogel1MouseMove(Element& Sender, int, int)
{
    // The gate: only the first call since the pointer last crossed the bare window (or a key
    // went down) acts, so a touch that arrives as a move and as a pointer-enter counts once.
    ++state.TouchCount;
    if (state.TouchCount > 1 || !TavroTimer->enabled() || state.LevelChangeBusy)
        return;

    // The sprite's letter label has the digit of the sprite's name: Image3 goes with Label3.
    // Only the eight hens have one; the other sprites sharing this handler are never touchable.
    auto* sprite = dynamic_cast<Picture*>(&Sender);
    const std::string& name = Sender.name();
    auto* label = name.size() > 5 ? dynamic_cast<Label*>(findComponent("Label" + name.substr(5, 1))) : nullptr;
    if (!sprite || !label)
        return;

    toolkit::Application& app = application();
    const bool liveHen = isLiveHen(*sprite);
    // A finger's touch that catches a hen or hits a ball is spent on it: lifted, it clicks nothing,
    // so tapping hens does not flip the letters each time. A fresh ball does nothing and spends nothing.
    if (liveHen || state.Level <= 2 || sprite->enabled())
        app.spendTouch();
    if (liveHen) {
        --state.HensLeft;
        if (state.HensLeft == 0) {
            HenAnzeige->setCaption("0");
            HenCountBar->setPosition(0);
        }
    }

    if (state.Level <= 2) {
        sprite->hide();
        label->hide();
        playCatchSound(*this);
    } else {
        if (liveHen && state.BallMode) {
            // The hen turns into a ball that flies on; it is harmless until the balls are armed
            // one full EnableTimer period after the latest catch, or until it meets an edge.
            sprite->setEnabled(false);
            EnableTimer->setEnabled(false);
            sprite->assign(sprite->helpContext() == +1 ? *BallRight : *BallLeft);
            label->hide();
            playCatchSound(*this);
            EnableTimer->setEnabled(true);
            sprite->setHint("");
        } else if (liveHen) {
            sprite->hide();
            label->hide();
            playCatchSound(*this);
        } else if (sprite->enabled()) {
            // An armed ball: a life is lost.
            playExplosionSound(*this);
            --state.Lives;
            if (state.Lives == 2)
                Tavro2->hide();
            else
                Tavro1->hide();
            const toolkit::Size screen = app.screenSize();
            if (state.Lives < 1) {
                showDust(*this);
                repaintNow();
                app.platform().sleep(500);
                endGame->execute();
            } else {
                // A blocking pause: nothing moves and the clock stands still. The cloud shows
                // with the pointer hidden, then the pointer waits at the centre of the screen.
                showDust(*this);
                disableImages->execute();
                app.showCursor(false);
                repaintNow();
                app.platform().sleep(3000);
                app.setCursorPos({screen.width / 2, screen.height / 2});
                VogelDust->hide();
                repaintNow();
                app.showCursor(true);
                app.platform().sleep(1500);
                enableImages->execute();
            }
        }
        repaintNow();
    }

    if (state.HensLeft == 0)
        changeLevel();

    HenAnzeige->setCaption(std::to_string(state.HensLeft));
    HenCountBar->setPosition(state.HensLeft);
    app.processMessages();
    repaintNow();
}

void TGameForm::FormMouseEnter(Element* Entered)
{
    for (Picture* hen : hens())
        if (Entered == hen) {
            Vogel1MouseMove(*hen, 0, 0);
            return;
        }
}

void TGameForm::FormMouseMove(int, int)
{
    // The pointer crossed the bare window: the next touch counts again.
    state.TouchCount = 0;
}
