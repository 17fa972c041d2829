// The adverts screen (see GameAdsCC.h).

#include "screens/extras/GameAdsCC.h"
#include "mwin/MWinScreenDescriptor.h"

#include "records/GameIds.h"
#include "screens/players/OnlineServices.h"

#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMiscValues.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "screens/extras/ExtrasLayout.h"
#include "screens/extras/GameAds.h"

namespace
{
using Def = _ExtrasControlDef<GameAdsCollectionController>;
using C = GameAdsCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, LABEL = MWIN_BUTTON_LABEL;
const _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE;

// The single list of the screen's controls: it creates them, fills the member pointers, clears
// them and supplies their ids. PicCen covers the same area as the picture pairs, so StartingCB
// shows one set or the other. It also begins at the height of Desc4, so centre-picture adverts
// leave the fourth line empty.
const Def kAdsControls[] = {
    {&C::m_Title, "Title", PUSH, NONE, "GAME TITLE", nullptr, 150, 0, 341, 35, 1.6f, 1.74f, CENTRE},
    {&C::m_Pic1Bg, "Pic1Bg", PUSH, "Back1", "", nullptr, 50, 123, 261, 266, 1, 1, CENTRE},
    {&C::m_Pic1, "Pic1", LABEL, "Back3", "", nullptr, 52, 125, 257, 262, 1, 1, CENTRE},
    {&C::m_Pic2Bg, "Pic2Bg", PUSH, "Back1", "", nullptr, 327, 123, 261, 266, 1, 1, CENTRE},
    {&C::m_Pic2, "Pic2", LABEL, NONE, "", nullptr, 329, 125, 257, 262, 1, 1, CENTRE},
    {&C::m_PicCen, "PicCen", LABEL, "Back1", "", nullptr, 125, 100, 390, 290, 1, 1, CENTRE},
    {&C::m_Desc1, "Desc1", PUSH, NONE, "Line 1 of the game description text.", nullptr, 25, 40, 590, 16, 1, 1, CENTRE},
    {&C::m_Desc2, "Desc2", PUSH, NONE, "Line 2 of the game description text.", nullptr, 25, 60, 590, 16, 1, 1, CENTRE},
    {&C::m_Desc3, "Desc3", PUSH, NONE, "Line 3 of the game description text.", nullptr, 25, 80, 590, 16, 1, 1, CENTRE},
    {&C::m_Desc4, "Desc4", PUSH, NONE, "Line 4 of the game description text.", nullptr, 25, 100, 590, 16, 1, 1, CENTRE},
    {&C::m_Download, "Download", PUSH, DEF, "Instant Download", "GameAds_Download", 77.88f, 400, 130, 30, 1, 1, CENTRE},
    {&C::m_TellAFriend, "TellAFriend", PUSH, DEF, "Tell A Friend", "GameAds_TellAFriend", 219.76f, 400, 130, 30, 1, 1,
     CENTRE},
    {&C::m_Prev, "Prev", PUSH, DEF, "Prev", "Common_Previous", 361.38f, 400, 95, 30, 1, 1, CENTRE},
    {&C::m_Next, "Next", PUSH, DEF, "Next", "Common_Next", 467.12f, 400, 95, 30, 1, 1, CENTRE},
};
const _ColourRGBA kButtonText = {1, 1, 1, 0.7f};
const _OptionsWindowDef kAdsWindow = {0,      30,        640,   450, 0, 1, "Also by Quillfen", "GameAds_AlsoText", DEF, NONE,
                                     "Main", {1, 1, 1, 0.7f}, 1, 1, CENTRE};

// Lets the screen work with a language that lacks the token, by using the English text given.
const char *TextOrDefault(const char *token, const char *fallback)
{
    return EngLanguagesDoesTokenExist(token) ? EngLanguagesGetText(token) : fallback;
}

// Accepts null, so a layout without some control needs no checks at the call.
void Show(MWinButton *b, bool on)
{
    if (!b)
        return;
    if (on)
        b->Show();
    else
        b->Hide();
}
} // namespace

// --- Layout ---

GameAdsCollectionController::GameAdsCollectionController(MWinScreens *screens)
    : MWinFullScreenController("GameAds", false)
{
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void GameAdsCollectionController::ClearControlPointers()
{
    // Goes through the member pointers in the table, so a control added there is cleared without a
    // change here. Buttons kept outside the table, such as m_back, are not touched.
    for (const Def &d : kAdsControls)
        this->*d.slot = nullptr;
}

MWinWindow *GameAdsCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, kAdsWindow, ENG_FUNC);
}

bool GameAdsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = ExtrasAddControls(this, window, kAdsControls, "Main", kButtonText, ENG_FUNC);
    // Applied after ExtrasAddControls, which is given one common colour, so that these controls
    // differ from the ordinary buttons.
    const _ColourRGBA picture = {0, 0, 0, 0.7f}, desc = {0.7f, 0.7f, 0.7f, 1}, title = {1, 1, 1, 0.8f};
    for (MWinButton *b : {m_Pic1Bg, m_Pic1, m_Pic2Bg, m_Pic2, m_PicCen})
        if (b)
            b->SetTextColour(&picture);
    for (MWinButton *b : {m_Desc1, m_Desc2, m_Desc3, m_Desc4})
        if (b)
            b->SetTextColour(&desc);
    if (m_Title)
        m_Title->SetTextColour(&title);
    return ok;
}

// --- Behaviour ---

GameAdsCC::GameAdsCC(MWinScreens *screens) : GameAdsCollectionController(screens) {}

GameAdsCC::~GameAdsCC()
{
    // The textures are globals of GameAds.cpp, so destroying this object would not free them by
    // itself.
    GameAdsReleaseGraphics();
}

// A negative argument means "leave as it is", while 0 is a real value: (-1, 0.5, -1) changes
// m_display_a alone.
void GameAdsCC::SetDisplayOptions(signed char flag, float a, float b)
{
    if (flag >= 0)
        m_display_flag = flag;
    if (a >= 0)
        m_display_a = a;
    if (b >= 0)
        m_display_b = b;
}

// False as well when the controller has no screen registry.
bool GameAdsCC::IsShowing()
{
    return m_screens && m_screens->IsOn() && m_screens->GetCurrentScreen() == KIV_SCREEN_GAME_ADS;
}

// Detaches the pictures before unloading them, so that no visible button is left with an unloaded
// texture. The backgrounds carry no picture and are skipped.
void GameAdsCC::ReleaseGraphics()
{
    if (IsShowing())
    {
        for (MWinButton *b : {m_Pic1, m_Pic2, m_PicCen})
            if (b)
                b->PictureDetach();
    }
    GameAdsReleaseGraphics();
}

bool GameAdsCC::RecreateGraphics()
{
    // Releasing first also makes the "only when missing" load below do its work instead of
    // returning early.
    ReleaseGraphics();
    if (IsShowing())
        GameAdsCreateGraphics(true);
    return true;
}

// Fills the screen from the current advert. It runs when the screen starts and again after Prev or
// Next, so whatever one advert changes must be reset here for the following one.
void GameAdsCC::StartingCB(void *)
{
    // Setting the number to itself looks redundant, but it moves a selection that is not offered
    // onto one that is.
    GameAdsSetCurGameAd(GameAdsGetCurGameAd());
    const _GameAdsRecord *record = GameAdsGetRecord(GameAdsGetCurGameAd());
    if (!record)
        return;
    // Room for the longest case: 63 title characters, the 14 of "  (BlackBerry)" and the
    // terminator make 78.
    char title[96];
    // The edition rows share their title, so the suffix tells them apart: advert 22 reads "FREE
    // CORVELLA  (iPhone)".
    const char *suffix = GameAdsIsPhoneApp() ? "  (iPhone)"
                         : GameAdsIsTabletApp() ? "  (iPad)"
                         : GameAdsIsAndroidApp() ? "  (Android)"
                         : GameAdsIsBlackBerryApp() ? "  (BlackBerry)"
                                                    : "";
    snprintf(title, sizeof(title), "%s%s", record->title_caps, suffix);
    if (m_Title)
        m_Title->SetText(title);
    MWinButton *desc[4] = {m_Desc1, m_Desc2, m_Desc3, m_Desc4};
    // Empty lines are set too, which removes the text of the advert shown before.
    for (int i = 0; i < 4; i++)
        if (desc[i])
            desc[i]->SetText(record->desc[i]);
    // The pictures: loaded when the screen shows (the registry reports it current by now).
    ReleaseGraphics();
    GameAdsCreateGraphics(true);
    // Starts from the two-picture arrangement, because the previous advert may have left the
    // centre picture on. The centre case is handled further down.
    for (MWinButton *b : {m_Pic1Bg, m_Pic1, m_Pic2Bg, m_Pic2})
        Show(b, true);
    Show(m_PicCen, false);
    if (m_Pic1 && GameAdsGetFirstPicTexture()->IsOk())
        m_Pic1->PictureAttachTextureToButton(GameAdsGetFirstPicTexture(), 0);
    if (m_Pic2 && GameAdsGetSecondPicTexture()->IsOk())
        m_Pic2->PictureAttachTextureToButton(GameAdsGetSecondPicTexture(), 0);
    // Back button handling is set up when SkipExitCountdown has been called. A "Back" button is
    // preferred, then the window's hide button, and the one found also answers to Escape.
    if (m_browse && m_MainWin)
    {
        m_back = m_MainWin->GetButtonFromID("Back", 0);
        if (!m_back)
            m_back = m_MainWin->GetHideButton();
        if (m_back)
            m_MainWin->SetEscapeButton(m_back);
        else
            DebugError(ENG_FUNC, "No back button");
    }
    // Reset for each advert, otherwise the throbbing in TickCB would carry over to one without a
    // download.
    m_instant_download = false;
    m_get_game = m_Download;
    if (!m_get_game && m_MainWin)
        m_get_game = m_MainWin->GetButtonFromID("HomePage", 0);
    if (m_get_game)
    {
        // Handle tests the same conditions in the same order to choose the action. Change both
        // together, or the label will promise something else than the press does.
        if (GameAdsGetWindowsDownloadLink())
        {
            m_get_game->SetText(TextOrDefault("GameAds_Download", "Instant Download"));
            m_instant_download = true;
        }
        else if (GameAdsIsAppleApp())
            m_get_game->SetText(TextOrDefault("GameAds_AppStore", "App Store"));
        else if (GameAdsIsAndroidApp())
            m_get_game->SetText(TextOrDefault("GameAds_PlayStore", "Play Store"));
        else if (GameAdsIsBlackBerryApp())
            m_get_game->SetText(TextOrDefault("GameAds_BlackBerryWorld", "BlackBerry World"));
        else
            m_get_game->SetText(TextOrDefault("Startup_HomePage", "Home Page"));
        // TickCB may have left the button partly faded from an instant-download advert.
        m_get_game->SetAlpha(1);
    }
    if (GameAdsUsesCentrePicture())
    {
        for (MWinButton *b : {m_Pic1Bg, m_Pic1, m_Pic2Bg, m_Pic2})
            Show(b, false);
        if (m_PicCen)
        {
            m_PicCen->Show();
            if (GameAdsGetFirstPicTexture()->IsOk())
                m_PicCen->PictureAttachTextureToButton(GameAdsGetFirstPicTexture(), 0);
        }
        else
            DebugError(ENG_FUNC, "No center pic button");
    }
    m_started = true;
    // With one advert or none there is nowhere to step to.
    if (GameAdsGetNumAvailableAds() <= 1)
    {
        Show(m_Prev, false);
        Show(m_Next, false);
    }
    DebugNote("Advert %d shown.", GameAdsGetCurGameAd());
}

bool GameAdsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // Just remembers the press for TickCB. A second press before the next tick replaces the first.
    m_pressed = button;
    return true;
}

void GameAdsCC::Handle(MWinButton *button)
{
    // More than a guard: m_back, m_get_game and the controls can be null themselves, and a null
    // button would match them below.
    if (!button)
        return;
    if (button == m_Prev || button == m_Next)
    {
        ReleaseGraphics();
        if (button == m_Prev)
            GameAdsSelectPreviousAd();
        else
            GameAdsSelectNextAd();
        StartingCB(nullptr);
        return;
    }
    if (button == m_back || (m_MainWin && button == m_MainWin->GetHideButton()))
    {
        // Cleared before leaving so that later ticks do not use them. Nothing in this object is
        // touched after GoBack.
        m_back = m_get_game = nullptr;
        ReleaseGraphics();
        m_screens->GoBack();
        return;
    }
    if (button == m_TellAFriend)
    {
        if (OnlineServiceCheckSetUp(GetMWin(), GAME_ADS_SETTING_WEB_HOST, "Tell a friend"))
            GameAdsOpenTellAFriendPage();
        return;
    }
    if (button == m_get_game)
    {
        // The advertised game comes from the maker's site: without its address there is nothing
        // to download or show.
        if (!OnlineServiceCheckSetUp(GetMWin(), GAME_ADS_SETTING_WEB_HOST, "Advert"))
            return;
        // An advert with neither a download nor a phone or tablet edition, such as the "all" rows,
        // ends at its web page.
        if (GameAdsGetWindowsDownloadLink())
            GameAdsDownloadAdvertisedGame();
        else if (GameAdsIsAppleApp() || GameAdsIsAndroidApp() || GameAdsIsBlackBerryApp())
            GameAdsScreenShowSearchAppStorePopupCB(GetMWin());
        else
            GameAdsOpenAdPage();
    }
}

void GameAdsCC::TickCB()
{
    if (m_pressed)
    {
        MWinButton *button = m_pressed;
        // Cleared before handling, so the press is acted on once even if handling it changes the
        // screen.
        m_pressed = nullptr;
        Handle(button);
        return;
    }
    // 0x25 and 0x27 are the Windows codes of the left and right arrow keys. Zeroing the state
    // stops the same press from stepping again on the next tick. A missing Prev or Next button
    // reaches Handle as null and is ignored.
    if (EngKeyStates[0x25] > 1)
    {
        EngKeyStates[0x25] = 0;
        Handle(m_Prev);
        return;
    }
    if (EngKeyStates[0x27] > 1)
    {
        EngKeyStates[0x27] = 0;
        Handle(m_Next);
        return;
    }
    // The alpha is 0.7 at a throb of 0 and 1.0 at a throb of 1. Scaling by the frame period ties
    // the speed to time rather than to the frame rate.
    if (m_get_game && m_get_game->IsShown() && m_instant_download)
        m_get_game->SetAlpha(0.7f + 0.3f * EngMiscThrobTick(&m_throb, 4.0f * eng_main_frame_period, nullptr));
}

void GameAdsScreenShowSearchAppStorePopupCB(MWin *mwin)
{
    const char *text = nullptr;
    if (GameAdsIsPhoneApp())
        text = "Search the App Store on your iPhone for \"Quillfen\" to find the app.";
    else if (GameAdsIsTabletApp())
        text = "Search the App Store on your iPad for \"Quillfen\" to find the app.";
    else if (GameAdsIsAndroidApp())
        text = "Search Google Play on your Android phone\nor tablet for \"Quillfen\" to find the app.";
    else if (GameAdsIsBlackBerryApp())
        text = "To get the app, search in the BlackBerry World app\non your BlackBerry device for \"Quillfen\".";
    // Reached for adverts without a phone, tablet, Android or BlackBerry class; Handle tests for
    // these before calling.
    if (!text)
    {
        DebugErrorCode(ENG_FUNC, 'NIMP');
        return;
    }
    if (mwin)
        mwin->PopupMessage(text);
}

const char *GameAdsCC::ScreenControlId(int i)
{
    // The index follows the order of kAdsControls, so reordering its rows changes which id a
    // number gives.
    return MWinScreenTableControlId(kAdsControls, i);
}
