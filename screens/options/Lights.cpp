// The lights: the player's defaults, the preset colours and the Lights page.

#include "screens/options/Lights.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScrollbar.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<LightsCollectionController>;
using C = LightsCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, LB = MWIN_BUTTON_LABEL, CH = MWIN_BUTTON_CHOICE,
                      S = MWIN_BUTTON_HORZ_SCROLLBAR, CO = MWIN_BUTTON_COLOUR;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign M = MWIN_ALIGN_CENTRE;

// Each row ties a member pointer to its control: id, type, texture, text and language token, then
// x, y, width, height and alignment. The same table builds the page, clears the pointers and
// supplies the control ids, so a new control needs a row here as well as a member in the class.
const Def kLightsControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 20, 105, 290, 270, M},
    {&C::m_AmbientLevelText, "AmbientLevelText", LB, NONE, "Ambient Light Level", "Lights_AmbientLevelText", 55, 108,
     219, 18, M},
    {&C::m_AmbientLevel, "AmbientLevel", S, DEF, " ", nullptr, 38, 126, 250, 21, M},
    {&C::m_SystemText, "SystemText", LB, NONE, "Light System", "Lights_SystemText", 55, 147, 219, 18, M},
    {&C::m_System, "System", CH, DEF, " ", nullptr, 38, 166, 250, 21, M},
    {&C::m_ColourSetText, "ColourSetText", LB, NONE, "Light Colour", "Lights_ColourSetText", 55, 188, 219, 18, M},
    {&C::m_ColourSet, "ColourSet", CH, DEF, " ", nullptr, 38, 207, 250, 21, M},
    {&C::m_CustomColour, "CustomColour", CO, NONE, " ", nullptr, 38, 230.37f, 250, 53, M},
    {&C::m_PosSetText, "PosSetText", LB, NONE, "Light Position", "Lights_PosSetText", 55, 284, 219, 18, M},
    {&C::m_PosSet, "PosSet", CH, DEF, " ", nullptr, 38, 303, 250, 21, M},
    {&C::m_HeightText, "HeightText", LB, NONE, "Light Height", "Lights_HeightText", 55, 324, 219, 18, M},
    {&C::m_Height, "Height", S, DEF, " ", nullptr, 38, 342, 250, 21, M},
    {&C::m_RenderBg, "RenderBg", P, "Back3", "", nullptr, 330, 105, 290, 270, M},
};
const _OptionsControlStyle kLightsStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// Indexed by colour set 0 to 3. Set 4, the player's own colour, has no row and must not be used as
// an index here.
const float kPresetColours[4][3] = {{1.0f, 1.0f, 1.0f}, {0.9f, 0.8946f, 0.8109f}, {0.85f, 0.89f, 1.0f},
                                    {1.0f, 0.92f, 0.9f}};
const int kMainMenu = 2;

const char *LightsPositionText(int entry, MWinButton *, void *)
{
    // The buffer is shared by all calls, so a returned name lasts only until the next call.
    // Entries 0 to 8 give "A" to "I"; an entry outside that range falls back to "A".
    static char text[4];
    snprintf(text, sizeof(text), "%c", 'A' + (entry >= 0 && entry < 9 ? entry : 0));
    return text;
}
} // namespace

void LightsSetupMainColourInOptions(int colour_set, _LightOptions *options)
{
    if (!options)
        return;
    if (colour_set >= 0 && colour_set <= 3)
    {
        for (int k = 0; k < 3; k++)
            options->colour[k] = kPresetColours[colour_set][k];
    }
    else if (colour_set != 4)
        DebugError(ENG_FUNC, "Unexpected setting %d", colour_set);
}

void LightsSetDefaultOptions(_LightOptions *options)
{
    if (!options)
        return;
    options->ambientLevel = 0.2f;
    // System 1 is the point light, the value ApplyLights tests for before it enables the position
    // and height controls.
    options->lightSystem = 1;
    options->colourSet = 0;
    options->colour[0] = 1;
    options->colour[1] = 0.8f;
    options->colour[2] = 0.6f;
    options->position = 1;
    options->height = 15;
    // Runs last, so the preset of set 0 replaces the three values above: the colour ends as 1, 1,
    // 1 and not 1, 0.8, 0.6.
    LightsSetupMainColourInOptions(options->colourSet, options);
}

// --- Layout ---

LightsCollectionController::LightsCollectionController(MWinScreens *screens)
    : OptionsPageLayout(screens, "Lights", ENG_FUNC)
{
}

void LightsCollectionController::ClearControlPointers()
{
    // The pointers are reached through the table, so a member without a row would not be reset
    // here.
    for (const Def &d : kLightsControls)
        this->*d.slot = nullptr;
}

bool LightsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kLightsControls, kLightsStyle, ENG_FUNC);
}

// --- Behaviour ---

void LightsCC::StartingCB(void *)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    DebugExitIfFalse(o != nullptr, ENG_FUNC, "No user options");
    // Still needed if the check above returns, because the reference below is made from this
    // pointer.
    if (!o)
        return;
    // The controls below are given the addresses of fields inside the player's options, not of a
    // working copy. Those options must therefore stay in place while the page is in use, and there
    // is no separate step that saves or cancels a change.
    _LightOptions &l = o->lightOptions;
    if (auto *ambient = dynamic_cast<MWinHorzScrollbar *>(m_AmbientLevel))
    {
        ambient->SetRange(0, 0.6f, 0.1f, 0.01f);
        ambient->RegisterFloatVariable(&l.ambientLevel, 1, 0);
    }
    if (MWinChoice *system = MWinChoice::From(m_System))
    {
        system->ChoiceSetStringsLanguageToken(2, "Lights_SystemList");
        // The choice works on a char variable, so the field behind the cast has to stay one byte
        // wide. The same holds for the colour set and the position below.
        system->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&l.lightSystem), 0);
    }
    if (MWinChoice *set = MWinChoice::From(m_ColourSet))
    {
        // Five entries: 0 to 3 are the rows of kPresetColours and 4 is the player's own colour.
        set->ChoiceSetStringsLanguageToken(5, "Lights_ColList");
        set->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&l.colourSet), 0);
    }
    if (MWinColour *colour = MWinColour::From(m_CustomColour))
        colour->RegisterColourVariable(l.colour);
    if (MWinChoice *pos = MWinChoice::From(m_PosSet))
    {
        // The count has to match the range LightsPositionText accepts: a tenth entry would be
        // shown as "A" again.
        pos->ChoiceSetStringsCallback(9, LightsPositionText, nullptr);
        pos->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&l.position), 0);
    }
    if (auto *height = dynamic_cast<MWinHorzScrollbar *>(m_Height))
    {
        // The default height of 15 lies inside this range, as the default ambient level of 0.2
        // lies inside 0 to 0.6.
        height->SetRange(5, 50, 5, 0.5f);
        height->RegisterFloatVariable(&l.height, 1, 0);
    }
    const bool main_menu = m_game.Get<PlayersHost>()->GetGameState() == kMainMenu;
    if (main_menu)
    {
        m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
        m_game.Get<OptionsHost>()->SetCameraView(-1);
        m_game.Get<OptionsHost>()->UpdateCameraLightsAndBoard();
    }
    else if (m_RenderBg && m_Bg)
    {
        // While playing, the real table behind the options is the preview.
        float x, y, w, h;
        // RenderBg starts at x 330 in the table, beside Bg. Here it takes over Bg's area and is
        // hidden, before the buttons are moved below.
        m_Bg->GetArea(&x, &y, &w, &h);
        m_RenderBg->SetPosAndSize(x, y, w, h);
        m_RenderBg->Hide();
    }
    OptionsControlMoveButtons(m_screens, m_Bg);
    if (main_menu)
    {
        // The viewport is set by the cameras page, which is reached only if the screens object is
        // also an OptionsPageSource. If either cast fails, this step is skipped and the rest of
        // the page still works.
        if (auto *source = dynamic_cast<OptionsPageSource *>(m_screens))
        {
            if (auto *cameras = dynamic_cast<CamerasCC *>(source->GetOptionsPage(OPTIONS_PAGE_CAMERAS)))
                cameras->SetPreviewViewport();
        }
    }
    // Brings the colour control, the enabled controls and the scene into line with the stored
    // options before the player touches anything.
    ApplyLights();
}

void LightsCC::ApplyLights()
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!o)
        return;
    _LightOptions &l = o->lightOptions;
    MWinChoice *set = MWinChoice::From(m_ColourSet);
    // The selection shown in the control wins; the stored value is used only when there is no such
    // control.
    const int colour_set = set ? set->ChoiceGetSel() : l.colourSet;
    LightsSetupMainColourInOptions(colour_set, &l);
    if (MWinColour *colour = MWinColour::From(m_CustomColour))
    {
        // The preset has to be in the options before this call, since the control takes its colour
        // from that variable.
        colour->UpdateFromVariable(0);
        // The control writes back its own nearest colour; a preset stays exact.
        LightsSetupMainColourInOptions(colour_set, &l);
    }
    MWinChoice *system = MWinChoice::From(m_System);
    const bool point = (system ? system->ChoiceGetSel() : l.lightSystem) == 1;
    OptionsEnableIf(m_PosSetText, point);
    OptionsEnableIf(m_PosSet, point);
    OptionsEnableIf(m_HeightText, point);
    OptionsEnableIf(m_Height, point);
    // The scene lights are set up before the table is updated. Without a GenClass only the update
    // below runs.
    if (GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass())
        gen->SetupLights();
    m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
}

bool LightsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_System || button == m_ColourSet || button == m_PosSet)
        ApplyLights();
    else if (button == m_AmbientLevel || button == m_Height)
    {
        m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
        ApplyLights();
    }
    else if (button == m_CustomColour)
    {
        // A colour picked by hand is the player's own colour set.
        if (MWinChoice *set = MWinChoice::From(m_ColourSet))
            set->ChoiceSetSel(4, 0);
        m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
        // Set 4 has to be selected by now. With preset 2 still selected, ApplyLights would write
        // 0.85, 0.89, 1 over the colour just picked.
        ApplyLights();
    }
    else if (button->IsHideButtonOfParentWindow())
    {
        // Returns at once, so the note below is logged only for a changed control and not for
        // leaving the page.
        m_game.Get<PlayersHost>()->LeaveScreen();
        return true;
    }
    else
        return false;
    if (const _LightOptions *l = m_game.Get<PlayersHost>()->GetUserOptions()
                                     ? &m_game.Get<PlayersHost>()->GetUserOptions()->lightOptions
                                     : nullptr)
        DebugNote("Lights: [%s] changed: system %d, colour set %d, position %d, height %.1f, ambient %.2f.",
                  button->GetID(), (int)l->lightSystem, (int)l->colourSet, (int)l->position, l->height,
                  l->ambientLevel);
    return true;
}

const char *LightsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kLightsControls, i);
}
