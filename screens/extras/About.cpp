// The About screen and the What's New popup (see About.h).

#include "screens/extras/About.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"
#include "records/GameIds.h"
#include "screens/extras/ExtrasLayout.h"
#include "screens/extras/Various.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _ExtrasControlDef<AboutCollectionController>;
using C = AboutCollectionController;
// Short names for the MWin constants keep each row of the layout table below compact. DEF and NONE
// go in the look column, next to literal look names such as "Back1" and "Black".
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, LABEL = MWIN_BUTTON_LABEL, SCRIPT = MWIN_BUTTON_SCRIPT;
const _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE;

// The row is the single place where a control is tied to its member.
// AddMainWinWindowButtonsToWindowNormal, ClearControlPointers and ScreenControlId walk this same
// table, so a new control needs a member in the header and a row here. Some texts are
// placeholders: StartingCB replaces those of m_Title, m_Version and m_Copyright. m_Details has to
// stay a SCRIPT control, because StartingCB asks MWinScriptButton::From for its script.
const Def kAboutControls[] = {
    {&C::m_Frame1, "Frame1", LABEL, "Back1", "", nullptr, 160, 5, 320, 392.1f, 1, 1, CENTRE},
    {&C::m_Title, "Title", LABEL, NONE, "CORVELLA", nullptr, 165, 10, 310, 25, 1.6f, 1.74f, CENTRE},
    {&C::m_Version, "Version", LABEL, NONE, "Version", "Startup_Version", 177.5f, 45, 285, 17, 0.9f, 0.95f, CENTRE},
    {&C::m_Copyright, "Copyright", LABEL, NONE, "", nullptr, 177.5f, 375, 285, 15, 0.9f, 0.95f, CENTRE},
    {&C::m_BoxExtra, "BoxExtra", LABEL, "Back2", "", nullptr, 177.5f, 300, 285, 60, 1, 1, CENTRE},
    {&C::m_Extra1, "Extra1", LABEL, NONE, "extra info", nullptr, 233.75f, 310, 172.5f, 18, 0.9f, 0.95f, CENTRE},
    {&C::m_Extra2, "Extra2", LABEL, NONE, "Extra Info Details", nullptr, 233.75f, 330, 172.5f, 25, 1, 1, CENTRE},
    {&C::m_SendUser, "SendUser", PUSH, DEF, "Send User", nullptr, 580, 5, 55, 25, 0.75f, 0.9f, CENTRE},
    {&C::m_GetUser, "GetUser", PUSH, DEF, "Get User", nullptr, 580, 35, 55, 25, 0.75f, 0.9f, CENTRE},
    {&C::m_WhatsNew, "WhatsNew", PUSH, DEF, "What's New?", "About_WhatsNew", 125, 415, 90, 25, 1, 1, CENTRE},
    {&C::m_HomePage, "HomePage", PUSH, DEF, "Home Page", "Startup_HomePage", 225, 415, 90, 25, 1, 1, CENTRE},
    {&C::m_Log, "Log", PUSH, DEF, "Logs", "About_Log", 425, 415, 90, 25, 1, 1, CENTRE},
    {&C::m_Forums, "Forums", PUSH, DEF, "Forums", "About_Forums", 325, 415, 90, 25, 1, 1, CENTRE},
    {&C::m_PlayPhone, "PlayPhone", PUSH, DEF, "PlayPhone", nullptr, 580, 65, 55, 25, 0.75f, 0.9f, CENTRE},
    {&C::m_ExtraAction, "ExtraAction", PUSH, DEF, "Info.", nullptr, 408, 310, 50, 20, 1, 1, CENTRE},
    {&C::m_DetailsBack, "DetailsBack", LABEL, "Back2", "", nullptr, 177.5f, 75.97f, 285, 211.89f, 1, 1, CENTRE},
    {&C::m_Details, "Details", SCRIPT, "Black", "", nullptr, 179.5f, 77.97f, 281, 207.89f, 0.9f, 0.95f, CENTRE},
};
const _ColourRGBA kText = {1, 1, 1, 0.7f};
// The window starts at y 30 and is 450 high, so it ends at 480. The lowest table controls end at
// 415 + 25 = 440, which leaves 10 units below them.
const _OptionsWindowDef kAboutWindow = {0,      30,         640,   450, 0, 1, "About", "About_Title", DEF, NONE,
                                       "Main", {1, 1, 1, 0.7f}, 1, 1, CENTRE};

const char *const kNotice = "(c) 2026 Quillfen Games. All rights reserved.";

// Appends text to a string that must already be terminated, and cuts it to fit. With size 8 and 5
// characters used, snprintf gets 3 bytes and writes at most 2 characters and the terminator. With
// 7 used, 7 + 1 < 8 is false and the buffer stays as it is.
void Append(char *buffer, unsigned size, const char *text)
{
    const size_t used = strlen(buffer);
    if (used + 1 < size)
        snprintf(buffer + used, size - used, "%s", text);
}
} // namespace

// --- Layout ---

AboutCollectionController::AboutCollectionController(MWinScreens *screens)
    : MWinFullScreenController("About", false)
{
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Goes through the table's member pointers, so a control added to the table is cleared here
// without another edit.
void AboutCollectionController::ClearControlPointers()
{
    for (const Def &d : kAboutControls)
        this->*d.slot = nullptr;
}

MWinWindow *AboutCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, kAboutWindow, ENG_FUNC);
}

// The result of the table build is kept in ok and returned at the end, so the styling still
// reaches the controls that were added when another one failed. Each pointer is tested because a
// failed control leaves a null member.
bool AboutCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = ExtrasAddControls(this, window, kAboutControls, "Main", kText, ENG_FUNC);
    if (m_Title)
    {
        // The title gets its own alpha of 0.8 in place of the 0.7 that kText gives the whole
        // table.
        const _ColourRGBA title = {1, 1, 1, 0.8f};
        m_Title->SetTextColour(&title);
    }
    if (m_Extra1)
        m_Extra1->SetColourMultiplier(1, 1, 1, 0.547f);
    if (m_PlayPhone)
        m_PlayPhone->Hide();
    return ok;
}

// --- Behaviour ---

AboutCC::AboutCC(MWinScreens *screens) : AboutCollectionController(screens) {}

// The object owns both text blocks. Each is released under the same tag string it was allocated
// with, so the two have to be changed together.
AboutCC::~AboutCC()
{
    if (m_credits)
        EngFree(m_credits, 1, "AboutCC::StartingCB");
    m_credits = nullptr;
    FreeWhatsNewText();
}

void AboutCC::BuildCreditsText(char *buffer, unsigned size)
{
    // A size of 0 has to be turned away before the terminator is written, since even an empty
    // string needs one byte.
    if (!buffer || size == 0)
        return;
    // Append finds the end of the text with strlen, so the buffer must be a valid empty string
    // before the first call.
    buffer[0] = 0;
    static const char *const kCredits[] = {
        "<1>created by\n<2>Quillfen Games\n<3>https://www.quillfen.example\n\n",
        "<1>the Classic and Large Print decks\n<2>https://www.quillfen.example/decks\n\n",
        "<1>cartoon art\n<2>https://www.quillfen.example/art\n\n",
        "<1>board textures\n<2>Quillfen Studio Textures\n<3>https://www.quillfen.example/textures\n\n",
        "<1>music\n<2>Autumn Patience Waltz\n<3>arranged by the Quillfen Ensemble\n",
    };
    for (const char *line : kCredits)
        Append(buffer, size, line);
}

// The entries run from the newest version to the oldest and the note goes in last. Because Append
// cuts at the end of the buffer, a history that outgrows ABOUT_TEXT_SIZE loses the note first and
// then the oldest entries.
void AboutCC::BuildWhatsNewText(char *buffer, unsigned size, bool with_note)
{
    if (!buffer || size == 0)
        return;
    buffer[0] = 0;
    static const char *const kHistory[] = {
        "<1<New in version 6.70\n\n",
        "<2<. The playing boards were updated.\n",
        "<2<. Internal updates and fixes.\n",
        "<3<Scores were reset for this version because the scoring system changed.\n",
        "\n\n",
        "<1<New in version 6.40\n\n",
        "<2<. Log entries can now be read from the About screen.\n",
        "\n\n",
        "<1<New in version 6.36\n\n",
        "<2<. Card sizes were adjusted.\n",
        "<2<. The cameras were updated.\n",
        "<2<. New boards were added.\n",
        "<2<. The game speed can be changed while viewing scores.\n",
        "\n\n",
        "<1<New in version 6.00\n\n",
        "<2<. Quick moves work with either mouse button.\n",
        "<2<. A faster cursor can be chosen: \"Cursor Speed\" in Options.\n",
        "<2<. A game-speed option, with separate high-score lists for each speed.\n",
        "<2<. Quick moves that do nothing reduce the score slightly.\n",
        "<2<. Scores can be shown during play with 'S' or from the menu.\n",
        "<2<. The Friends system was updated.\n",
        "<2<. Many other minor changes.\n",
        "\n\n",
    };
    for (const char *line : kHistory)
        Append(buffer, size, line);
    if (with_note)
        Append(buffer, size, "<4>This message can also be viewed from the About screen.\n");
}

// Runs in two passes when no game is being played. The first pass sets m_redirect, goes to the
// main menu and back to this screen, and returns without filling anything. The next pass finds
// m_redirect set, skips that block and fills the controls. During play the first pass goes on to
// fill them itself.
void AboutCC::StartingCB(void *)
{
    if (!m_redirect)
    {
        // Must be set before the GotoScreen calls below. Otherwise the start that they lead to
        // would redirect again and the screen would not get filled.
        m_redirect = 1;
        // With no game object there is no state to ask for, so that case is treated like not
        // playing and takes the redirect.
        if (!m_game || m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_PLAYING)
        {
            m_screens->GotoScreen(KIV_SCREEN_MAIN, nullptr);
            m_screens->GotoScreen(KIV_SCREEN_ABOUT, nullptr);
            return;
        }
        if (m_MainWin)
            m_MainWin->CenterAllButtons(1, 1);
    }
    // Counted after the redirect block, so the pass that only changes screens does not add to it.
    m_fills++;
    char version[64];
    // Joins the translated word and the version number in one string, replacing the bare word from
    // the table. Without a game the number is made from 0.0f, and snprintf cuts anything beyond 63
    // characters.
    snprintf(version, sizeof(version), "%s %s", EngLanguagesGetText("Startup_Version"),
             EngMiscGetFloatAsString(m_game ? m_game.Get<OptionsHost>()->GetGameVersion() : 0.0f));
    if (m_Version)
        m_Version->SetText(version);
    if (m_Copyright)
        m_Copyright->SetText(kNotice);
    if (m_Title && m_game)
        m_Title->SetText(m_game.Get<OptionsHost>()->GetProductDisplayName());
    for (MWinButton *b : {m_SendUser, m_GetUser, m_PlayPhone})
        if (b)
            b->Hide();
    if (m_Details)
    {
        // The screen can be started many times on one object. The block of the previous visit is
        // released here, or its pointer would be lost when m_credits is assigned again.
        if (m_credits)
            EngFree(m_credits, 1, "AboutCC::StartingCB");
        m_credits = static_cast<char *>(EngMalloc(ABOUT_TEXT_SIZE, "AboutCC::StartingCB", 1));
        if (m_credits)
        {
            MWinScriptButton *script = MWinScriptButton::From(m_Details);
            if (script)
            {
                // Styles 1 to 3 correspond to the numbers in the <1>, <2> and <3> marks of the
                // credits, so a new mark number there needs a style here.
                script->SetStyle(1, 0.686f, 0.302f, 0.263f, 0.8f, 0.8f);
                script->SetStyle(2, 0.973f, 0.722f, 0.325f, 1, 1);
                script->SetStyle(3, 0.945f, 1, 0.678f, 0.8f, 0.8f);
                BuildCreditsText(m_credits, ABOUT_TEXT_SIZE);
                script->SetScriptText(m_credits);
            }
        }
    }
    // The extra-info box is hidden and the credits panel grows down over its place. With the
    // table's numbers the box ends at 300 + 60 = 360 and the panel starts at 75.97, so its height
    // becomes 284.03 instead of 211.89. The bottom edge comes from the box and not from the
    // panel's old height, so a repeated fill gives the same size.
    if (m_BoxExtra)
    {
        for (MWinButton *b : {m_BoxExtra, m_Extra1, m_Extra2, m_ExtraAction})
            if (b)
                b->Hide();
        if (m_DetailsBack && m_Details)
        {
            const _Dimension *box = m_BoxExtra->GetAreaP();
            const _Dimension *back = m_DetailsBack->GetAreaP();
            m_DetailsBack->SetPosAndSize(back->x, back->y, back->width, box->y + box->height - back->y);
        }
    }
    // Fits the text inside its panel as it stands now, 2 units in at the sides and 4 at top and
    // bottom. From a panel height of 284.03 the text gets 276.03. This has to follow the resize
    // above, or the text would keep to the shorter panel.
    if (m_DetailsBack && m_Details)
    {
        const _Dimension *back = m_DetailsBack->GetAreaP();
        m_Details->SetPosAndSize(back->x + 2, back->y + 4, back->width - 4, back->height - 8);
    }
    // Clears the flag so that the next visit from the menus takes the redirect again.
    m_redirect = 0;
}

// Returns true for a button handled here and false for others, such as m_ExtraAction.
bool AboutCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // Also keeps a null button from matching a member that is null because its control could not
    // be added.
    if (!button)
        return false;
    if (m_MainWin && button == m_MainWin->GetHideButton())
    {
        if (m_game && m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_PLAYING)
            m_game.Get<PlayersHost>()->LeaveScreen();
        else
            m_screens->GotoScreen(KIV_SCREEN_MAIN, nullptr);
        return true;
    }
    // The click counts as handled even when ShowWhatsNew reports that the popup could not be
    // opened.
    if (button == m_WhatsNew)
    {
        ShowWhatsNew();
        return true;
    }
    // Both buttons open a page in the same way and differ only in the setting that supplies the
    // path.
    if (button == m_HomePage || button == m_Forums)
    {
        const char *path = EngSecuritySettingsGetValue(
            button == m_HomePage ? ABOUT_SETTING_PRODUCT_PAGE : ABOUT_SETTING_FORUM_PAGE, "");
        VariousGoOnlineToMakerPage(GetMWin(), nullptr, path, false, false, true, false);
        return true;
    }
    if (button == m_Log)
    {
        m_screens->GotoScreen(KIV_SCREEN_LOG, nullptr);
        return true;
    }
    return false;
}

// May be called repeatedly, since the pointer is cleared after the release. The destructor, the
// popup's completion and ShowWhatsNew all rely on this.
void AboutCC::FreeWhatsNewText()
{
    if (m_whats_new)
        EngFree(m_whats_new, 1, "AboutCC::ShowWhatsNew");
    m_whats_new = nullptr;
}

void AboutWhatsNewClosedCB(MWin *, char, void *context)
{
    if (context)
        static_cast<AboutCC *>(context)->FreeWhatsNewText();
}

bool AboutCC::ShowWhatsNew()
{
    // Releases the text of an earlier popup before its pointer is overwritten.
    FreeWhatsNewText();
    m_whats_new = static_cast<char *>(EngMalloc(ABOUT_TEXT_SIZE, "AboutCC::ShowWhatsNew", 1));
    if (!m_whats_new)
        return false;
    // Without a screens object this is false, so the text includes the note about the About
    // screen.
    const bool from_about = m_screens && m_screens->GetCurrentScreen() == KIV_SCREEN_ABOUT;
    BuildWhatsNewText(m_whats_new, ABOUT_TEXT_SIZE, !from_about);
    MWin *mwin = GetMWin();
    if (!mwin || !mwin->PopupScript(nullptr, nullptr, m_whats_new, "Back2", 500, 300, 1, 0, 0, AboutWhatsNewClosedCB,
                                    this))
    {
        // The popup did not open, so the text is released here and not left for the completion
        // callback.
        FreeWhatsNewText();
        return false;
    }
    DebugNote("What's New shown.");
    if (MWinScriptButton *script = MWinScriptButton::From(mwin->GetPopupScript()))
    {
        script->SetStyle(1, 1, 1, 1, 0.8f, 0.72f);
        script->SetStyle(2, 1, 1, 1, 0.64f, 0.8f);
        // The numbers are independent of the credits' styles: 3 is a red here, and 4 is added for
        // the <4> mark of the closing note.
        script->SetStyle(3, 1, 0.2824f, 0.2353f, 0.72f, 0.72f);
        script->SetStyle(4, 1, 1, 1, 0.64f, 0.72f);
    }
    return true;
}

const char *AboutCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kAboutControls, i);
}
