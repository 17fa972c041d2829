#pragma once
// The boards page ('mSET', the options menu's "Boards" page and a screen of its own during a
// game): the board list, the board texture quality, creating, deleting and editing the player's
// own boards, and a preview of the chosen board. SetsCC also owns the board-changed sequence the
// rest of the game uses (ApplySelectedBoard: Ctrl+digit in a game, the editor, the set-up).

#include <memory>

#include "engine/graphics/EngDevice.h"
#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

class EngTexture;
class Sets;
class SetsEditCC;

class SetsCollectionController : public OptionsPageLayout
{
public:
    explicit SetsCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_Set = nullptr, *m_TexQualText = nullptr, *m_TexQual = nullptr;
    MWinButton *m_TexQualInfo = nullptr, *m_Create = nullptr, *m_Edit = nullptr, *m_Delete = nullptr;
    MWinButton *m_RenderBg = nullptr;

protected:
    void ClearControlPointers() override;
};

class SetsCC : public SetsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_SETS;
    static constexpr const char *SCREEN_NAME = "SetsCC";
    static const char *ScreenControlId(int i);

    explicit SetsCC(MWinScreens *screens);
    ~SetsCC() override;

    void StartingCB(void *data) override;
    // While the board editor has taken over the page, its tick (its picture chooser's preview).
    void TickCB() override;
    double NextPollTime(double now) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    void LeaveOptionsPage() override;
    bool CloseInnerPage() override;

    // The editor that takes this page over inside the options window.
    void SetEditor(SetsEditCC *editor) { m_editor = editor; }
    SetsEditCC *GetEditor() const { return m_editor; }

    // The selected board becomes the current one everywhere: read, clear colour, background and
    // table textures, then the board-changed callback.
    void ApplySelectedBoard();
    void SetBoardChangedCB(void (*cb)(void *), void *data)
    {
        m_board_changed = cb;
        m_board_changed_data = data;
    }
    void UpdateBgTex();
    // The background texture back over the whole screen.
    void RestoreBgTex();
    bool CreatePreviewTexture(bool rebuild_list);
    void ReleasePreviewTexture();
    void UpdatePreview();
    void SetPreviewViewport();
    const _EngDeviceViewport &GetPreviewViewport() const { return m_viewport; }
    void FillBoardList();
    void UpdateButtons();

    void CreateCB();
    void AfterCreatePopupCB(char result);
    void DeleteCB();
    void AfterDeleteCB(char result);
    void EditCB();

    // The editor hands its own preview control over while it runs (null: this page's again).
    void SetPreviewControl(MWinButton *control) { m_preview_control = control; }
    // True when the options menu shows the Boards page now.
    bool IsShownAsOptionsPage();
    Sets *GetSets();
    // The name typed into the create popup.
    char *GetNameBuffer() { return m_name; }

private:
    MWinButton *PreviewControl() { return m_preview_control ? m_preview_control : m_RenderBg; }

    SetsEditCC *m_editor = nullptr;
    char m_starting = 0;
    void (*m_board_changed)(void *) = nullptr;
    void *m_board_changed_data = nullptr;
    _EngDeviceViewport m_viewport;
    std::unique_ptr<EngTexture> m_swatch;
    char m_name[64] = {};
    MWinButton *m_preview_control = nullptr;
};

const char *SetsControlFillPanelCB(int entry, MWinButton *panel, void *sets_cc);
void SetsAfterCreatePopupCB(MWin *mwin, char result, void *sets_cc);
void SetsControlAfterDeleteCB(MWin *mwin, char result, void *sets_cc);
