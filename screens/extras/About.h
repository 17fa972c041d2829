#pragma once
// The About screen (screen 2): the product's name and version, the maker's notice line, the
// credits box and the buttons What's New?, Home Page, Forums and Logs. Opened from the main menu
// it passes through the main menu once (so the main menu is the screen Back returns to); opened
// during play its content is centred and Back resumes the game. The What's New popup shows the
// version history; the game also shows it when a player saved by an older version is loaded.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;

// The settings (Security.ini) of the product's page and forum page paths on the maker's site.
#define ABOUT_SETTING_PRODUCT_PAGE "ProductPagePath"
#define ABOUT_SETTING_FORUM_PAGE "ForumPagePath"
#define ABOUT_TEXT_SIZE 2048

class AboutCollectionController : public MWinFullScreenController
{
public:
    explicit AboutCollectionController(MWinScreens *screens);
    virtual ~AboutCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Frame1 = nullptr, *m_Title = nullptr, *m_Version = nullptr, *m_Copyright = nullptr,
               *m_BoxExtra = nullptr, *m_Extra1 = nullptr, *m_Extra2 = nullptr, *m_SendUser = nullptr,
               *m_GetUser = nullptr, *m_WhatsNew = nullptr, *m_HomePage = nullptr, *m_Log = nullptr,
               *m_Forums = nullptr, *m_PlayPhone = nullptr, *m_ExtraAction = nullptr, *m_DetailsBack = nullptr,
               *m_Details = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class AboutCC : public AboutCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_ABOUT;
    static constexpr const char *SCREEN_NAME = "AboutCC";
    static const char *ScreenControlId(int i);

    explicit AboutCC(MWinScreens *screens);
    ~AboutCC() override;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Builds the version history and opens the What's New popup; false when its text cannot be
    // allocated or the popup cannot be shown.
    bool ShowWhatsNew();
    void FreeWhatsNewText();

    const char *GetCreditsText() const { return m_credits; }
    const char *GetWhatsNewText() const { return m_whats_new; }
    // How many times StartingCB filled the screen (tests).
    int GetFillCount() const { return m_fills; }

    // The texts themselves (the what's-new note is added when not shown from the About screen).
    static void BuildCreditsText(char *buffer, unsigned size);
    static void BuildWhatsNewText(char *buffer, unsigned size, bool with_note);

private:
    char m_redirect = 0;
    char *m_credits = nullptr;
    char *m_whats_new = nullptr;
    int m_fills = 0;
};

// The What's New popup's completion: frees the text of the AboutCC given as context.
void AboutWhatsNewClosedCB(MWin *mwin, char result, void *context);
