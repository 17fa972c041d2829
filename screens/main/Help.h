#pragma once
// The help screen (screen 8): the rules of the current game as a scrolling styled text (its
// objective and up to eight rule sections), one or two rows of glossary buttons whose popups
// explain the terms those rules use, a button that starts the game's tutorial, and Done.
// During play it is opened with F1 or the in-game column's Rules button and closed with Done,
// Escape or F1 again; the main menu shows the same controls as its right-hand panel, without
// the background, the title and Done.
//
// HelpDoneCB is the common way back from the help, pause and option screens and the in-game
// column to the game in play, or from a page opened in the main menu to the screen before it.

#include "records/GameIds.h"
#include "screens/main/InGameLayout.h"
#include "mwin/MWinGame.h"
#include "screens/players/KivMenuPanel.h"

class GenClass;
class MWinWindow;

// Leaves the current screen: back one screen for a page opened from the main menu, otherwise
// the screens end, the game clock runs on and the game is in play again. A null game is fatal.
void HelpDoneCB(const MWinGame &game);

class HelpCollectionController : public MWinFullScreenController, public KivMenuPanel
{
public:
    static constexpr int NUM_GLOSSARY_BUTTONS = 16;

    explicit HelpCollectionController(MWinScreens *screens);
    virtual ~HelpCollectionController() = default;

    void ClearButtonPointers() override;

    MWinButton *m_Bg = nullptr;
    MWinButton *m_Title = nullptr;
    MWinButton *m_ScriptBg = nullptr;
    MWinButton *m_Script = nullptr;
    MWinButton *m_Glos1 = nullptr;
    MWinButton *m_Glos2 = nullptr;
    MWinButton *m_Glos3 = nullptr;
    MWinButton *m_Glos4 = nullptr;
    MWinButton *m_Glos5 = nullptr;
    MWinButton *m_Glos6 = nullptr;
    MWinButton *m_Glos7 = nullptr;
    MWinButton *m_Glos8 = nullptr;
    MWinButton *m_Glos9 = nullptr;
    MWinButton *m_Glos10 = nullptr;
    MWinButton *m_Glos11 = nullptr;
    MWinButton *m_Glos12 = nullptr;
    MWinButton *m_Glos13 = nullptr;
    MWinButton *m_Glos14 = nullptr;
    MWinButton *m_Glos15 = nullptr;
    MWinButton *m_Glos16 = nullptr;
    MWinButton *m_Tutorial = nullptr;
    MWinButton *m_Done = nullptr;

    // Glossary button 0 to 15 (Glos1 to Glos16); null outside.
    MWinButton *GetGlossaryButton(int i) const;

protected:
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
};

class HelpCC : public HelpCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_HELP;
    static constexpr const char *SCREEN_NAME = "HelpCC";
    static const char *ScreenControlId(int i);
    // The virtual-key code of F1.
    static constexpr int KEY_F1 = 0x70;
    // The number of glossary terms (0 to 18).
    static constexpr int NUM_GLOSSARY_TERMS = 19;

    explicit HelpCC(MWinScreens *screens);
    ~HelpCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Starts the current game's tutorial (or its video).
    void TutorialsCB();
    // Shows the popup of glossary entry 0 to 15 of the current game.
    void ShowGlossaryEntry(int entry);
    // Builds the rules text of the current game into the screen's text buffer and places the
    // glossary buttons.
    void BuildRulesText();

    // The text the script control shows (valid until the next start of the screen).
    static const char *GetRulesText();
    // The number of glossary buttons the current game shows, and the height added below the
    // first row.
    static int GetNumGlossaryEntries();
    static int GetGlossaryAddedHeight();

private:
    // The tutorial control: the window's extra title-bar button when it has one.
    MWinButton *TutorialControl();

    GenClass *m_gen = nullptr;
    bool m_tutorial_available = false;
};
