// The publishing screen: the payload of a deck, its compression, the check, upload and
// completion requests to the deck service, and the upload test.

#include "screens/decks/Publish.h"
#include "mwin/MWinScreenDescriptor.h"

#include "screens/players/OnlineServices.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/core/EngZlib.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTextEdit.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "screens/decks/DecksCommon.h"
#include "screens/decks/Print.h"
#include "screens/options/OptionsLayout.h"
#include "screens/players/Country.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<PublishCollectionController>;
using C = PublishCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;

// One row per control: the member it fills, its id, kind, look, text, language token, place and
// size. Creation, pointer clearing and the id lookup all walk this table, so a new control needs a
// row here as well as a member in the class.
const Def kPublishControls[] = {
    {&C::m_Bg, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 134.45f, 5, 371.1f, 305, MWIN_ALIGN_CENTRE},
    {&C::m_NameText, "NameText", MWIN_BUTTON_PUSH, NONE, "Your Name", "Publish_NameText", 190.36f, 25, 99.96f, 20,
     MWIN_ALIGN_RIGHT},
    {&C::m_Name, "Name", MWIN_BUTTON_TEXT_EDIT, DEF, "Unset", nullptr, 294.55f, 25, 155.09f, 20, MWIN_ALIGN_CENTRE},
    {&C::m_CountryText, "CountryText", MWIN_BUTTON_PUSH, NONE, "Your Country", "Publish_CountryText", 191.3f, 55,
     99.96f, 20, MWIN_ALIGN_RIGHT},
    {&C::m_Country, "Country", MWIN_BUTTON_LIST, DEF, "Row 1", nullptr, 294.55f, 55, 155.09f, 20, MWIN_ALIGN_CENTRE},
    {&C::m_CopyText, "CopyText", MWIN_BUTTON_PUSH, NONE,
     "I Agree that this deck does not contain any copyright images:", "Publish_CopyText", 141.46f, 100, 357.08f, 20,
     MWIN_ALIGN_CENTRE},
    {&C::m_Copy, "Copy", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 271.88f, 125, 96.24f, 20, MWIN_ALIGN_CENTRE},
    {&C::m_AllowText, "AllowText", MWIN_BUTTON_PUSH, NONE, "I allow Quillfen to modify and/or distribute my deck:",
     "Publish_AllowText", 141.46f, 160, 357.08f, 20, MWIN_ALIGN_CENTRE},
    {&C::m_Allow, "Allow", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 271.88f, 185, 96.24f, 20, MWIN_ALIGN_CENTRE},
    {&C::m_Status, "Status", MWIN_BUTTON_PUSH, "Black", "Unset", nullptr, 143.91f, 225, 352.17f, 25,
     MWIN_ALIGN_CENTRE},
    {&C::m_Send, "Send", MWIN_BUTTON_PUSH, DEF, "Send", "Publish_Send", 276, 265, 88, 30, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kPublishStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// Keeps only the low byte of v. Like the other Put helpers it writes at a fixed offset and never
// grows the vector, so the caller must have sized p first.
void Put8(std::vector<uint8_t> &p, size_t at, int v)
{
    p[at] = (uint8_t)v;
}
// Writes the low byte first by shifting, so the layout does not depend on the machine's byte
// order: 430 (0x1AE) becomes AE 01 00 00. The unsigned copy keeps negative values well defined, -1
// giving four FF bytes.
void Put32(std::vector<uint8_t> &p, size_t at, int32_t v)
{
    const uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++)
        p[at + i] = (uint8_t)(u >> (8 * i));
}
// Copies the float's bit pattern rather than converting its value; 1.0f is 0x3F800000 and is
// stored as 00 00 80 3F.
void PutF(std::vector<uint8_t> &p, size_t at, float f)
{
    int32_t v;
    memcpy(&v, &f, 4);
    Put32(p, at, v);
}
// Writes no terminator and does not clear the rest of the field, so it relies on the buffer being
// zero-filled. A null text leaves the field all zero.
void PutText(std::vector<uint8_t> &p, size_t at, const char *text, size_t max_chars)
{
    for (size_t i = 0; text && text[i] && i < max_chars; i++)
        p[at + i] = (uint8_t)text[i];
}

// The script paths start with a slash, so trailing slashes are dropped here to avoid a double one
// when they are joined. An unset address, or one made only of slashes, comes back empty, and
// callers treat that as no service.
std::string ServiceBase()
{
    std::string base = EngSecuritySettingsGetValue(PUBLISH_SETTING_ADDRESS, "");
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

// The element type of element k (1 to 7).
int ElementType(const _CardsDgSettings &dg, int element)
{
    // The numbering must stay in step with the types array in PublishBuildPayload, where element k
    // is entry k - 1. Numbers outside 1 to 7 give 0, which PublishUsesOwnPicture reads as no own
    // picture.
    switch (element)
    {
    case 1: return dg.base_type;
    case 2: return dg.suits_type;
    case 3: return dg.ranks_type;
    case 4: return dg.aces_type;
    case 5: return dg.kings_type;
    case 6: return dg.queens_type;
    case 7: return dg.jacks_type;
    default: return 0;
    }
}
} // namespace

// --- The payload ---

bool PublishUsesOwnPicture(const _CardsDgSettings &dg, int element)
{
    const int type = ElementType(dg, element);
    return element == 4 ? type > 0 : type == 1;
}

// Works in two passes: first the exact size is added up, then every field is written at its fixed
// offset into a zero-filled buffer. Offsets that are skipped below are padding and stay zero, so
// moving or widening a field changes the format for whoever reads it.
std::vector<uint8_t> PublishBuildPayload(const char *publisher, const char *country, const char *deck_name,
                                         const _CardsMcgSettings &m, const _CardsDgSettings &dg,
                                         const std::vector<_PublishPart> &parts)
{
    // Each of the eleven slots has its 4-byte size field even when empty, so a deck without
    // pictures takes 576 + 44 = 620 bytes. A picture of 1000 bytes adds 1003, giving 1623. Parts
    // past the eleventh are ignored.
    size_t size = PUBLISH_HEADER_SIZE + 4 * PUBLISH_NUM_PARTS;
    for (size_t k = 0; k < parts.size() && k < PUBLISH_NUM_PARTS; k++)
        if (!parts[k].bytes.empty())
            size += 3 + parts[k].bytes.size();
    std::vector<uint8_t> p(size, 0);
    // The limits keep each text inside its field with at least one zero byte after it: the country
    // fills at most 144 to 270 with the next field at 272, and the deck name at most 272 to 302
    // with the next at 304.
    PutText(p, 0, publisher, 64);
    PutText(p, 144, country, 127);
    PutText(p, 272, deck_name, 31);
    Put8(p, 304, 1);
    Put8(p, 305, 1);
    Put8(p, 306, 1);
    // The element block.
    const int32_t types[] = {dg.base_type, dg.suits_type, dg.ranks_type, dg.aces_type,
                             dg.kings_type, dg.queens_type, dg.jacks_type};
    // Type of element k lands at 308 + 4 * (k - 1); the seven of them end exactly where the
    // choices start, at 336.
    for (int i = 0; i < 7; i++)
        Put32(p, 308 + 4 * i, types[i]);
    // The shape comes first here, so the choices are shifted by one against the types: the aces
    // (element 4) have their type at 320 and their choice at 352.
    const int32_t choices[] = {dg.shape_choice, dg.base_choice,  dg.suits_choice,  dg.ranks_choice,
                               dg.aces_choice,  dg.kings_choice, dg.queens_choice, dg.jacks_choice};
    for (int i = 0; i < 8; i++)
        Put32(p, 336 + 4 * i, choices[i]);
    Put8(p, 368, dg.aces_have_center_pip);
    // The generator block.
    PutF(p, 372, m.fade_level);
    Put8(p, 376, m.use_base_col);
    for (int i = 0; i < 3; i++)
        PutF(p, 380 + 4 * i, m.base_col[i]);
    PutF(p, 392, m.court_cards_width);
    PutF(p, 396, m.court_cards_height);
    PutF(p, 400, m.court_cards_x);
    PutF(p, 404, m.court_cards_y);
    Put8(p, 408, m.court_cards_mirrored);
    Put8(p, 409, m.court_cards_trans);
    Put8(p, 410, m.add_pips_to_court_cards);
    PutF(p, 412, m.court_pips_x);
    PutF(p, 416, m.court_pips_y);
    PutF(p, 420, m.court_pips_w);
    PutF(p, 424, m.court_pips_h);
    Put32(p, 428, m.num_aces_pics);
    Put8(p, 432, m.add_aces_center_pip);
    for (int i = 0; i < 4; i++)
        PutF(p, 436 + 4 * i, m.aces_pip_shift[i]);
    const float *cols[] = {m.hearts_col, m.diamonds_col, m.spades_col, m.clubs_col};
    // Twelve bytes a suit in the order of cols, hearts, diamonds, spades, clubs. The second
    // component of spades is at 452 + 24 + 4 = 480, and the last of clubs ends at 499, just before
    // the next field.
    for (int c = 0; c < 4; c++)
        for (int i = 0; i < 3; i++)
            PutF(p, 452 + 12 * c + 4 * i, cols[c][i]);
    Put8(p, 500, m.no_key_bytes[0]);
    Put8(p, 501, m.no_key_bytes[1]);
    Put8(p, 502, m.suits_no_colours);
    Put8(p, 503, m.suits_trans);
    Put32(p, 504, m.ranks_on);
    PutF(p, 508, m.rank_x);
    PutF(p, 512, m.rank_y);
    PutF(p, 516, m.rank_w);
    PutF(p, 520, m.rank_h);
    Put8(p, 524, m.rank_trans);
    Put32(p, 528, m.main_pips_on);
    PutF(p, 532, m.main_pip_w);
    PutF(p, 536, m.main_pip_h);
    PutF(p, 540, m.main_pips_w);
    PutF(p, 544, m.main_pips_h);
    PutF(p, 548, m.main_pips_x);
    PutF(p, 552, m.main_pips_y);
    Put32(p, 556, m.side_pips_on);
    PutF(p, 560, m.side_pips_x);
    PutF(p, 564, m.side_pips_y);
    PutF(p, 568, m.side_pips_w);
    PutF(p, 572, m.side_pips_h);
    // The part slots.
    size_t at = PUBLISH_HEADER_SIZE;
    // Slots have no fixed place: each begins where the previous one ended, so a reader must walk
    // them in order by their sizes. The running offset ends at the size computed at the top, which
    // holds only while both loops choose the same parts.
    for (int k = 0; k < PUBLISH_NUM_PARTS; k++)
    {
        // The vector may be shorter than eleven; a slot past its end is treated like an empty one.
        const _PublishPart *part = k < (int)parts.size() && !parts[k].bytes.empty() ? &parts[k] : nullptr;
        // The stored size counts the three extension bytes but not the size field itself, so a
        // 1000-byte file is recorded as 1003.
        const int32_t part_size = part ? (int32_t)(3 + part->bytes.size()) : 0;
        Put32(p, at, part_size);
        at += 4;
        if (!part)
            continue;
        // An extension shorter than three characters is filled up with zeros and a longer one is
        // cut, so the file's bytes always start three bytes into the slot.
        for (int i = 0; i < 3; i++)
            p[at + i] = i < (int)part->ext.size() ? (uint8_t)part->ext[i] : 0;
        memcpy(&p[at + 3], part->bytes.data(), part->bytes.size());
        at += part_size;
    }
    return p;
}

// The result holds only digits and minus signs, so it can go into a query without escaping. "Al"
// becomes "065108". A null name gives an empty string.
std::string PublishEncodeName(const char *name)
{
    std::string code;
    char piece[8];
    for (const char *c = name ? name : ""; *c; c++)
    {
        // The cast to signed char fixes the sign on platforms where plain char is unsigned: byte
        // 0xE9 (233) is written as -23. Values below -99 take four characters, such as -128, which
        // still fits the buffer.
        snprintf(piece, sizeof(piece), "%03d", (int)(signed char)*c);
        code += piece;
    }
    return code;
}

// Both service requests share this query and differ only in the check flag at the end. With
// program "G", platform 'X', name "Al" and user 7, a check gives
// "game=G&v=430&p=X&un=065108&uid=7&check=1". The text is limited to 1023 characters.
std::string PublishBuildQuery(const char *program_id, char platform, const char *name, unsigned user_id, bool check)
{
    char query[1024];
    snprintf(query, sizeof(query), "game=%s&v=%d&p=%c&un=%s&uid=%u%s", program_id ? program_id : "", PUBLISH_VERSION,
             platform, PublishEncodeName(name).c_str(), user_id, check ? "&check=1" : "");
    return query;
}

bool PublishCompress(const std::vector<uint8_t> &payload, std::vector<uint8_t> *body)
{
    // capacity goes in as the room in the buffer and comes back as the compressed length, which is
    // why the body is cut to it afterwards.
    unsigned capacity = EngZlibCompressBound((unsigned)payload.size());
    body->assign(capacity, 0);
    if (!EngZlibDeflateData(reinterpret_cast<const char *>(payload.data()), (unsigned)payload.size(),
                            reinterpret_cast<char *>(body->data()), &capacity, 9))
    {
        // Leaves no half-written stream behind; an empty body is also what UploadTheDeck refuses
        // to send.
        body->clear();
        return false;
    }
    body->resize(capacity);
    return true;
}

// --- Replies ---

_PublishCheckResult PublishJudgeCheckReply(const char *reply, size_t size, std::string *message)
{
    // A reply is read by position: the kind letter is the second character and its arguments begin
    // at the fourth; the first only has to be non-zero and the third is not looked at. The
    // arguments are read as a C string, so reply must be zero-terminated, as the callers' c_str()
    // is.
    char text[512];
    message->clear();
    if (!reply || size == 0 || !reply[0])
        return PUBLISH_CHECK_NO_REPLY;
    // CheckIfOkToUploadData pads a truncated download with 512 spaces so that it ends up in this
    // branch, even when nothing usable was received.
    if (size >= 512)
        return PUBLISH_CHECK_TOO_LONG;
    const std::string whole(reply, size);
    const char kind = size > 1 ? reply[1] : 0;
    const char *args = size > 3 ? reply + 3 : "";
    if (kind == 'Y')
        return PUBLISH_CHECK_OK;
    if (kind == 'N')
    {
        *message = args;
        return PUBLISH_CHECK_REFUSED;
    }
    if (kind == 'V')
    {
        // The first number must be the version this program sent, the second is compared with it.
        // "430 440" means an old version, "430 430" and "430 420" are contradictory answers, and
        // "420 440" fails on the first number. A missing number stays 0 and so ends as a problem
        // too.
        unsigned a = 0, b = 0;
        sscanf(args, "%u %u", &a, &b);
        if (a != PUBLISH_VERSION)
        {
            DebugError(ENG_FUNC, "Game version [%d] not same as reported game version [%d]", PUBLISH_VERSION, (int)a);
            snprintf(text, sizeof(text), "Problem sending [GV%d != CGV%d]", PUBLISH_VERSION, (int)a);
        }
        else if (b == PUBLISH_VERSION)
        {
            DebugError(ENG_FUNC, "Versions the same but version problem reported");
            snprintf(text, sizeof(text), "Problem sending [V SAME %d]", (int)b);
        }
        else if (b > PUBLISH_VERSION)
            return PUBLISH_CHECK_OLD_VERSION;
        else
        {
            DebugError(ENG_FUNC, "Game version [%d] is greater than CGI version [%d]", PUBLISH_VERSION, (int)b);
            snprintf(text, sizeof(text), "Problem sending [V%d > V%d]", PUBLISH_VERSION, (int)b);
        }
        *message = text;
        return PUBLISH_CHECK_PROBLEM;
    }
    if (kind == 'X')
    {
        // The offset keeps the service's codes apart from the fixed 99 below: code 12 is shown as
        // 10012. Arguments that are not a number count as 0 and show 10000.
        const int n = atoi(args);
        DebugError(ENG_FUNC, "Cgi Result error: %02d", n);
        snprintf(text, sizeof(text), "Problem sending [%d]", n + 10000);
        *message = text;
        return PUBLISH_CHECK_PROBLEM;
    }
    // Also reached by a reply of a single character, whose kind is taken as 0.
    DebugError(ENG_FUNC, "Cgi unknown error [%s]", whole.c_str());
    *message = "Problem sending [99]";
    return PUBLISH_CHECK_PROBLEM;
}

// Uses the same reply layout as the check, but only 'Y' and 'X' are known here; 'N' and 'V' fall
// through to the unknown problem. The message stays empty on success.
bool PublishJudgeCompletionReply(const char *reply, size_t size, std::string *message)
{
    message->clear();
    if (!reply || size == 0 || !reply[0])
    {
        *message = "Could not complete transfer.";
        return false;
    }
    if (size >= 512)
    {
        *message = "Error completing transfer.";
        return false;
    }
    const std::string whole(reply, size);
    const char kind = size > 1 ? reply[1] : 0;
    if (kind == 'Y')
        return true;
    if (kind == 'X')
    {
        DebugError(ENG_FUNC, "Cgi Result error: %s", whole.c_str());
        *message = "Problem completing transfer [" + std::string(size > 3 ? reply + 3 : "") + "]";
        return false;
    }
    DebugError(ENG_FUNC, "Cgi unknown error [%s]", whole.c_str());
    *message = "Unknown problem completing transfer";
    return false;
}

// Goes through the same upload call as the deck, so it tests the same route to the service. It
// blocks until the reply or the timeout, and without an address it fails before any connection is
// tried.
bool PublishDoFtpInternetTest()
{
    const std::string base = ServiceBase();
    if (base.empty())
    {
        DebugError(ENG_FUNC, "No deck service address is set.");
        return false;
    }
    CurlInterface curl("PubTest", 0);
    const char data[] = "0123456789012345";
    // Sixteen is the number of digits; the array's terminating zero is not sent. A finished
    // transfer is not enough, the service must also answer with status 200.
    const bool ok = curl.UploadToUrl((base + PUBLISH_TEST_SCRIPT).c_str(), data, 16, PUBLISH_REQUEST_TIMEOUT, nullptr) &&
                    curl.GetLastHttpStatus() == 200;
    return ok;
}

// --- Layout ---

PublishCollectionController::PublishCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Publish", false)
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void PublishCollectionController::ClearControlPointers()
{
    // Goes through the table's member pointers, so a control that has no row would keep pointing
    // at a button of an earlier window.
    for (const Def &d : kPublishControls)
        this->*d.slot = nullptr;
}

MWinWindow *PublishCollectionController::AddMainWin(MWinCollection *collection)
{
    const _DecksWindowLook look = {"Send your card deck to Quillfen", MWIN_TEXBUT_NONE, nullptr, 1.1f};
    return DecksAddScreenWindow(collection, this, look, ENG_FUNC);
}

bool PublishCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kPublishControls, kPublishStyle, ENG_FUNC);
    // Must follow OptionsAddControls, which fills these members from the table; any that was not
    // created is still null and is skipped.
    for (MWinButton *b : {m_NameText, m_CountryText, m_CopyText, m_AllowText})
        if (b)
            b->SetTextScale(0.9f, 0.95f);
    return ok;
}

// --- Behaviour ---

PublishCC::PublishCC(MWinScreens *screens) : PublishCollectionController(screens) {}

// Opens the file only to measure it. An empty file gives 3 and not -1, so BuildCurrentPayload has
// to test for zero length itself.
int PublishGetPartDataSize(int element, const MWinGame &game)
{
    Cards *cards = DecksCards(game);
    if (!cards)
        return -1;
    const char *file = cards->GenerateGetElementFilename(element, 0);
    if (!file || !*file)
        return -1;
    EngFile f;
    if (!f.OpenForReading(file, 0, 0))
        return -1;
    const unsigned size = f.GetSize();
    f.Close();
    return (int)size + 3;
}

void PublishCC::StartingCB(void *)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _DeckGenOptions *gen = DecksGenOptions(m_game);
    _UserInfo *info = m_game ? m_game.Get<PlayersHost>()->GetUserInfo() : nullptr;
    // Missing deck options give -1, so the range test below also covers that null pointer. On any
    // failure the screen is left before a control is touched.
    const int deck = deck_options ? DecksGetCurrentDeckNum(deck_options) : -1;
    if (!cards || !gen || !info || deck < 0 || deck >= DecksGetNumDecks(cards, 0))
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        if (m_screens)
            m_screens->GoBack();
        return;
    }
    // Points into the generator options themselves, so the default copied below becomes the stored
    // publisher name. The player's own name is used only while none is stored; Send later writes
    // back what was typed.
    char *publish_name = gen->text3;
    if (!publish_name[0])
        EngSafeStrcpy(publish_name, info->name, 64);
    if (MWinTextEdit *edit = m_Name ? MWinTextEdit::From(m_Name) : nullptr)
        edit->TextEditSetLength(64);
    if (MWinTextEdit *edit = m_Name ? MWinTextEdit::From(m_Name) : nullptr)
        edit->TextEditSetText(publish_name);
    if (MWinList *list = m_Country ? MWinList::From(m_Country) : nullptr)
    {
        // Row i shows country number i, and BuildCurrentPayload turns the list position back into
        // a name with the same function, so the rows must not be sorted or filtered on their own.
        list->ListSetStringsCallback(CountryGetNumCountries(),
                                     [](int entry, MWinButton *, void *) { return CountryGetCountryNameFromNum(entry); },
                                     nullptr);
        // The match is exact, and a country that is not in the list leaves the first row selected.
        int position = 0;
        for (int i = 0; i < CountryGetNumCountries(); i++)
            if (!strcmp(CountryGetCountryNameFromNum(i), info->country))
                position = i;
        list->ListSetPosNoCB(position);
    }
    // Both answers are put back to entry 0 whenever the screen starts, while Send demands entry 1,
    // so agreement is never carried over from an earlier visit.
    for (MWinButton *b : {m_Copy, m_Allow})
        if (MWinChoice *c = b ? MWinChoice::From(b) : nullptr)
        {
            c->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
            c->ChoiceSetSelNoCB(0);
        }
    if (m_Status)
    {
        m_Status->SetText("");
        m_Status->Hide();
    }
}

bool PublishCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    // The window's hide button leaves the screen. Returning true tells the caller that the press
    // was dealt with.
    if (button->GetWindow() && button->GetWindow()->IsHideButton(button))
    {
        if (m_screens)
            m_screens->GoBack();
        return true;
    }
    if (button == m_Send)
    {
        Send();
        return true;
    }
    return false;
}

// The conditions are tested before anything is stored or sent, and the first that fails ends the
// call. The transfer then runs to its end inside this call.
void PublishCC::Send()
{
    if (!OnlineServiceCheckSetUp(m_mwin, PUBLISH_SETTING_ADDRESS, "Publish"))
        return;
    _ResolutionSettings *settings = DecksResolution(m_game);
    // Asked only in full-screen mode; a refusal ends the send without a message from here.
    if (settings && !settings->windowed && !m_game.Get<PlayersHost>()->IsInternetUseAllowed(1))
        return;
    MWinChoice *copy = m_Copy ? MWinChoice::From(m_Copy) : nullptr;
    MWinChoice *allow = m_Allow ? MWinChoice::From(m_Allow) : nullptr;
    // A missing control counts as not agreed, here and for the permission below.
    if (!copy || copy->ChoiceGetSel() != 1)
    {
        if (m_mwin)
            m_mwin->PopupMessage(DecksText("Publish_MustAcceptCopyright"));
        return;
    }
    if (!allow || allow->ChoiceGetSel() != 1)
    {
        if (m_mwin)
            m_mwin->PopupMessage(DecksText("Publish_MustAlllow"));
        return;
    }
    // Has to come before SendTheDeck, because the payload takes the publisher from text3 and not
    // from the edit control. Without the control an empty name is stored.
    if (_DeckGenOptions *gen = DecksGenOptions(m_game))
        {
        MWinTextEdit *edit = m_Name ? MWinTextEdit::From(m_Name) : nullptr;
        const char *name = edit ? edit->TextEditGetTextP() : nullptr;
        EngSafeStrcpy(gen->text3, name ? name : "", 64);
    }
    // Send and the hide button are disabled for the length of the transfer, so neither starts a
    // second one nor leaves the screen midway. Both are enabled again whatever the result, so a
    // failed send can be repeated.
    MWinButton *back = m_MainWin ? m_MainWin->GetHideButton() : nullptr;
    if (m_Send)
        m_Send->Disable();
    if (back)
        back->Disable();
    SendTheDeck();
    if (m_Send)
        m_Send->Enable();
    if (back)
        back->Enable();
}

bool PublishCC::BuildCurrentPayload(std::vector<uint8_t> *payload, std::string *error)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _DeckGenOptions *gen = DecksGenOptions(m_game);
    if (!cards || !deck_options || !gen)
    {
        *error = "Internal Error 01.";
        return false;
    }
    // The settings and element paths are brought up to date for the current deck first, since the
    // types read below and the file names asked for in the loop depend on them.
    DeckGenLoadSettings(cards, deck_options);
    DecksSetupElementPathsForCurrentDeck(cards, deck_options, 0);
    const _CardsDgSettings &dg = *cards->DecksGetDgSettings();
    // Indexed by element number: pictures go to slots 1 to 7, while slots 0 and 8 to 10 stay empty
    // and are written with size 0.
    std::vector<_PublishPart> parts(PUBLISH_NUM_PARTS);
    for (int k = 1; k <= 7; k++)
    {
        if (!PublishUsesOwnPicture(dg, k))
            continue;
        // Catches a missing name or an unreadable file as error 01, which also means that the name
        // is not null when the string is built from it below. Error 02 is left for failures while
        // loading.
        if (PublishGetPartDataSize(k, m_game) < 0)
        {
            *error = "Internal Error 01.";
            return false;
        }
        const std::string file = cards->GenerateGetElementFilename(k, 0);
        EngFile f;
        if (file.size() < 4 || !f.OpenForReading(file.c_str(), 0, 0))
        {
            *error = "Internal Error 02.";
            return false;
        }
        const unsigned size = f.GetSize();
        // Taken by position, so "ace.jpg" gives "jpg"; the length test above guarantees at least
        // one character before it.
        parts[k].ext = file.substr(file.size() - 3);
        parts[k].bytes.resize(size);
        const bool read = size == 0 || f.Read(parts[k].bytes.data(), size, 0);
        f.Close();
        // An empty picture is refused because PublishBuildPayload would write it as no picture,
        // while the element's type in the header still promised one.
        if (!read || size == 0)
        {
            DebugError(ENG_FUNC, "Problem reading file");
            *error = "Internal Error 02.";
            return false;
        }
    }
    // Uses the row chosen on this screen, which may differ from the country in the player's
    // record; that record is not changed.
    const char *country = "";
    if (MWinList *list = m_Country ? MWinList::From(m_Country) : nullptr)
        country = CountryGetCountryNameFromNum(list->ListGetPos());
    _CardsMcgSettings mcg = *cards->DecksGetMcgSettings();
    *payload = PublishBuildPayload(gen->text3, country ? country : "", DecksGetCurrentDeckName(cards, deck_options),
                                   mcg, dg, parts);
    return true;
}

// The request that follows blocks, so the frames are drawn here or the text would not appear
// before it. The control is hidden again after them, so later frames come without it.
void PublishCC::ShowStatus(const char *token)
{
    if (!m_Status)
        return;
    m_Status->SetText(DecksText(token));
    m_Status->Show();
    for (int i = 0; i < 4; i++)
        EngMiscRenderFrameNow(1, 0);
    m_Status->Hide();
}

// The title is a language token but the message is final text, so callers translate it themselves.
// A null token gives a popup without a title.
void PublishCC::Error(const char *title_token, const std::string &message)
{
    if (m_mwin)
        m_mwin->PopupMessage(title_token ? DecksText(title_token) : nullptr, message.c_str());
}

// Fills m_body for UploadTheDeck and empties it again on success and failure alike once the
// requests are over.
bool PublishCC::SendTheDeck()
{
    std::vector<uint8_t> payload;
    std::string error;
    if (!BuildCurrentPayload(&payload, &error))
    {
        Error(nullptr, error);
        return false;
    }
    if (!PublishCompress(payload, &m_body))
    {
        Error(nullptr, "Internal Error - compression failed.");
        return false;
    }
    const std::string base = ServiceBase();
    // The order matters: the service must permit the upload before data goes out, and completion
    // is requested only for a finished upload. The first failing step stops the chain and has
    // shown its own popup, so nothing more is reported here.
    bool ok = CheckIfOkToUploadData(base) && UploadTheDeck(base) && SendEmail(base);
    m_body.clear();
    if (m_Status)
        m_Status->Hide();
    if (ok)
        DebugNote("Publish: deck sent");
    // The popup's callback leaves the screen once the player closes it; after a failure the screen
    // stays open.
    if (ok && m_mwin)
        m_mwin->PopupMessage(nullptr, DecksText("Publish_DeckSentOk"), PrintGoBackAfterPopupCB, nullptr);
    return ok;
}

bool PublishCC::CheckIfOkToUploadData(const std::string &base)
{
    _UserInfo *info = m_game ? m_game.Get<PlayersHost>()->GetUserInfo() : nullptr;
    ShowStatus("Misc_ConnectingToQuillfen");
    std::string reply;
    // Without an address or a player no request is made, and the empty reply is then judged and
    // reported as a failed connection.
    if (!base.empty() && info)
    {
        const std::string query = PublishBuildQuery(m_game.Get<DeckScreensHost>()->GetProgramIdName(),
                                                    m_game.Get<DeckScreensHost>()->GetPlatformLetter(),
                                                    info->name, (unsigned)info->playerId, true);
        CurlInterface curl("PubCheck", 0);
        // Room for 512 bytes: a reply that fills it is too long to be an answer.
        const bool got = curl.DownloadFromUrl((base + PUBLISH_CHECK_SCRIPT).c_str(), query.c_str(), 513, 0,
                                              PUBLISH_REQUEST_TIMEOUT, nullptr);
        // A truncated download is let through although the call may have reported failure, so that
        // it can be told apart from no answer at all.
        if ((got || curl.IsDownloadTruncated()) && curl.GetLastHttpStatus() == 200 && curl.GetDownloadedData())
            reply.assign(curl.GetDownloadedData(), curl.GetDownloadedDataSize());
        // Pushes the size to 512 or more whatever was kept, so the judge says too long and never
        // acts on the start of a cut reply.
        if (curl.IsDownloadTruncated())
            reply.append(512, ' ');
    }
    std::string message;
    switch (PublishJudgeCheckReply(reply.c_str(), reply.size(), &message))
    {
    case PUBLISH_CHECK_OK: return true;
    case PUBLISH_CHECK_NO_REPLY: Error("Common_Error", DecksText("Misc_CouldNotConnectToQuillfen")); break;
    case PUBLISH_CHECK_TOO_LONG: Error("Common_Error", DecksText("Publish_CouldNotGetInfo")); break;
    case PUBLISH_CHECK_REFUSED: Error("Publish_ErrorSendingDeck", message); break;
    // Besides the message, this sets the flag for the start-up dialog in the resolution settings,
    // if there are any.
    case PUBLISH_CHECK_OLD_VERSION:
        Error("Publish_OldVersion", DecksText("Publish_OldVersionMessage"));
        if (_ResolutionSettings *settings = DecksResolution(m_game))
            settings->show_startup_dialog = 1;
        break;
    case PUBLISH_CHECK_PROBLEM: Error("Common_Error", message); break;
    }
    return false;
}

// Sends the body that SendTheDeck left in m_body, so it fails when called without that step.
bool PublishCC::UploadTheDeck(const std::string &base)
{
    if (m_body.empty() || base.empty())
    {
        Error(nullptr, DecksText("Publish_InternalError"));
        return false;
    }
    ShowStatus("Publish_SettingUpTransfer");
    CurlInterface curl("PubUpload", 0);
    const bool ok = curl.UploadToUrl((base + PUBLISH_UPLOAD_SCRIPT).c_str(), m_body.data(), (unsigned)m_body.size(),
                                     PUBLISH_UPLOAD_TIMEOUT, nullptr);
    if (ok && curl.GetLastHttpStatus() == 200)
        return true;
    // The count of confirmed bytes only chooses the wording, between nothing sent and partly sent;
    // a full transfer answered with another status also gets the second text.
    Error("Common_Error", DecksText(curl.GetUploadConfirmedCount() == 0 ? "Publish_NoDataSent" : "Publish_NotAllDataSent"));
    return false;
}

// Calls the same script as the check, but without the check flag. The address is not tested here
// because an empty one already stops the chain at the check. A failure at this point comes after
// the deck was uploaded.
bool PublishCC::SendEmail(const std::string &base)
{
    _UserInfo *info = m_game ? m_game.Get<PlayersHost>()->GetUserInfo() : nullptr;
    ShowStatus("Publish_FinalisingTransfer");
    std::string reply;
    if (info)
    {
        const std::string query = PublishBuildQuery(m_game.Get<DeckScreensHost>()->GetProgramIdName(),
                                                    m_game.Get<DeckScreensHost>()->GetPlatformLetter(),
                                                    info->name, (unsigned)info->playerId, false);
        CurlInterface curl("PubDone", 0);
        const bool got = curl.DownloadFromUrl((base + PUBLISH_CHECK_SCRIPT).c_str(), query.c_str(), 513, 0,
                                              PUBLISH_REQUEST_TIMEOUT, nullptr);
        if ((got || curl.IsDownloadTruncated()) && curl.GetLastHttpStatus() == 200 && curl.GetDownloadedData())
            reply.assign(curl.GetDownloadedData(), curl.GetDownloadedDataSize());
        // Same padding as in the check: a cut reply is judged too long, so a 'Y' at its start does
        // not count as success.
        if (curl.IsDownloadTruncated())
            reply.append(512, ' ');
    }
    std::string message;
    if (PublishJudgeCompletionReply(reply.c_str(), reply.size(), &message))
        return true;
    Error("Common_Error", message);
    return false;
}

// i is the row in kPublishControls, so reordering the table changes which id belongs to a number.
const char *PublishCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kPublishControls, i);
}
