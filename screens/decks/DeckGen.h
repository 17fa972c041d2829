#pragma once
// The deck designer ('cDGN'): edits the look of one of the player's own decks. The card faces
// are composed by the card-face generator from element pictures and the deck's settings; the
// designer shows the settings as controls on nine pages (pips, shape, base, suits, ranks, aces,
// kings, queens, jacks), regenerates a few sample cards of the page after every settled change,
// shows the page's element picture, opens the deck's own element picture in the player's
// picture editor and watches it, and on leaving saves "Settings.dat" and, after a change,
// regenerates the deck.

#include "engine/graphics/EngTexture.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinButton;
class MWinCollection;
class MWinWindow;
class DeckGenPageCC;
struct _DeckGenPageControl;

#define DECKGEN_NUM_PAGES 9
#define DECKGEN_MAX_SAMPLES 13

// The sample cards of a page (0..8): their names ("4s", ...) and the controls that show them.
int DeckGenGetNumSamples(int page);
const char *DeckGenGetSampleName(int page, int i);
const char *DeckGenGetSampleControlId(int page, int i);
// A card name's suit (0 hearts, 1 spades, 2 diamonds, 3 clubs) and rank (1 ace .. 13 king).
bool DeckGenParseCardName(const char *name, int *suit, int *rank);
// The generator's element number of a page's element picture; -1 for the pips page.
int DeckGenGetPageElement(int page);

class DeckGenCollectionController : public MWinFullScreenController
{
public:
    explicit DeckGenCollectionController(MWinScreens *screens);
    virtual ~DeckGenCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_NameText = nullptr, *m_Name = nullptr, *m_TexQualText = nullptr, *m_TexQual = nullptr,
               *m_FadeText = nullptr, *m_Fade = nullptr, *m_EditText = nullptr, *m_EditSet = nullptr,
               *m_CardsBg = nullptr, *m_ElemName = nullptr, *m_EditElem = nullptr, *m_Pic = nullptr;
    MWinButton *m_CardPic[14] = {};
    MWinButton *m_CardBigPic[4] = {};
    MWinButton *m_CardBiggestPic[2] = {};
    MWinButton *m_Note = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class DeckGenCC : public DeckGenCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_DECK_GEN;
    static constexpr const char *SCREEN_NAME = "DeckGenCC";
    static const char *ScreenControlId(int i);

    explicit DeckGenCC(MWinScreens *screens);
    ~DeckGenCC() override;

    void StartingCB(void *data) override;
    void TickCB() override;
    // The element's file is looked at each second for changes made by another program.
    double NextPollTime(double now) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    // The frame's and the pages' control pointers (the pages' controls live in the frame's window).
    void ClearButtonPointers() override;

    // Generates the deck's pictures when they are missing (with a wait popup) and loads the
    // current page's samples and element picture; only while the designer shows. True.
    bool CreateCardGraphics();
    // Saves the deck settings while the designer shows, then unloads every picture.
    void ReleaseCardGraphics();
    bool RestoreGameState();

    void LoadCardGraphics(bool all_pages);
    void LoadElementPicture();
    void ShowPreviewPictures();
    void UpdateControls();
    bool CheckElementFileChanged(bool reset);
    void GeneratePreviewCards();
    void ResetGeneratedDeck();
    void RegenerateDeckIfChanged(bool now);
    void EditElemCB();
    void EditElemAfterPopupCB();
    void SwitchToWindowedModeCB(bool yes);
    void SelectPhotoEditor();
    void PhotoEditorChosenCB(GetFile *chooser, bool confirmed);
    void Done();

    // The page handlers.
    void OnSliderChanged(_MWinButtonCallbackInfo *info);
    void OnValueChanged(_MWinButtonCallbackInfo *info);
    void OnSuitColourChanged(MWinButton *picker, _MWinButtonCallbackInfo *info);
    void OnBaseColourChanged(MWinButton *picker, _MWinButtonCallbackInfo *info);
    void OnUseBaseColourChanged();
    void OnShowOptionChanged();
    void OnColourLockChanged();
    void OnElementTypeChanged();
    void OnDefaultElementChosen();
    void OnCourtTypeChanged(int from_page);
    void OnDefaultCourtChosen(int from_page);

    // The state the tests look at.
    DeckGenPageCC *GetPage(int kind) const { return kind >= 0 && kind < 7 ? m_pages[kind] : nullptr; }
    MWinButton *FindPageControl(const char *id) const;
    bool IsDeckChanged() const { return m_deck_changed; }
    EngTexture *GetSampleTexture(int page, int i) { return &m_samples[page][i]; }
    EngTexture *GetElementTexture() { return &m_element; }
    int GetCurrentPage();
    // How many sample cards were generated since the designer was made.
    int GetSamplesGenerated() const { return m_samples_generated; }
    GetFileWin *GetPhotoEditorChooser() { return &m_chooser; }
    // The picture editor's start, for tests: program, picture, working folder.
    typedef char (*StartEditorFn)(const char *program, const char *file, const char *folder);
    void SetStartEditorFn(StartEditorFn fn) { m_start_editor = fn; }

private:
    void BindControls();
    void BindPanels();
    void SetPageShown(int kind, bool shown);
    int PageTypeValue(int page);
    bool HandlePageControl(MWinButton *button, _MWinButtonCallbackInfo *info);

    DeckGenPageCC *m_pages[7] = {};
    GetFileWin m_chooser;
    unsigned m_element_file_time = 0;
    signed char m_saved_game_state = -1;
    double m_next_file_check = 0;
    bool m_deck_changed = false;
    EngTexture m_samples[DECKGEN_NUM_PAGES][DECKGEN_MAX_SAMPLES];
    EngTexture m_element;
    int m_samples_generated = 0;
    StartEditorFn m_start_editor = nullptr;
};

void DeckGenPhotoEditorChosenCB(GetFile *chooser, char result, void *context);
