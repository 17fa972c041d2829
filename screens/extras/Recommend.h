#pragma once
// The Recommend screen (screen 31): the player recommends the game to up to three friends by
// e-mail address. Each mail (sender, recipient, subject and a body with the product's links) is
// encrypted, compressed and encoded, and handed to the maker's mail service in one GET request;
// the service answers "Y" when it sent the mail. The addresses are never written to the log.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;
class MWinTabPanel;
class EngAddressBook;

// The settings (Security.ini): the mail service's address and the key of the payload (11
// characters, shared with the service), and the product's store links.
#define RECOMMEND_SETTING_ADDRESS "RecommendAddress"
#define RECOMMEND_SETTING_KEY "RecommendKey"
#define RECOMMEND_SETTING_MAC_STORE "MacAppStoreLink"
#define RECOMMEND_SETTING_IPHONE_STORE "IPhoneAppStoreLink"
#define RECOMMEND_SETTING_IPAD_STORE "IPadAppStoreLink"
#define RECOMMEND_SCRIPT_PATH "/cgi-bin/common/misc/ParseData.cgi"
#define RECOMMEND_SUBJECT "Great Game"

class RecommendCollectionController : public MWinFullScreenController
{
public:
    explicit RecommendCollectionController(MWinScreens *screens);
    virtual ~RecommendCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Title = nullptr, *m_Info = nullptr, *m_Contacts = nullptr, *m_Recommend = nullptr,
               *m_Back = nullptr, *m_Info2 = nullptr, *m_Email1 = nullptr, *m_Email2 = nullptr, *m_Email3 = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class RecommendCC : public RecommendCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_RECOMMEND;
    static constexpr const char *SCREEN_NAME = "RecommendCC";
    static const char *ScreenControlId(int i);

    explicit RecommendCC(MWinScreens *screens);
    ~RecommendCC() override;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    void ReleaseGraphics() {}
    bool RecreateGraphics() { return true; }

    // The table's cell texts.
    const char *GetCellText(int row, int column);
    // Sends to every address typed in; the popups say how it went.
    void Send();

private:
    EngAddressBook *m_book = nullptr;
};

// The mail text of one recommendation (six parts joined by newlines).
void RecommendBuildMailText(const char *sender, const char *email, const char *first_name, const char *full_name,
                            char *out, unsigned size);
// Composes, encodes and sends one mail; true only when the service answered exactly "Y" (after
// dropping the line break that ends its reply).
bool RecommendSend(const char *sender, const char *email, const char *first_name, const char *full_name);
