// The sounds options page: its layout table and what its controls do.

#include "screens/options/Sounds.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScrollbar.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

// Connects the sound page's switches and sliders to fields of the player's option record and runs
// the follow-up work when one of them reports. StartingCB registers the variables once the
// controls exist, then brings the enabled state of both sliders into line. ButtonsCallback sends
// each report to a handler that reads the option back, so the bound field has to hold the new
// value by then. The throttle and rotation of the test sound live in one global, so they carry on
// from one opening of the page to the next.
_SoundsTestSound sounds_test_sound;

namespace
{
using Def = _OptionsControlDef<SoundsCollectionController>;
using C = SoundsCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, S = MWIN_BUTTON_HORZ_SCROLLBAR;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, M = MWIN_ALIGN_CENTRE;

// One row per control; building, clearing and the id lookup all walk this table, so a new member
// needs a row here. Labels end at x 120 + 125 = 245 and controls start at 250, ending at 515,
// inside the background's right edge of 520.
const Def kSoundsControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 120, 165, 400, 150, M},
    {&C::m_CardSoundsText, "CardSoundsText", P, NONE, "Card Sounds", "General_CardSoundsText", 120, 175, 125, 20, R},
    {&C::m_CardSounds, "CardSounds", CH, DEF, " ", nullptr, 250, 175, 265, 20, M},
    {&C::m_CardSoundsVolText, "CardSoundsVolText", P, NONE, "Volume", "General_VolumeText", 120, 205, 125, 20, R},
    {&C::m_CardSoundsVol, "CardSoundsVol", S, DEF, "", nullptr, 250, 205, 265, 20, M},
    {&C::m_MusicText, "MusicText", P, NONE, "End Game Music", "General_EndGameMusic", 120, 255, 125, 20, R},
    {&C::m_Music, "Music", CH, DEF, " ", nullptr, 250, 255, 265, 20, M},
    {&C::m_MusicVolText, "MusicVolText", P, NONE, "Volume", "General_VolumeText", 120, 285, 125, 20, R},
    {&C::m_MusicVol, "MusicVol", S, DEF, " ", nullptr, 250, 285, 265, 20, M},
};
const _OptionsControlStyle kSoundsStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

const double kTestSoundGap = 0.1;
// Together with FIRST_DEAL_SOUND this gives slots 10 to 14; the two have to change together.
const int kDealSounds = 5;

void EnableIf(MWinButton *button, bool on)
{
    // A slot is null while its control is not built, so callers need no check of their own.
    if (!button)
        return;
    if (on)
        button->Enable();
    else
        button->Disable();
}
} // namespace

// --- Layout ---

SoundsCollectionController::SoundsCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "Sounds", ENG_FUNC)
{
}

void SoundsCollectionController::ClearControlPointers()
{
    for (const Def &d : kSoundsControls)
        this->*d.slot = nullptr;
}

bool SoundsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kSoundsControls, kSoundsStyle, ENG_FUNC);
}

// --- Behaviour ---

SoundsCC::SoundsCC(MWinScreens *screens) : SoundsCollectionController(screens) {}

void SoundsCC::StartingCB(void *)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    _ResolutionSettings *settings = m_game ? m_game.Get<OptionsHost>()->GetResolutionSettings() : nullptr;
    DebugExitIfFalse(o != nullptr && settings != nullptr, ENG_FUNC, "No user options");
    // Done before the choice is bound, so that with sound off in the display settings the switch
    // already shows Off. It overwrites the player's own option.
    if (settings->sound == 0)
        o->cardSounds = 0;
    if (MWinChoice *sounds = MWinChoice::From(m_CardSounds))
    {
        // The position in the text list is the value stored: 0 for off, 1 for on.
        sounds->ChoiceSetStringsLanguageToken(2, "Common_OffOnList");
        sounds->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&o->cardSounds), 0);
    }
    if (auto *volume = dynamic_cast<MWinHorzScrollbar *>(m_CardSoundsVol))
    {
        volume->UseLogScale(1, 1.0f);
        // The lower end stays just above zero because a logarithmic scale has no place for zero.
        volume->SetRange(0.0001f, 1.0f, 0.1f, 0.01f);
        // The binding's report arms (or plays) the test sound.
        volume->RegisterFloatVariable(&o->cardSoundVolume, 1.0f, 1);
    }
    if (MWinChoice *music = MWinChoice::From(m_Music))
    {
        music->ChoiceSetStringsLanguageToken(2, "Common_OffOnList");
        music->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&o->music), 0);
    }
    if (auto *volume = dynamic_cast<MWinHorzScrollbar *>(m_MusicVol))
    {
        volume->UseLogScale(1, 1.0f);
        volume->SetRangeInt(1, 100, 10, 1);
        volume->RegisterCharVariable(reinterpret_cast<char *>(&o->musicVolume), 1);
    }
    // With false the slider is only enabled or disabled; opening the page neither switches sound
    // on nor shows the restart message.
    CardSoundsCB(false);
    UpdateMusicControls();
    OptionsControlMoveButtons(m_screens, m_Bg);
}

bool SoundsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_CardSounds)
        CardSoundsCB(true);
    else if (button == m_Music)
        UpdateMusicControls();
    else if (button == m_CardSoundsVol)
        PlayTestSound();
    else if (button == m_MusicVol)
    {
    }
    else if (m_MainWin && button == m_MainWin->GetHideButton())
        DoneCB(true);
    else
        return false;
    // The music slider gets here through its empty branch: its binding holds the value, and the
    // report still counts as handled.
    return true;
}

void SoundsCC::CardSoundsCB(bool by_player)
{
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    _ResolutionSettings *settings = m_game.Get<OptionsHost>()->GetResolutionSettings();
    if (!o || !settings)
        return;
    EnableIf(m_CardSoundsVol, o->cardSounds != 0);
    // The cards' flights (the deal among them) follow the choice at once, not from the next
    // loading of the player.
    if (by_player)
        m_game.Get<OptionsHost>()->SetCardSoundsFromOptions();
    // Example: with sound at 0, choosing On sets it to 1 and shows the message; switching Off and
    // On again finds 1 and stays quiet.
    if (by_player && o->cardSounds && settings->sound == 0)
    {
        settings->sound = 1;
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage(EngLanguagesGetText("Sounds_RestartGameSettingMsg"));
    }
}

void SoundsCC::UpdateMusicControls()
{
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    if (o)
        EnableIf(m_MusicVol, o->music != 0);
}

void SoundsCC::PlayTestSound()
{
    const double now = m_game.Get<OptionsHost>()->GetTimeNow();
    // The first report only arms the timer, so binding the slider for the first time makes no
    // noise. Armed at 5.0, a report at 5.05 is dropped and one at 5.2 plays, moving the next
    // chance to 5.3.
    if (sounds_test_sound.next_time == 0)
    {
        sounds_test_sound.next_time = now + kTestSoundGap;
        return;
    }
    if (now < sounds_test_sound.next_time)
        return;
    // The volumes go out before the sound starts, so that it is heard at the slider's new setting.
    m_game.Get<OptionsHost>()->SetSoundVolumes();
    // From -1 the first step gives 0, slot 10; after 4 it wraps back to 0.
    sounds_test_sound.index = (sounds_test_sound.index + 1) % kDealSounds;
    m_game.Get<OptionsHost>()->PlaySoundSlot(FIRST_DEAL_SOUND + sounds_test_sound.index);
    sounds_test_sound.next_time = now + kTestSoundGap;
}

void SoundsCC::DoneCB(bool leave)
{
    m_game.Get<OptionsHost>()->SetSoundVolumes();
    if (leave)
        m_game.Get<PlayersHost>()->LeaveScreen();
}

const char *SoundsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kSoundsControls, i);
}
