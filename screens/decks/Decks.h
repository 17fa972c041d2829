#pragma once
// The deck chooser ('cDEK'): picks the deck of the cards (a standard deck or one of the player's
// own), the card back (20 standard backs and 12 slots for the player's own pictures), the card
// texture quality and the four-colour option; creates, edits, deletes, prints and uploads decks.
// Page 0 shows the deck list with a fan of seven sample cards, page 1 the grid of backs. The same
// controller serves as the options menu's "Decks" page.

#include <string>

#include "engine/core/EngGeometry.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"
#include "screens/options/Options.h"

class GetFile;
class GetFileWin;
class MWinButton;
class MWinCollection;
class MWinWindow;

#define DECKS_NUM_BACKS 32
#define DECKS_NUM_PREVIEWS 7
#define DECKS_FIRST_CUSTOM_BACK 20

// The back grid of page 1, from the areas of "Bg" and "Set".
struct _DecksBackGrid
{
    _Dimension back_bg;    // the panel behind the backs
    float cell_w, cell_h;  // one back
    _Dimension cells[DECKS_NUM_BACKS];
    _Dimension slot_buttons[DECKS_NUM_BACKS - DECKS_FIRST_CUSTOM_BACK]; // "+"/"-" of backs 20..31
};
void DecksComputeBackGrid(const _Dimension &bg, const _Dimension &set, _DecksBackGrid *grid);

// The seven sample cards: "as" "3d" "5h" "tc" "jd" "qh" "ks", placed at x 370 + 15 i, y 150
// (160 when the chooser was opened from a game), 90 x 80.
const char *DecksPreviewCardName(int i);
_Dimension DecksPreviewCardArea(int i, bool from_game);

// The picture file of custom back slot path (as stored): the stored path itself when that file
// exists; for a path kept without its extension (older records), the first of ".tga", ".bmp",
// ".jpg", ".png", ".gif" that exists. Empty when none exists.
std::string DecksFindCustomBackFile(const char *stored);
// Whether a chosen picture's full path can be kept as a custom back (5 to 511 characters).
bool DecksIsUsableBackPath(const char *path);

class DecksCollectionController : public MWinFullScreenController
{
public:
    explicit DecksCollectionController(MWinScreens *screens);
    virtual ~DecksCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Bg = nullptr, *m_Set = nullptr, *m_Deck = nullptr, *m_New = nullptr, *m_Edit = nullptr,
               *m_Delete = nullptr, *m_CardsBg = nullptr, *m_Print = nullptr, *m_Upload = nullptr,
               *m_FourColsLockText = nullptr, *m_FourColsLock = nullptr, *m_FourColsLockInfo = nullptr,
               *m_TexQualText = nullptr, *m_TexQual = nullptr, *m_TexQualNote = nullptr, *m_TexQualInfo = nullptr,
               *m_BackBg = nullptr, *m_CardSel = nullptr;
    MWinButton *m_Card[DECKS_NUM_BACKS] = {};
    MWinButton *m_CardEdit[DECKS_NUM_BACKS - DECKS_FIRST_CUSTOM_BACK] = {};

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class DecksCC : public DecksCollectionController, public OptionsPage
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_DECKS;
    static constexpr const char *SCREEN_NAME = "DecksCC";
    static const char *ScreenControlId(int i);

    explicit DecksCC(MWinScreens *screens);
    ~DecksCC() override;

    void StartingCB(void *data) override;
    void TickCB() override;
    double NextPollTime(double now) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // --- As the options menu's "Decks" page ---
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override
    {
        return DecksCollectionController::AddMainWinWindowButtonsToWindowNormal(window);
    }
    MWinCollectionController *GetPageController() override { return this; }
    void LeaveOptionsPage() override { GoBack(false); }

    // Leaves the chooser: the chosen deck becomes the loaded one; with help_done the previous
    // screen (or the game) comes back.
    void GoBack(bool help_done);
    // Reloads the chooser's pictures when it is the screen or options page shown; true.
    bool LoadDeckGraphicsIfShown();
    // Releases the device resources of the sample cards and backs.
    void FreeTextures();

    bool LoadDeckGraphics();
    bool LoadCardBackDesktop(int n);
    // A back for the page: its picture at no more than the page's thumbnail side.
    static bool LoadBackThumbnail(const char *file, EngTexture *back);
    void SetupDeckList();
    void UpdateButtons();
    void SelectCardBack(_MWinButtonCallbackInfo *info, int n);
    bool RestoreGameState();

    void AfterNewPopup(char result);
    void AfterDeletePopup(char result);
    void AfterLoadErrorPopup(char result);
    void CardEditFileChosenCB(GetFile *get_file, char ok);

    // The state the tests look at.
    EngTexture *GetPreviewTexture(int i) { return &m_preview[i]; }
    EngTexture *GetBackTexture(int n) { return &m_backs[n]; }
    char *GetNewDeckNameBuffer() { return m_new_deck_name; }
    int GetSavedGameState() const { return m_saved_game_state; }
    GetFileWin *GetFileChooser() const { return m_get_file; }

private:
    void PlaceBackGrid();
    void DeckChosenCB();
    void NewCB();
    void EditCB();
    void DeleteCB();
    void PrintCB();
    void UploadCB();
    void TexQualChangedCB();
    void FourColsLockChangedCB();
    void CardEditCB(_MWinButtonCallbackInfo *info, int n);
    bool IsPlayerDeck(int deck);
    void Popup(const char *title_token, const char *text_token);

    GetFileWin *m_get_file = nullptr;
    int m_card_edit_num = -1;
    signed char m_saved_game_state = -1;
    EngTexture m_preview[DECKS_NUM_PREVIEWS];
    EngTexture m_backs[DECKS_NUM_BACKS];
    char m_new_deck_name[33] = {};
    short m_failed_deck = 0;
};

void DecksAfterNewPopupCB(MWin *mwin, char result, void *context);
void DecksAfterDeletePopupCB(MWin *mwin, char result, void *context);
void DecksAfterLoadErrorPopupCB(MWin *mwin, char result, void *context);
void DecksCardEditFileChosenCB(GetFile *get_file, char ok, void *context);
