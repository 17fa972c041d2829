#pragma once
// The layout base of the screens that also fill the main menu's right-hand panel (scores and
// statistics): as screens of their own they build one collection, named when the screen is
// made, holding the one 640 x 480 window MainWin (the toolkit's full-screen scaffolding); their
// controls come from a layout table and can be added to any window (also the main menu's panel
// window).

#include "mwin/MWinButton.h"
#include "mwin/MWinFullScreen.h"
#include "screens/players/KivMenuPanel.h"

class MWinCollection;
class MWinWindow;

// One row of a layout table. Owner is the layout class; member names the member that keeps the
// control's pointer.
template <typename Owner> struct _PanelControlDef
{
    const char *id;
    _MWinButtonType type;
    const char *texbut;
    const char *text;
    const char *token; // null: no language token
    float x, y, w, h;
    float sx, sy;
    MWinButton *Owner::*member;
};

// The language tokens of a panel screen's reset questions: the first asks between this game,
// all games and Cancel, the second confirms all games.
struct _PanelResetTokens
{
    const char *title;
    const char *question;
    const char *all_title;
    const char *all_question;
};

class PanelCollectionController : public MWinFullScreenController, public KivMenuPanel
{
public:
    // The controls go into the window, which is then the window the screen works in: the
    // screen's own MainWin, or the main menu's right-hand panel window (the screen then has no
    // collection of its own).
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    void ClearButtonPointers() override;
    // Adds the controls to a window (also the main menu's panel window); false when any failed.
    virtual bool AddControlsToWindow(MWinWindow *window) = 0;

protected:
    explicit PanelCollectionController(const char *collection_name)
        : MWinFullScreenController(collection_name)
    {
    }
    ~PanelCollectionController() = default;

    // Adds one control in the panels' look (the main font, white at 0.7, centred); null when
    // the window refused it.
    static MWinButton *AddPanelControl(MWinWindow *window, const char *id, _MWinButtonType type,
                                       const char *texbut, const char *text, const char *token, float x, float y,
                                       float w, float h, float sx, float sy);
    // Reports a failed build step under the layout's caller.
    static void ReportFailure(const char *caller, const char *text);

    // Adds the n controls of a table in its order, each into its member of owner. A control that
    // cannot be added leaves its member null and the rest are still added; false (reported
    // under caller) when the window is missing or any control failed.
    template <typename Owner>
    static bool AddTableControls(Owner *owner, MWinWindow *window, const _PanelControlDef<Owner> *defs, int n,
                                 const char *caller)
    {
        if (!window)
        {
            ReportFailure(caller, "No window");
            return false;
        }
        bool ok = true;
        for (int i = 0; i < n; i++)
        {
            const _PanelControlDef<Owner> &d = defs[i];
            owner->*d.member =
                AddPanelControl(window, d.id, d.type, d.texbut, d.text, d.token, d.x, d.y, d.w, d.h, d.sx, d.sy);
            if (!(owner->*d.member))
                ok = false;
        }
        if (!ok)
            ReportFailure(caller, "Could not add button(s) to window");
        return ok;
    }

    // Clears the members of the n controls of a table.
    template <typename Owner> static void ClearTableControls(Owner *owner, const _PanelControlDef<Owner> *defs, int n)
    {
        for (int i = 0; i < n; i++)
            owner->*defs[i].member = nullptr;
    }

    // Asks whether to reset the records of this game or of all games ("This Game", "All Games",
    // Cancel); all games asks again (OK / Cancel). After a reset the screen starts again. Nothing
    // happens when CanReset says there is nothing to reset.
    void AskPanelReset(const _PanelResetTokens &tokens);
    virtual bool CanReset() = 0;
    virtual void ResetThisGame() = 0;
    virtual void ResetAllGames() = 0;

    MWinWindow *m_window = nullptr;

private:
    static void ResetAnswerCB(MWin *mwin, char result, void *context);
    static void ResetAllAnswerCB(MWin *mwin, char result, void *context);

    const _PanelResetTokens *m_reset_tokens = nullptr;
};
