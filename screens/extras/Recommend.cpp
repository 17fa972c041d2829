// The Recommend screen and the mails it sends (see Recommend.h).

#include "screens/extras/Recommend.h"
#include "mwin/MWinScreenDescriptor.h"

#include "screens/players/OnlineServices.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngList.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/core/EngZlib.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTabPanel.h"
#include "mwin/MWinTextEdit.h"
#include "records/UserInfo.h"
#include "screens/extras/About.h"
#include "screens/extras/ExtrasLayout.h"
#include "screens/extras/GameAds.h"
#include "screens/extras/Various.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _ExtrasControlDef<RecommendCollectionController>;
using C = RecommendCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, LABEL = MWIN_BUTTON_LABEL, EDIT = MWIN_BUTTON_TEXT_EDIT,
                      TABLE = MWIN_BUTTON_TABLE;
const _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE;
const float SX = 1, SY = 1.1f;

// One row per control, and the single source for the layout: ClearControlPointers, the adding of
// the controls and ScreenControlId all work from this table. The first entry is a pointer to the
// member that receives the button, so a new control needs a member in the class and a row here.
const Def kRecommendControls[] = {
    {&C::m_Title, "Title", LABEL, NONE, "RECOMMEND THE GAME", "Recommend_Title", 149.5f, 5, 341, 20, 1.5f, 1.5f,
     CENTRE},
    {&C::m_Info, "Info", LABEL, NONE, "Select one or more contacts below:", "Recommend_Info", 157.5f, 55, 325, 25, SX,
     SY, CENTRE},
    {&C::m_Contacts, "Contacts", TABLE, DEF, "", nullptr, 157.5f, 85, 325, 180, SX, SY, CENTRE},
    {&C::m_Recommend, "Recommend", PUSH, DEF, "Send", "DeckGen_Publish", 250, 445, 140, 29, SX, SY, CENTRE},
    {&C::m_Back, "Back", PUSH, DEF, "Back", "Common_ButtonGoBack", 560, 445, 75, 29, SX, SY, CENTRE},
    {&C::m_Info2, "Info2", LABEL, NONE, "or enter email addresses manually:", "Recommend_Info2", 157.5f, 285, 325, 25,
     SX, SY, CENTRE},
    {&C::m_Email1, "Email1", EDIT, DEF, "", nullptr, 157.5f, 315, 325, 30, SX, SY, CENTRE},
    {&C::m_Email2, "Email2", EDIT, DEF, "", nullptr, 157.5f, 350, 325, 30, SX, SY, CENTRE},
    {&C::m_Email3, "Email3", EDIT, DEF, "", nullptr, 157.5f, 385, 325, 30, SX, SY, CENTRE},
};
const _ColourRGBA kText = {1, 1, 1, 0.7f};
const _OptionsWindowDef kRecommendWindow = {0,    0,   640, 480, 0, 0, "", nullptr, "", NONE, MWIN_FONT_DEFAULT,
                                           {1, 1, 1, 1}, 1, 1, MWIN_ALIGN_LEFT};
const int kMaxEmail = 64;

// The table takes a plain function, so the screen object travels in the table's context, which
// StartingCB sets. Until then the context may be null and the cell is empty.
const char *RecommendCellCB(int row, int column, MWinTabPanel *table)
{
    RecommendCC *cc = table ? static_cast<RecommendCC *>(table->GetContext(0)) : nullptr;
    return cc ? cc->GetCellText(row, column) : "";
}

// A null link leaves the label standing alone. The blank line after each entry separates it from
// the next.
void Append(std::string &body, const char *label, const char *link)
{
    body += label;
    body += link ? link : "";
    body += "\n\n";
}

std::string HomePageLink()
{
    return std::string(EngSecuritySettingsGetValue(VARIOUS_SETTING_MAKER_ADDRESS, "")) + "/" +
           EngSecuritySettingsGetValue(ABOUT_SETTING_PRODUCT_PAGE, "");
}
} // namespace

// --- Layout ---

RecommendCollectionController::RecommendCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Recommend", false)
{
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void RecommendCollectionController::ClearControlPointers()
{
    for (const Def &d : kRecommendControls)
        this->*d.slot = nullptr;
}

MWinWindow *RecommendCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, kRecommendWindow, ENG_FUNC);
}

bool RecommendCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = ExtrasAddControls(this, window, kRecommendControls, "Main", kText, ENG_FUNC);
    // The controls are all added with kText, opacity 0.7, and the title is then raised to 0.8. The
    // pointer is tested because adding the controls can fail, and that result is still what gets
    // returned.
    if (m_Title)
    {
        const _ColourRGBA title = {1, 1, 1, 0.8f};
        m_Title->SetTextColour(&title);
    }
    return ok;
}

// --- Behaviour ---

RecommendCC::RecommendCC(MWinScreens *screens) : RecommendCollectionController(screens) {}

RecommendCC::~RecommendCC()
{
    // Covers leaving the screen other than by the Back button, which deletes the book itself and
    // leaves null here.
    delete m_book;
    m_book = nullptr;
}

// Negative rows are the heading row. With no contacts, row 0 holds the placeholder text; with
// three contacts, rows 0 to 2 give a name in column 0 and other cells are empty. A missing address
// book counts as having no contacts.
const char *RecommendCC::GetCellText(int row, int column)
{
    static const char *const kHeadings[] = {"First", "Last", "Email"};
    const int contacts = m_book ? m_book->GetNumContacts() : 0;
    if (row < 0)
        return column >= 0 && column < 3 ? kHeadings[column] : "";
    if (row == 0 && contacts == 0)
        return "(no contacts found)";
    if (row < contacts && column == 0)
        return m_book->GetContactName(row, 1);
    return "";
}

void RecommendCC::StartingCB(void *)
{
    // The book is made once and kept while the screen is in use; Back deletes it, so the next
    // visit reads the contacts anew. If the allocation fails the pointer stays null and the screen
    // still works with typed addresses.
    if (!m_book)
        m_book = new (std::nothrow) EngAddressBook(1, 1);
    const int contacts = m_book ? m_book->GetNumContacts() : 0;
    if (MWinTabPanel *table = MWinTabPanel::From(m_Contacts))
    {
        table->SetContext(this);
        table->SetHeading(0, 0, 0, 1, 1, 0, 0);
        // At least one row is asked for, so that GetCellText has a place for its placeholder. The
        // table is then disabled, since that row is not a contact to select.
        table->SetEntryCallback(contacts > 0 ? contacts : 1, 1, -1, RecommendCellCB);
        if (contacts > 0)
            table->Enable();
        else
            table->Disable();
    }
    for (MWinButton *b : {m_Email1, m_Email2, m_Email3})
    {
        if (MWinTextEdit *edit = MWinTextEdit::From(b))
        {
            // The same limit is used when Send checks the address.
            edit->TextEditSetLength(kMaxEmail);
            edit->TextEditSetInputType(3);
        }
    }
}

bool RecommendCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // The null test matters: before the controls exist m_Recommend is null too, and a null button
    // would otherwise count as a press on it.
    if (button && button == m_Recommend)
    {
        Send();
        return true;
    }
    if (button && button == m_Back)
    {
        // The pointer is cleared before the screen is left, so a table cell asked for afterwards
        // finds no contacts instead of reading a deleted book.
        delete m_book;
        m_book = nullptr;
        m_screens->GoBack();
        return true;
    }
    return false;
}

// Everything is checked before the first mail goes out: the typed addresses, the selection, then
// the service's settings. The mails are sent one after another, and the call returns only when the
// last is done, hence the wait message.
void RecommendCC::Send()
{
    MWin *mwin = GetMWin();
    std::string addresses[3];
    int present = 0, invalid = 0;
    MWinButton *fields[3] = {m_Email1, m_Email2, m_Email3};
    for (int i = 0; i < 3; i++)
    {
        MWinTextEdit *edit = MWinTextEdit::From(fields[i]);
        const char *text = edit ? edit->TextEditGetTextP() : nullptr;
        // An empty field is neither valid nor invalid; it is simply left out.
        if (!text || !text[0])
            continue;
        if (!EngMiscIsEmailAddressValid(text, kMaxEmail))
        {
            invalid++;
            continue;
        }
        // Valid addresses are packed to the front: with the first field blank and the other two
        // filled, they land in entries 0 and 1 and present is 2.
        addresses[present++] = text;
    }
    const int contacts = m_book ? m_book->GetNumContacts() : 0;
    MWinTabPanel *table = MWinTabPanel::From(m_Contacts);
    // The placeholder row must not count as a selection. This also guarantees that when selected
    // is above 0, both table and m_book are non-null, which the sending loop relies on.
    const int selected = table && contacts > 0 ? table->GetNumSelectedRows() : 0;
    // One bad address stops the whole sending, even if others are good, so the player can correct
    // it without some mails having gone out already.
    if (invalid == 1)
    {
        mwin->PopupMessage("One of the email address you entered is not ok.");
        return;
    }
    if (invalid > 1)
    {
        mwin->PopupMessage("The email addresses you entered are not ok.");
        return;
    }
    if (selected == 0 && present == 0)
    {
        mwin->PopupMessage(contacts > 0 ? "Select a contact, or enter one or more email addresses first."
                                        : "Enter one or more email addresses first.");
        return;
    }
    if (!OnlineServiceCheckSetUp(mwin, RECOMMEND_SETTING_ADDRESS, "Recommend"))
        return;
    mwin->PopupRenderWaitMessage("SENDING", "Please wait - this may take some time...");
    _UserInfo *info = m_game ? m_game.Get<PlayersHost>()->GetUserInfo() : nullptr;
    const char *sender = info ? info->name : "";
    int sent = 0, failed = 0;
    for (int n = 0; n < selected; n++)
    {
        const int row = table->GetNthSelectedRow(n);
        const _EngAddressBookPerson *person = m_book->GetContact(row);
        if (!person)
            continue;
        if (RecommendSend(sender, person->name, nullptr, person->name))
            sent++;
        else
            failed++;
    }
    for (int i = 0; i < present; i++)
    {
        if (RecommendSend(sender, addresses[i].c_str(), nullptr, nullptr))
            sent++;
        else
            failed++;
    }
    DebugNote("Recommend: %d sent, %d failed.", sent, failed);
    // Testing failed alone is not enough: a selected row without a contact record is skipped and
    // raises neither counter, so sent can be 0 with no failure.
    if (sent > 0 && failed == 0)
        mwin->PopupMessageForTime(nullptr, "Thanks!", 2.0, 0);
    else
        mwin->PopupMessage("Some problems occurred during sending.");
}

// The parts are sender, an empty line, full name, address, subject and body, in that fixed order.
// With sender "Ann" and no full name the text starts with "Ann", two empty lines, the address and
// "Great Game". The body comes last because it contains line breaks itself.
void RecommendBuildMailText(const char *sender, const char *email, const char *first_name, const char *full_name,
                            char *out, unsigned size)
{
    std::string body;
    if (first_name && first_name[0])
        body += std::string(first_name) + ",\n\n";
    body += "Have a look at this solitaire game - it's pretty cool...\n\n\n\n";
    body += "Corvella by Quillfen:\n\n";
    // This product's desktop record holds its download links.
    const int previous = GameAdsGetCurGameAd();
    GameAdsSetCurGameAd(GAME_ADS_THIS_DESKTOP);
    // A missing download link drops the whole entry with its label, unlike the store links, which
    // are appended in any case.
    if (const char *mac = GameAdsGetMacDownloadLink())
        Append(body, "Mac Version:\n", mac);
    Append(body, "Mac App Store Version:\n", EngSecuritySettingsGetValue(RECOMMEND_SETTING_MAC_STORE, ""));
    if (const char *windows = GameAdsGetWindowsDownloadLink())
        Append(body, "Windows Version:\n", windows);
    // Puts back the record that was selected on entry, now that both download links have been
    // read. A return added between the two calls would leave the wrong record selected for other
    // users of the ads.
    GameAdsSetCurGameAd(previous);
    Append(body, "iPhone Version:\n", EngSecuritySettingsGetValue(RECOMMEND_SETTING_IPHONE_STORE, ""));
    Append(body, "iPad Version:\n", EngSecuritySettingsGetValue(RECOMMEND_SETTING_IPAD_STORE, ""));
    // Held in a local so that the pointer from c_str() stays valid for both entries.
    const std::string home = HomePageLink();
    Append(body, "HomePage:\n", home.c_str());
    Append(body, "Pics:\n", home.c_str());
    // Overlong text loses its end, so the last links go first. The snprintf below cuts again at
    // size - 1: with a size of 1024 and 40 characters before the body, 983 characters of the body
    // remain.
    if (body.size() > 1023)
        body.resize(1023);
    snprintf(out, size, "%s\n%s\n%s\n%s\n%s\n%s", sender ? sender : "", "", full_name ? full_name : "",
             email ? email : "", RECOMMEND_SUBJECT, body.c_str());
}

bool RecommendSend(const char *sender, const char *email, const char *first_name, const char *full_name)
{
    if (!EngMiscIsEmailAddressValid(email, 0))
    {
        DebugError(ENG_FUNC, "Email is not valid.");
        return false;
    }
    char text[1024];
    RecommendBuildMailText(sender, email, first_name, full_name, text, sizeof(text));
    const char *key = EngSecuritySettingsGetValue(RECOMMEND_SETTING_KEY, "");
    // The length includes the terminating zero, so the unpacked data is a complete C string.
    char *payload = EngZlibEncryptCompressAndEncodeToBase64Data(key, text, (unsigned)strlen(text) + 1, 0, 0, nullptr);
    if (!payload || !payload[0])
    {
        // An empty result is still an allocated block and has to be freed; only null needs
        // nothing.
        if (payload)
            EngFree(payload, 1, "RecommendSend");
        DebugError(ENG_FUNC, "Could not encode the mail.");
        return false;
    }
    std::string url = std::string(EngSecuritySettingsGetValue(RECOMMEND_SETTING_ADDRESS, "")) + RECOMMEND_SCRIPT_PATH +
                      "?data=" + payload;
    // The text has been copied into url, so the block can go before any of the later returns.
    EngFree(payload, 1, "RecommendSend");
    // Base64 turns 3 bytes into 4 characters, so 700 packed bytes become 936 and leave 87 for the
    // address, the path and "?data=". Longer requests are refused, since a cut payload could not
    // be decoded.
    if (url.size() > 1023)
    {
        DebugError(ENG_FUNC, "The mail is too long to send.");
        return false;
    }
    CurlInterface curl("Rec", 0);
    bool ok = false;
    if (!curl.DownloadFromUrl(url.c_str(), nullptr, 2064, 0, 15, nullptr) || !curl.GetDownloadedData() ||
        !curl.GetDownloadedData()[0])
        DebugError(ENG_FUNC, "Could not connect to URL.");
    else
    {
        // The reply is compared without the line break that ends it.
        std::string reply = curl.GetDownloadedData();
        // Removes either style of line ending, so "Y\r\n" becomes "Y". Other characters stay, and
        // "Y " with a space still counts as a failure.
        while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
            reply.pop_back();
        if (reply == "Y")
            ok = true;
        else
        {
            DebugError(ENG_FUNC, "Got unexpected result from web.");
            printf("RETURNED:\n%s\n", reply.c_str());
        }
    }
    return ok;
}

const char *RecommendCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kRecommendControls, i);
}
