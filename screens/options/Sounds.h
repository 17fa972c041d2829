#pragma once
// The sounds options page (screen 33): card sounds and the end-of-game music, each switched on
// or off with a volume slider. Moving the card-volume slider plays a deal sound at the new
// volume, at most one every 0.1 s.

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

// The test sound's state for the whole run: when the next one may play (0 until the first
// report arms it) and the last of the five deal sounds played (-1 for none yet).
struct _SoundsTestSound
{
    double next_time = 0;
    int index = -1;
};
extern _SoundsTestSound sounds_test_sound;

class SoundsCollectionController : public OptionsPageLayout
{
public:
    explicit SoundsCollectionController(MWinScreens *screens);

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_CardSoundsText = nullptr, *m_CardSounds = nullptr;
    MWinButton *m_CardSoundsVolText = nullptr, *m_CardSoundsVol = nullptr;
    MWinButton *m_MusicText = nullptr, *m_Music = nullptr, *m_MusicVolText = nullptr, *m_MusicVol = nullptr;

protected:
    void ClearControlPointers() override;
};

class SoundsCC : public SoundsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_SOUNDS;
    static constexpr const char *SCREEN_NAME = "SoundsCC";
    static const char *ScreenControlId(int i);
    // The first of the five deal sounds' slots.
    static constexpr int FIRST_DEAL_SOUND = 10;

    explicit SoundsCC(MWinScreens *screens);
    ~SoundsCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // The card-sound switch: enables the volume slider; asked for by the player while sound is
    // off, sound is switched on for the next program start and the player told so.
    void CardSoundsCB(bool by_player);
    void UpdateMusicControls();
    void PlayTestSound();
    // Applies the volumes; with leave also leaves the page.
    void DoneCB(bool leave);
};
