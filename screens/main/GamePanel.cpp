// The game panel: its layout, the details of the chosen game, the autoplay levels, the deal
// number entry, the layout preview and its snapshot files.

#include "screens/main/GamePanel.h"
#include "mwin/MWinScreenDescriptor.h"

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "rules/GenClassKivCards.h"
#include "rules/GenClassSave.h"
#include "screens/main/InGameLayout.h"
#include "screens/main/Main.h"
#include "screens/main/MainMenuHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// One row of the panel's layout. The slot is a pointer to member, so a single loop can create,
// store and clear the controls without naming them one by one.
struct GameControl
{
    const char *id;
    _MWinButtonType type;
    const char *texbut;
    const char *text;
    const char *token; // null: none
    float x, y, w, h;
    float sx, sy;
    _MWinTextAlign align;
    MWinButton *GameCollectionController::*slot;
};

using G = GameCollectionController;
constexpr _MWinButtonType PUSH = MWIN_BUTTON_PUSH, LIST = MWIN_BUTTON_LIST;
constexpr _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE, RIGHT = MWIN_ALIGN_RIGHT;

// The black Back controls frame the bars: DifficultyBack starts at 399 and is 77 wide, Difficulty
// starts at 402 and is 71 wide, leaving 3 units on each side. The widths of Difficulty and Skill
// are only starting values, as UpdateGameDetails resizes both.
const GameControl kGameControls[] = {
    {"TempBg", PUSH, "Back2", "", nullptr, 215, 105, 410, 320, 1, 1, CENTRE, &G::m_TempBg},
    {"Bg", PUSH, "Back3", "", nullptr, 225, 114.67f, 390, 35, 1, 1, CENTRE, &G::m_Bg},
    {"RenderBg", PUSH, "Black", "", nullptr, 250, 155, 340, 220, 1, 1, CENTRE, &G::m_RenderBg},
    {"DecksText", PUSH, MWIN_TEXBUT_NONE, "Decks", "Game_DecksText", 227, 122.67f, 47, 19, 1, 1, CENTRE,
     &G::m_DecksText},
    {"DifficultyText", PUSH, MWIN_TEXBUT_NONE, "Difficulty", "Game_DifficultyText", 333, 122.67f, 64, 19, 1, 1,
     CENTRE, &G::m_DifficultyText},
    {"DifficultyBack", PUSH, "Black", "", nullptr, 399, 120.67f, 77, 22, 1, 1, CENTRE, &G::m_DifficultyBack},
    {"Difficulty", PUSH, "Start", "", nullptr, 402, 123.67f, 71, 16, 1, 1, CENTRE, &G::m_Difficulty},
    {"SkillText", PUSH, MWIN_TEXBUT_NONE, "Skill", "Game_SkillText", 481, 122.67f, 55, 19, 1, 1, CENTRE,
     &G::m_SkillText},
    {"SkillBack", PUSH, "Black", "", nullptr, 539, 120.67f, 71, 22, 1, 1, CENTRE, &G::m_SkillBack},
    {"Skill", PUSH, "Start", "", nullptr, 542, 123.67f, 66, 16, 1, 1, CENTRE, &G::m_Skill},
    {"DecksBack", PUSH, "Black", "", nullptr, 275, 120.67f, 42, 22, 1, 1, CENTRE, &G::m_DecksBack},
    {"Deck1", PUSH, "Start", "", nullptr, 278, 123.67f, 11, 16, 1, 1, CENTRE, &G::m_Deck1},
    {"Deck2", PUSH, "Start", "", nullptr, 290.5f, 123.67f, 11, 16, 1, 1, CENTRE, &G::m_Deck2},
    {"Deck3", PUSH, "Start", "", nullptr, 303, 123.67f, 11, 16, 1, 1, CENTRE, &G::m_Deck3},
    {"BotBg", PUSH, "Back3", "", nullptr, 225, 379.87f, 390, 36, 1, 1, CENTRE, &G::m_BotBg},
    {"GameNumText", PUSH, MWIN_TEXBUT_NONE, "Game #", "Game_GameNumText", 227.66f, 387.87f, 46.34f, 21, 0.9f,
     0.95f, RIGHT, &G::m_GameNumText},
    {"GameNum", PUSH, "Main", "1234567890", nullptr, 278.66f, 387.87f, 85.61f, 20, 0.9f, 0.95f, CENTRE,
     &G::m_GameNum},
    {"AutoplayText", PUSH, MWIN_TEXBUT_NONE, "Autoplay", "Game_AutoplayText", 396.77f, 387.87f, 55.89f, 21, 0.9f,
     0.95f, RIGHT, &G::m_AutoplayText},
    {"Autoplay", LIST, "Main", "Row 1", nullptr, 458.22f, 387.87f, 119, 20, 0.9f, 0.95f, CENTRE, &G::m_Autoplay},
    {"AutoplayInfo", PUSH, MWIN_TEXBUT_DEFAULT, "?", nullptr, 583.66f, 388.87f, 23, 18, 0.9f, 0.95f, CENTRE,
     &G::m_AutoplayInfo},
};

// The list passes back the context it was given, here the GameCC, so this free function can reach
// the panel that owns the entries.
const char *GameCCAutoplayEntryCB(int entry, MWinButton *, void *context)
{
    return context ? static_cast<GameCC *>(context)->GetAutoplayEntryText(entry) : "";
}

void GameCCDealEnteredCB(MWin *, char result, void *context)
{
    if (context)
        static_cast<GameCC *>(context)->CheckEnteredDeal(result);
}

// Starts the deal however the note was closed; its result is not looked at.
void GameCCDealNoteClosedCB(MWin *, char, void *context)
{
    if (context)
        static_cast<GameCC *>(context)->StartEnteredDeal();
}

// Last of three help messages. Each popup names the next one's callback, so closing one opens the
// next, and this one passes none and ends the chain.
void GameCCAutoplayInfo2CB(MWin *mwin, char, void *)
{
    if (mwin)
        mwin->PopupMessage(nullptr, EngLanguagesGetText("GameAutoplayMessage3"), nullptr, nullptr);
}

void GameCCAutoplayInfo1CB(MWin *mwin, char, void *)
{
    if (mwin)
        mwin->PopupMessage(nullptr, EngLanguagesGetText("GameAutoplayMessage2"), GameCCAutoplayInfo2CB, nullptr);
}

// The sub-text n of a language token ("" when missing).
const char *SubText(const char *token, int n)
{
    const char *s = EngLanguagesGetString(token, n);
    return s ? s : "";
}

} // namespace

bool GameParseDealNumber(const char *text, unsigned *out)
{
    *out = 0;
    // The output is already 0 here, so a caller sees 0 after any refusal.
    if (!text)
        return false;
    const size_t len = strlen(text);
    if (len < 1 || len > 10)
        return false;
    // Ten digits are more than 32 bits can hold but fit easily into this type, so the range test
    // after the loop sees the true value. Leading zeros are accepted: "0042" gives 42, while a
    // text of zeros only is refused.
    unsigned long long value = 0;
    for (size_t i = 0; i < len; i++)
    {
        // Signs, spaces and letters refuse the whole text; nothing is skipped or trimmed.
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (unsigned)(text[i] - '0');
    }
    // Ten digits reach 9999999999: a number that does not fit is refused, never wrapped.
    if (value == 0 || value > GAME_MAX_DEAL_NUMBER)
        return false;
    *out = (unsigned)value;
    return true;
}

// --- Layout ---

GameCollectionController::GameCollectionController(MWinScreens *screens) : KivDesktopScreenController("Game")
{
    m_screens = screens;
    m_mwin = nullptr;
    ClearButtonPointers();
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

// Driven by the same table that creates the controls, so a new row is cleared without a change
// here.
void GameCollectionController::ClearControlPointers()
{
    for (const GameControl &c : kGameControls)
        this->*c.slot = nullptr;
}

bool GameCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // Cleared before the window test, so after a failure no pointer to a control of an earlier
    // window remains.
    for (const GameControl &c : kGameControls)
        this->*c.slot = nullptr;
    if (!window)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    const _KivControlStyle style = {"Main", {1, 1, 1, 0.7f}};
    bool ok = true;
    for (const GameControl &c : kGameControls)
    {
        this->*c.slot = KivAddControl(window, c.id, c.type, c.texbut, c.text, c.token, c.x, c.y, c.w, c.h, c.sx, c.sy,
                                      c.align, style);
        // A control that fails does not stop the loop. The others are still created and the failed
        // slot stays null, which is why the methods below test their buttons before use.
        if (!(this->*c.slot))
            ok = false;
    }
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// --- Behaviour ---

GameCC::GameCC(MWinScreens *screens) : GameCollectionController(screens)
{
    // The rules engine is fetched once and kept. Many methods below use m_gen without testing it,
    // so the panel cannot work without it.
    m_gen = m_game ? m_game.Get<OptionsHost>()->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No genp.");
    EngDeviceViewportInit(&m_viewport);
    // A small starting area that holds until SetupPreviewViewport can measure the real one.
    EngDeviceViewportSet(&m_viewport, 0, 0, 99, 99);
}

GameCC::~GameCC() = default;

// The preview is the rules engine's own screenGen, not a copy held by the panel, so any other use
// of screenGen changes what is drawn here.
_Gen *GameCC::PreviewGen() const
{
    return m_gen ? &m_gen->screenGen : nullptr;
}

bool GameCC::HasPreview() const
{
    // Both are needed: m_preview_ok says the loaded piles passed the checks and were set up, and
    // inited says the state itself holds a game.
    return m_preview_ok && m_gen && m_gen->screenGen.inited;
}

// The order matters. The snapshot is read first, which may delete files that cannot be used, and
// the layout check comes last so that it can deal a missing layout again and reload the preview.
void GameCC::StartingCB(void *)
{
    if (m_TempBg)
        m_TempBg->Hide();
    // Must come before UpdateGameDetails, which overwrites the button's width. The value stands
    // for 100 percent in both bars.
    if (m_Skill)
        m_bar_w = m_Skill->GetAreaP()->width;
    UpdateGameDetails();
    SetupPreviewViewport();
    if (m_game)
        m_game.Get<MainMenuHost>()->SetupPreviewCamera();
    ReadSnapshotFromSavedGame();
    SetupAutoplayEntries();
    SetupAutoplayList();
    if (m_GameNum)
    {
        bool shown = false;
        // The conditions run in order: a player must exist, then a saved game, and only then is
        // the file read into savedGen. A deal that was not numbered leaves the field empty.
        if (m_game && m_game.Get<PlayersHost>()->GetUserInfo() && m_gen->CheckForSavedGame() &&
            m_gen->ReadSavedGameFileIntoSavedGen() && m_gen->savedGen.vars.numberedDeal)
        {
            m_GameNum->SetTextF("%lu", (unsigned long)(EngUInt32)m_gen->savedGen.vars.dealSeed);
            shown = true;
        }
        if (!shown)
            m_GameNum->SetText("");
    }
    UpdateLayoutIfNeeded();
}

void GameCC::UpdateGameDetails()
{
    const int num = m_gen->currentGameNum;
    // An index outside the list leaves the decks and bars as they were.
    if (num < 0 || num >= m_gen->numCurrentGames)
        return;
    const _FullGameListEntry &g = m_gen->currentGames[num];
    MWinButton *decks[] = {m_Deck1, m_Deck2, m_Deck3};
    // Shows as many marks as the game has decks: with two decks, Deck1 and Deck2 appear and Deck3
    // is hidden.
    for (int i = 0; i < 3; i++)
        if (decks[i])
            g.numDecks >= i + 1 ? decks[i]->Show() : decks[i]->Hide();
    auto bar = [](MWinButton *b, float w)
    {
        if (!b)
            return;
        // A bar never gets narrower than one unit, so very low values stay visible.
        if (w <= 1)
            w = 1;
        const _Dimension *a = b->GetAreaP();
        b->SetArea(a->x, a->y, w, a->height);
    };
    // Ease is turned round into difficulty. With a full width of 66, ease 1 fills all 66 units,
    // ease 51 gives 50 percent or 33, and ease 100 gives 0.66, which is raised to 1.
    bar(m_Difficulty, (101 - g.ease) * m_bar_w / 100.0f);
    bar(m_Skill, g.skill * m_bar_w / 100.0f);
}

// Keeps the previous viewport unless the window system is on, the main screen is current and the
// black frame exists.
void GameCC::SetupPreviewViewport()
{
    if (!m_mwin || !m_mwin->IsOn() || !m_screens || m_screens->GetCurrentScreen() != KIV_SCREEN_MAIN ||
        !m_RenderBg)
        return;
    _Dimension a;
    m_RenderBg->GetScreenArea(&a);
    // The picture sits 4 units inside the black frame on every side, so 8 come off each dimension.
    // An area of 250, 155, 340, 220 becomes 254, 159, 332, 212, and in a window of 1280 x 960
    // pixels that is 508, 318, 664, 424.
    const int x = (int)a.x + 4, y = (int)a.y + 4;
    const int w = (int)(a.x + a.width) - (int)a.x - 8, h = (int)(a.y + a.height) - (int)a.y - 8;
    const int ww = (int)(eng_window_ratio_x * MWIN_SCREEN_W + 0.5f);
    const int wh = (int)(eng_window_ratio_y * MWIN_SCREEN_H + 0.5f);
    EngDeviceViewportSet(&m_viewport, x * ww / 640, y * wh / 480, w * ww / 640, h * wh / 480);
}

// The board and cards are drawn after the windows so that they lie on top of the panel. The
// viewport is set to the preview area for them and must go back to full screen before anything
// else is drawn.
void GameCC::RenderCB(_MWinRenderStage stage)
{
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || !eng_current_device)
        return;
    eng_current_device->SetViewportToViewportStruct(&m_viewport);
    if (m_game)
        m_game.Get<MainMenuHost>()->RenderBoard();
    RenderPreviewCards();
    eng_current_device->SetViewportFullScreen();

    // An open autoplay list was covered by the preview drawn just above, so it is drawn once more
    // on top.
    if (m_Autoplay && m_mwin && m_mwin->IsOn() && !m_mwin->IsPopupOn() && m_Autoplay->ListIsOpen())
    {
        const bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
        eng_current_device->EnableBlendingType(0);
        m_Autoplay->RenderOpenList();
        eng_current_device->DisableBlending();
        // Undone only if this call made the switch to 2D; otherwise the caller's drawing state
        // would be changed.
        if (prepared)
            eng_current_device->RestoreAfter2D();
    }
}

void GameCC::RenderPreviewCards()
{
    Cards *cards = m_gen->cards;
    if (!cards || !HasPreview())
        return;
    bool forced = false;
    MainCC *menu = nullptr;
    if (m_screens && m_screens->GetEngScreens())
    {
        int index = 0;
        if (_EngScreen *s = m_screens->GetEngScreens()->GetScreenFromID(KIV_SCREEN_MAIN, &index))
            menu = dynamic_cast<MainCC *>(s->controller);
    }
    // While the main menu's Continue button is enabled, the preview shows its cards face down.
    if (menu && menu->m_ContinueGame && menu->m_ContinueGame->IsEnabled())
    {
        cards->ForceAllCardsFaceDown();
        forced = true;
    }
    _Gen *g = PreviewGen();
    const _GenVars &v = g->vars;
    cards->EnableCardBlending();
    if (v.deckInPlay)
        cards->RenderCardGroup(&g->deck);
    if (v.wasteInPlay)
        cards->RenderCardGroup(&g->waste);
    // The counts come from a loaded file, so each loop also stops at the size limit of its pile
    // type.
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        cards->RenderCardGroup(&g->cells[i]);
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        cards->RenderCardGroup(&g->foundations[i]);
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
        cards->RenderCardGroup(&g->fans[i]);
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        cards->RenderCardGroup(&g->tableaus[i]);
    if (v.reservesInPlay)
        for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
            cards->RenderCardGroup(&g->reserves[i]);
    cards->DisableCardBlending();
    // The forced faces are set on the card set shared with the live game, so they must be cleared
    // before returning or cards drawn later would stay face down.
    if (forced)
        cards->ClearForcedCardFaces();
}

bool GameCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_Autoplay)
        AutoplayListChanged();
    else if (button == m_AutoplayInfo)
        ShowAutoplayInfo();
    else if (button == m_GameNum)
        AskDealNumber();
    else
        return false;
    return true;
}

// --- Autoplay ---

void GameCC::SetupAutoplayEntries()
{
    // Cleared first, so a bad index or a game without autoplay leaves no level offered.
    // SetupAutoplayList and ChangeAutoplay read that as not available.
    for (signed char &f : m_autoplay)
        f = 0;
    const int num = m_gen->currentGameNum;
    if (num < 0 || num >= m_gen->numCurrentGames)
        return;
    const _FullGameListEntry &g = m_gen->currentGames[num];
    if (!g.autoplay)
        return;
    // The game's three permissions fill levels 1 to 3; level 0 is offered whenever the game has
    // autoplay at all.
    for (int i = 0; i < 3; i++)
        m_autoplay[i + 1] = g.autoplayLevelAllowed[i] ? 1 : 0;
    m_autoplay[0] = 1;
    if (!m_autoplay[1] && !m_autoplay[2] && !m_autoplay[3])
        DebugError(ENG_FUNC, "Autoplay problem");
}

// The offered level that has k offered levels below it, or -1.
static int OfferedLevel(const signed char *flags, int k)
{
    // The count k drops only at offered levels, because the flag is tested first. With flags 1, 0,
    // 1, 1, k = 0 gives level 0, k = 1 gives 2, k = 2 gives 3 and k = 3 gives -1.
    for (int i = 0; i < 4; i++)
        if (flags[i] && k-- == 0)
            return i;
    return -1;
}

void GameCC::SetupAutoplayList()
{
    MWinList *list = MWinList::From(m_Autoplay);
    if (!list || !m_AutoplayInfo)
        return;
    // The list has one row per offered level, so a row number is not a level. OfferedLevel turns
    // one into the other wherever the list is filled or read.
    int n = 0;
    for (signed char f : m_autoplay)
        n += f ? 1 : 0;
    if (n == 0)
    {
        list->Disable();
        list->SetText(EngLanguagesGetText("Game_AutoplayNotAvailable"));
        return;
    }
    list->Enable();
    list->SetContext(this);
    list->ListSetStringsCallback(n, GameCCAutoplayEntryCB, this);
    _UserSingleGameOptions *options =
        m_game ? m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame() : nullptr;
    const int level = options ? options->autoplayLevel : 0;
    // A stored level that this game does not offer matches no row, so the list shows the first
    // one. The stored option itself is not changed here.
    int pos = 0;
    for (int k = 0; k < n; k++)
        if (OfferedLevel(m_autoplay, k) == level)
            pos = k;
    list->ListSetPosNoCB(pos);
}

const char *GameCC::GetAutoplayEntryText(int entry)
{
    const int level = OfferedLevel(m_autoplay, entry);
    return level >= 0 ? SubText("Game_AutoplayList", level) : "";
}

void GameCC::AutoplayListChanged()
{
    MWinList *list = MWinList::From(m_Autoplay);
    _UserSingleGameOptions *options =
        m_game ? m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame() : nullptr;
    if (!list || !options)
        return;
    const int level = OfferedLevel(m_autoplay, list->ListGetPos());
    // A list position with no level behind it leaves the option as it was.
    if (level >= 0)
        options->autoplayLevel = (EngUInt8)level;
}

// Steps to the next higher offered level and wraps round to the lowest. With flags 1, 0, 1, 1 the
// levels go 0, 2, 3, 0. The buffer must hold GAME_AUTOPLAY_MESSAGE_SIZE bytes, and it receives a
// message in either case; false means there is nothing to choose.
bool GameCC::ChangeAutoplay(char *buffer)
{
    if (!m_autoplay[0] && !m_autoplay[1] && !m_autoplay[2] && !m_autoplay[3])
    {
        snprintf(buffer, GAME_AUTOPLAY_MESSAGE_SIZE, "%s", EngLanguagesGetText("Game_AutoplayNotAvailable2"));
        return false;
    }
    _UserSingleGameOptions *options =
        m_game ? m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame() : nullptr;
    const int current = options ? options->autoplayLevel : 0;
    int next = -1;
    if (current >= 0 && current <= 3)
        for (int i = current + 1; i < 4 && next < 0; i++)
            if (m_autoplay[i])
                next = i;
    // Reached from the highest offered level or from a stored value outside 0 to 3. At least one
    // flag is set at this point, so the result is never -1.
    if (next < 0)
        next = OfferedLevel(m_autoplay, 0);
    if (options)
        options->autoplayLevel = (EngUInt8)next;
    snprintf(buffer, GAME_AUTOPLAY_MESSAGE_SIZE, "%s", SubText("Game_Autoplay2List", next));
    return true;
}

void GameCC::ShowAutoplayInfo()
{
    if (m_mwin)
        m_mwin->PopupMessage(EngLanguagesGetText("Game_AutoplayLevels"), EngLanguagesGetText("GameAutoplayMessage1"),
                             GameCCAutoplayInfo1CB, nullptr);
}

// --- Deal number entry ---

void GameCC::AskDealNumber()
{
    // The buffer is a member because the popup's answer arrives after this method has returned. It
    // starts with the saved game's deal number, or empty without one.
    m_deal_buffer[0] = 0;
    if (m_game && m_game.Get<PlayersHost>()->GetUserInfo() && m_gen->CheckForSavedGame())
        snprintf(m_deal_buffer, sizeof(m_deal_buffer), "%u", (unsigned)m_gen->GetSavedGameDealSeed());
    if (m_mwin)
        m_mwin->PopupGetText(nullptr, EngLanguagesGetText("Game_EnterNewDealNumber"), m_deal_buffer, 12,
                             GameCCDealEnteredCB, this);
}

void GameCC::CheckEnteredDeal(char result)
{
    unsigned deal = 0;
    // Cancel and an invalid number both end the entry without a message.
    if (result != MWIN_POPUP_RESULT_OK || !GameParseDealNumber(m_deal_buffer, &deal))
        return;
    if (m_mwin)
        m_mwin->PopupMessage(nullptr, EngLanguagesGetText("Game_GameNumberNote"), GameCCDealNoteClosedCB, this);
}

void GameCC::StartEnteredDeal()
{
    unsigned deal = 0;
    // The number is parsed again because the note's callback carries only the panel, not the value
    // checked before.
    if (!GameParseDealNumber(m_deal_buffer, &deal))
        return;
    MainCC *menu = nullptr;
    if (m_screens && m_screens->GetEngScreens())
    {
        int index = 0;
        if (_EngScreen *s = m_screens->GetEngScreens()->GetScreenFromID(KIV_SCREEN_MAIN, &index))
            menu = dynamic_cast<MainCC *>(s->controller);
    }
    // The main menu starts the game, so the panel takes no part in the change of screen.
    if (menu)
        menu->StartGameWithDealNumber(deal);
}

// --- Snapshots ---

std::string GameCC::SnapshotPath(char kind, char create_folder)
{
    if (!m_gen->SetupSavedGameFilename(kind, create_folder))
        return "";
    // Returned as a string of its own, because the engine's path field is filled again for the
    // next kind of file. ReadSnapshotFromSavedGame holds two of these paths at once.
    return m_gen->savedGamePath;
}

void GameCC::WriteSnapshotFile()
{
    _Gen *preview = PreviewGen();
    if (!preview)
        return;
    // What the preview held must be released before the copy overwrites it. The file is then
    // written from the live game, not from the preview.
    m_gen->GenFreeGenInternals(preview);
    m_gen->GenCopy(preview, &m_gen->gen, 0, 0);
    const std::string path = SnapshotPath(GEN_SAVED_GAME_PREVIEW, 1);
    // An empty path skips the write without a report; only a write that was tried and failed is
    // reported.
    if (!path.empty() && !m_gen->WriteGenToSavedGameFile(path.c_str(), &m_gen->gen))
        EngFileReportFailedSave("the picture of the game in progress");
}

bool GameCC::ReadSnapshotFile(const std::string &path)
{
    if (path.empty() || !EngFileExists(path.c_str(), 0))
        return false;
    if (m_gen->ReadGenFromSavedGameFile(path.c_str(), PreviewGen(), 1))
        return true;
    // A file that cannot be read is removed, so it is not tried again. If it was the default
    // layout, UpdateLayoutIfNeeded finds it missing and deals a new one.
    EngFileDelete(path.c_str(), 0);
    return false;
}

void GameCC::ReadSnapshotFromSavedGame()
{
    // Stays false on every way out except the one where the piles passed the check and were set
    // up.
    m_preview_ok = false;
    m_gen->Init(1);
    _Gen *preview = PreviewGen();
    m_gen->GenFreeGenInternals(preview);
    const bool have_player = m_game && m_game.Get<PlayersHost>()->GetUserInfo();
    const std::string own = have_player ? SnapshotPath(GEN_SAVED_GAME_PREVIEW, 0) : "";
    const std::string layout = have_player ? SnapshotPath(GEN_SAVED_GAME_LAYOUT, 0) : "";
    // The player's own snapshot comes first; the default layout is read only if that fails. With
    // no player both paths are empty and the preview stays blank.
    if (!ReadSnapshotFile(own) && !ReadSnapshotFile(layout))
    {
        m_gen->GenFreeGenInternals(preview);
        return;
    }
    if (AreSaveCardDetailsOk())
    {
        UpdateFromSaveCardDetails();
        m_preview_ok = true;
        return;
    }
    // Both files go, including the one that was not read, so the preview cannot come back from
    // either until it is written again.
    for (const std::string &p : {own, layout})
        if (!p.empty() && EngFileExists(p.c_str(), 0))
            EngFileDelete(p.c_str(), 0);
    m_gen->GenFreeGenInternals(preview);
}

// Must pass before UpdateFromSaveCardDetails runs, which uses these counts as array limits with no
// check of its own. The upper limits here must not exceed the sizes of the pile arrays.
bool GameCC::AreSaveCardDetailsOk()
{
    const _GenVars &v = PreviewGen()->vars;
    return v.numReserves >= 0 && v.numReserves <= 28 && v.numCells >= 0 && v.numCells <= 11 &&
           v.numFoundations >= 0 && v.numFoundations <= 12 && v.numFans >= 0 && v.numFans <= 64 &&
           v.numTableaus >= 0 && v.numTableaus <= 52;
}

void GameCC::UpdateFromSaveCardDetails()
{
    _Gen *g = PreviewGen();
    const _GenVars &v = g->vars;
    // The preview's piles take the live card set's models and pictures, their empty spaces too.
    auto setup = [this](CardGroup *group)
    {
        group->SetCardsOwner(m_gen->cards);
        GenKivSetupCardGroupModelsAndTextures(m_gen, group, 0);
    };
    // The deck is set up even when it is not in play; the waste only when it is.
    setup(&g->deck);
    if (v.wasteInPlay)
        setup(&g->waste);
    for (int i = 0; i < v.numReserves; i++)
        setup(&g->reserves[i]);
    for (int i = 0; i < v.numCells; i++)
        setup(&g->cells[i]);
    for (int i = 0; i < v.numFoundations; i++)
        setup(&g->foundations[i]);
    for (int i = 0; i < v.numTableaus; i++)
        setup(&g->tableaus[i]);
    for (int i = 0; i < v.numFans; i++)
        setup(&g->fans[i]);
}

// Deals deal 1 of the current game in the rules engine's own state and writes it as the default
// layout. Only the layout file is written: the player's saved game, its snapshot, the
// statistics and the scores are not touched, and the game state stays the main menu's.
bool GameCC::DealDefaultLayout(const std::string &path)
{
    GenAnim *anim = m_gen->game ? m_gen->game->GetAnim() : nullptr;
    // The deal is silent, and each card move is finished at once rather than waited for.
    if (anim)
        anim->SetSoundsToSkip(1 << 30);
    m_gen->StartNewGameWithSeed(1, 1);
    int ticks = 0;
    // Each round ticks the engine and then ends the running move, which may let the next one
    // start. The limit of 100000 rounds keeps a deal that never settles from hanging the program.
    while (anim && anim->IsOn() && ticks < 100000)
    {
        m_gen->Tick();
        if (anim->IsOn())
            anim->EndAnimation(0);
        ticks++;
    }
    if (anim && anim->IsOn())
    {
        DebugError(ENG_FUNC, "Warning: animations not completed");
        anim->Reset();
    }
    if (anim)
        anim->SetSoundsToSkip(0);
    // Must be written before Init(1) runs, while the engine still holds the dealt game. Init
    // follows after a failed write too, and the caller learns the result from ok.
    const bool ok = m_gen->WriteGenToSavedGameFile(path.c_str(), &m_gen->gen);
    m_gen->Init(1);
    return ok;
}

void GameCC::UpdateLayoutIfNeeded()
{
    // Rendering frames further down can run screen code again, so the flag turns a nested call
    // away. Every return after this point must clear it, or no layout would be prepared again.
    if (m_preparing)
        return;
    m_preparing = 1;
    const std::string path =
        m_game && m_game.Get<PlayersHost>()->GetUserInfo() ? SnapshotPath(GEN_SAVED_GAME_LAYOUT, 1) : "";
    if (path.empty())
    {
        m_preparing = 0;
        return;
    }
    if (EngFileExists(path.c_str(), 0))
    {
        // A layout with an accepted version is kept and nothing is dealt. An outdated one is
        // deleted and then treated as missing.
        if (GenClass_IsSavedGameFileVersionOk(path.c_str()))
        {
            m_preparing = 0;
            return;
        }
        DebugNoteOfType(2, "Layout not ok: [%s]", path.c_str());
        EngFileDelete(path.c_str(), 0);
    }
    if (m_mwin && m_mwin->IsOn() && !m_mwin->IsPopupOn())
    {
        m_mwin->PopupMessageNoButtons(nullptr, EngLanguagesGetText("Game_PreparingSnapshot"));
        // The deal below runs to its end without returning to the main loop, so the message is
        // seen only because frames are rendered here. It is skipped when another popup is open,
        // which would otherwise be replaced.
        EngMiscRenderFrameNow(1, 0);
        EngMiscRenderFrameNow(1, 0);
        m_mwin->ClosePopupIfOn();
    }
    // The preview is read again only after a successful write. The read still prefers the player's
    // own snapshot to the new layout.
    if (DealDefaultLayout(path))
        ReadSnapshotFromSavedGame();
    m_preparing = 0;
}

const char *GameCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kGameControls, i);
}
