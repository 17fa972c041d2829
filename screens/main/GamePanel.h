#pragma once
// The game panel, screen 3: how many decks the game chosen in the main menu uses, its
// difficulty and skill bars, the number of the deal in play, its autoplay levels and a live 3D
// preview of its layout drawn with the real cards and board. On this platform the main menu
// hosts its controls in its right-hand panel (panel type 0).
//
// GameCC also owns the layout snapshot files the preview shows (the player's snapshot of the
// game in progress beside the saved game, and the game's default layout in the "Layouts"
// folder, generated on demand), and the autoplay levels the current game offers.

#include "engine/graphics/EngDevice.h"

#include <string>
#include "records/GameIds.h"
#include "rules/GenServices.h"
#include "screens/main/InGameLayout.h"
#include "screens/players/KivMenuPanel.h"

class GenClass;
class MWinCollection;
class MWinWindow;
class MWinButton;
struct _Gen;

class GameCollectionController : public KivDesktopScreenController, public KivMenuPanel
{
public:
    explicit GameCollectionController(MWinScreens *screens);
    virtual ~GameCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

protected:
    void ClearControlPointers() override;

public:
    MWinButton *m_TempBg = nullptr;
    MWinButton *m_Bg = nullptr;
    MWinButton *m_RenderBg = nullptr;
    MWinButton *m_DecksText = nullptr;
    MWinButton *m_DifficultyText = nullptr;
    MWinButton *m_DifficultyBack = nullptr;
    MWinButton *m_Difficulty = nullptr;
    MWinButton *m_SkillText = nullptr;
    MWinButton *m_SkillBack = nullptr;
    MWinButton *m_Skill = nullptr;
    MWinButton *m_DecksBack = nullptr;
    MWinButton *m_Deck1 = nullptr;
    MWinButton *m_Deck2 = nullptr;
    MWinButton *m_Deck3 = nullptr;
    MWinButton *m_BotBg = nullptr;
    MWinButton *m_GameNumText = nullptr;
    MWinButton *m_GameNum = nullptr;
    MWinButton *m_AutoplayText = nullptr;
    MWinButton *m_Autoplay = nullptr;
    MWinButton *m_AutoplayInfo = nullptr;
};

// The largest deal number the entry accepts.
const unsigned long long GAME_MAX_DEAL_NUMBER = 4294967295ull;
// The size of the buffer that takes the text of a new autoplay level.
const int GAME_AUTOPLAY_MESSAGE_SIZE = 128;

// Reads a typed deal number: 1 to 10 characters, all digits, at most 4294967295 and not 0.
// False for anything else (out is then 0).
bool GameParseDealNumber(const char *text, unsigned *out);

class GameCC : public GameCollectionController, public GenGameCC
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_GAME;
    static constexpr const char *SCREEN_NAME = "GameCC";
    static const char *ScreenControlId(int i);

    explicit GameCC(MWinScreens *screens);
    ~GameCC() override;

    void StartingCB(void *data) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void UpdateGameDetails();
    void SetupPreviewViewport();
    const _EngDeviceViewport *GetPreviewViewport() const { return &m_viewport; }
    void RenderPreviewCards();

    // --- Autoplay ---
    void SetupAutoplayEntries();
    void SetupAutoplayList();
    const char *GetAutoplayEntryText(int entry);
    void AutoplayListChanged();
    bool ChangeAutoplay(char *buffer);
    void ShowAutoplayInfo();
    bool IsAutoplayLevelOffered(int level) const { return level >= 0 && level < 4 && m_autoplay[level]; }

    // --- Deal number entry ---
    void AskDealNumber();
    void CheckEnteredDeal(char result);
    void StartEnteredDeal();
    const char *GetDealBuffer() const { return m_deal_buffer; }

    // --- Snapshots and the preview copy ---
    void WriteSnapshotFile();
    void WriteSnapshotToSavedGame() override { WriteSnapshotFile(); }
    void ReadSnapshotFromSavedGame();
    bool AreSaveCardDetailsOk();
    void UpdateFromSaveCardDetails();
    void UpdateLayoutIfNeeded();
    bool IsPreparing() const { return m_preparing; }
    char IsPreparingSnapshot() override { return m_preparing; }
    // The preview copy holds a layout to draw.
    bool HasPreview() const;

private:
    _Gen *PreviewGen() const;
    // The path of a snapshot file of the current game (kind 1 or 2), empty when none can be made.
    std::string SnapshotPath(char kind, char create_folder);
    bool ReadSnapshotFile(const std::string &path);
    bool DealDefaultLayout(const std::string &path);

    GenClass *m_gen = nullptr;
    float m_bar_w = 0;
    _EngDeviceViewport m_viewport;
    signed char m_autoplay[4] = {0, 0, 0, 0};
    char m_deal_buffer[16] = {};
    char m_preparing = 0;
    bool m_preview_ok = false;
};
