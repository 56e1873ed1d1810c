// ScreenFlow (gameAll): the app's screens, the pause/exit dialog, the BACK
// key, background and foreground, the more-apps page, reset, and the audio:
// the music loop, the sound cues and the two volumes.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/platform.h"

namespace game {

class AppRoot;
class GameScreen;
class VolumePanel;

class ScreenFlow : public rt::Clip {
public:
    // The pause pair and the dialog state.
    bool Pause = false;
    bool gameDisable = false;
    int backButOpt = 0;
    bool walkLoaded = false;

    // Audio (music switch, volumes, playbacks).
    bool sound = true;
    double soundVolume = 0.5;  // music
    double svol = 0.5;         // effects
    rt::SoundHandle sc = 0;    // the music loop
    rt::SoundHandle scm = 0;   // the latest cue

    void setup() override;

    // Screens and dialog.
    void gotoScreen(const std::string& label);
    // To `label` once the room's art is in (it holds the how-to-play,
    // instructions and game screens), if the player is still where they asked;
    // asked again while it loads, the latest place wins.
    void gotoOnceArtIn(const std::string& label);
    void reset();
    void gamepfun();
    void cfun();
    void exitFun();
    void CheckKeypress(rt::Event& e);
    void sndOff();
    void sndOn();

    // Audio.
    void pauseSoundPlay();
    void pauseSoundStop();
    // The music's sound has just been made: the loop starts if it should be playing.
    void musicReady();
    void playSound(const std::string& name);
    void muteFun();
    void soundClsFun();
    void setMusicVolume(double v);
    void setEffectVolume(double v);

    // The fields the runner and the trace read, by name.
    struct Field {
        const char* name;
        rt::FieldValue (*get)(const ScreenFlow&);
    };
    static const std::vector<Field>& fields();

    AppRoot* appRoot() const;
    GameScreen* games() const;
    VolumePanel* soundMc() const;
    rt::DisplayObject* exitBg() const { return childByName("exitBg"); }
    std::string screen() const { return currentFrameLabel(); }

private:
    bool musicOn_ = false;  // the loop was started and not stopped since
    // The pause as the volume panel found it.
    bool pauseBeforePanel_ = false, disableBeforePanel_ = false;
    std::string afterArt_;  // where gotoOnceArtIn goes once the room's art is in (the latest asked)
    // The walkthrough and the pause screen keep the music off until they are left.
    bool musicHeldOff() const;
    void startUp();
    void enterScreen(const std::string& label);
    void wireDialog(bool on);
    void openMoreApps();
    void exposeFields();
};

}  // namespace game
