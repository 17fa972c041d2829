#pragma once
// The publishing screen ('cPUB'): sends the player's current deck (its settings and its own
// element pictures) to the deck service, after the player agreed that it holds no copyrighted
// pictures and that it may be modified and shared. One blocking sequence: a permission check, the
// upload of one zlib-compressed body, and a completion request that makes the service mail about
// the new deck. The same service answers the upload test of the start-up settings dialog.
//
// The service's address is the "DeckServiceAddress" setting (Security.ini); without it every
// request fails at once.

#include <cstdint>
#include <string>
#include <vector>

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinButton;
class MWinCollection;
class MWinWindow;
struct _CardsMcgSettings;
struct _CardsDgSettings;

#define PUBLISH_SETTING_ADDRESS "DeckServiceAddress"
#define PUBLISH_VERSION 430
#define PUBLISH_HEADER_SIZE 576
#define PUBLISH_NUM_PARTS 11
#define PUBLISH_CHECK_SCRIPT "/cgi-bin/common/decks/CheckOrSendEmail.cgi"
#define PUBLISH_UPLOAD_SCRIPT "/cgi-bin/common/decks/UploadDeck.cgi"
#define PUBLISH_TEST_SCRIPT "/cgi-bin/common/decks/UploadTest.cgi"
// Seconds each request may take; the upload's reply may take longer.
#define PUBLISH_REQUEST_TIMEOUT 20
#define PUBLISH_UPLOAD_TIMEOUT 60

// One element picture of the payload: the last three characters of its file name and its bytes.
struct _PublishPart
{
    std::string ext;
    std::vector<uint8_t> bytes;
};

// The uncompressed payload: the 576-byte header, then eleven part slots (a 32-bit size and, for
// a size above 0, the extension's three letters and the file); parts[k] empty for no picture.
std::vector<uint8_t> PublishBuildPayload(const char *publisher, const char *country, const char *deck_name,
                                         const _CardsMcgSettings &mcg, const _CardsDgSettings &dg,
                                         const std::vector<_PublishPart> &parts);
// Whether the deck sends its own picture for element k (1 to 7): the element's type is 1 (for the
// aces any value above 0).
bool PublishUsesOwnPicture(const _CardsDgSettings &dg, int element);
// The "un" value: each byte of the name as a signed number with "%03d", joined.
std::string PublishEncodeName(const char *name);
// The query of the check (with check) and completion requests, after the script's address.
std::string PublishBuildQuery(const char *program_id, char platform, const char *name, unsigned user_id, bool check);
// The zlib stream (level 9) of the payload into a buffer of compressBound's size; false when
// compression failed.
bool PublishCompress(const std::vector<uint8_t> &payload, std::vector<uint8_t> *body);

// What the check's reply says.
enum _PublishCheckResult
{
    PUBLISH_CHECK_OK = 0,
    PUBLISH_CHECK_NO_REPLY,    // nothing, an empty reply or no connection
    PUBLISH_CHECK_TOO_LONG,    // 512 bytes or more
    PUBLISH_CHECK_REFUSED,     // 'N': the message is the service's own
    PUBLISH_CHECK_OLD_VERSION, // 'V' with a newer version required
    PUBLISH_CHECK_PROBLEM,     // any other answer: the message says which
};
// message receives the text to show (or the service's text for a refusal).
_PublishCheckResult PublishJudgeCheckReply(const char *reply, size_t size, std::string *message);
// The completion reply: true for 'Y'; otherwise message receives the problem's text.
bool PublishJudgeCompletionReply(const char *reply, size_t size, std::string *message);

// The upload test: 16 bytes to the test script; true only when the service reports all 16.
bool PublishDoFtpInternetTest();

class PublishCollectionController : public MWinFullScreenController
{
public:
    explicit PublishCollectionController(MWinScreens *screens);
    virtual ~PublishCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Bg = nullptr, *m_NameText = nullptr, *m_Name = nullptr, *m_CountryText = nullptr,
               *m_Country = nullptr, *m_CopyText = nullptr, *m_Copy = nullptr, *m_AllowText = nullptr,
               *m_Allow = nullptr, *m_Status = nullptr, *m_Send = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class PublishCC : public PublishCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_PUBLISH;
    static constexpr const char *SCREEN_NAME = "PublishCC";
    static const char *ScreenControlId(int i);

    explicit PublishCC(MWinScreens *screens);
    ~PublishCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void Send();
    // The whole sequence; true when the deck was sent.
    bool SendTheDeck();
    bool CheckIfOkToUploadData(const std::string &base);
    bool UploadTheDeck(const std::string &base);
    bool SendEmail(const std::string &base);

    // The payload of the current deck; false with the popup text in error.
    bool BuildCurrentPayload(std::vector<uint8_t> *payload, std::string *error);

private:
    void ShowStatus(const char *token);
    void Error(const char *title_token, const std::string &message);

    std::vector<uint8_t> m_body;
};

// The room element picture n of the current deck takes in the payload (its size plus 3), or -1.
int PublishGetPartDataSize(int element, const class MWinGame &game);
