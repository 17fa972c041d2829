// The print screen: its layout, the print-size deck in a scratch folder and the seven sheets.

#include "screens/decks/Print.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>
#include <cstring>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/graphics/EngJpeg.h"
#include "engine/graphics/EngTga.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "screens/decks/DecksCommon.h"
#include "screens/options/OptionsLayout.h"
#include "screens/decks/DeckScreensHost.h"

namespace
{
using Def = _OptionsControlDef<PrintCollectionController>;
using C = PrintCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;

// One row per control: the member that receives the button, its id, kind, look, fallback text,
// language token, area and alignment. The same table creates the controls, clears their pointers
// and supplies the ids, so a new control needs its row here. The option rows are 25 apart: labels
// run from 101.22 to 246, their fields from 245 to 455 and the "?" buttons start at 463. The texts
// given to Info and CardShape are replaced in StartingCB.
const Def kPrintControls[] = {
    {&C::m_Bg, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 86, 5, 465, 311, MWIN_ALIGN_CENTRE},
    {&C::m_Info, "Info", MWIN_BUTTON_PUSH, "Back1",
     "Pressing the \"Print\" button below will create a number of picture files.", nullptr, 94, 10, 449, 155,
     MWIN_ALIGN_CENTRE},
    {&C::m_CardShapeText, "CardShapeText", MWIN_BUTTON_PUSH, NONE, "Cards Background", "Print_CardShapeText",
     101.22f, 175, 144.78f, 21, MWIN_ALIGN_RIGHT},
    {&C::m_CardShape, "CardShape", MWIN_BUTTON_LIST, DEF, "Row 1", nullptr, 245, 175, 210, 21, MWIN_ALIGN_CENTRE},
    {&C::m_CardShapeInfo, "CardShapeInfo", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 463, 175, 23.02f, 21,
     MWIN_ALIGN_CENTRE},
    {&C::m_ImagesSizeText, "ImagesSizeText", MWIN_BUTTON_PUSH, NONE, "Images Size", "Print_ImagesSizeText", 101.22f,
     200, 144.78f, 21, MWIN_ALIGN_RIGHT},
    {&C::m_ImagesSize, "ImagesSize", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 245, 200, 210, 21, MWIN_ALIGN_CENTRE},
    {&C::m_ImagesSizeInfo, "ImagesSizeInfo", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 463, 200, 23.02f, 21,
     MWIN_ALIGN_CENTRE},
    {&C::m_BlurCardsText, "BlurCardsText", MWIN_BUTTON_PUSH, NONE, "Apply Blur to Cards", "Print_BlurCardsText",
     101.22f, 225, 144.78f, 21, MWIN_ALIGN_RIGHT},
    {&C::m_BlurCards, "BlurCards", MWIN_BUTTON_CHOICE, DEF, "Prev", nullptr, 245, 225, 210, 21, MWIN_ALIGN_CENTRE},
    {&C::m_BlurInfo, "BlurInfo", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 463, 225, 23.02f, 21, MWIN_ALIGN_CENTRE},
    {&C::m_CreateFiles, "CreateFiles", MWIN_BUTTON_PUSH, DEF, "Create Files for Printing", "Print_CreateFiles",
     226.5f, 255, 187, 28, MWIN_ALIGN_CENTRE},
    {&C::m_Note1, "Note1", MWIN_BUTTON_PUSH, NONE, "Note: The file creation process can take some time.",
     "Print_Note1", 89, 290, 465, 18, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kPrintStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// The 54 front entries: the hearts, an empty place, the spades, the diamonds, an empty place,
// the clubs; sheet s takes entries 9 (s - 1) to 9 (s - 1) + 8.
const char kFronts[54][3] = {
    "ah", "2h", "3h", "4h", "5h", "6h", "7h", "8h", "9h", "th", "jh", "qh", "kh", "",
    "as", "2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s", "ts", "js", "qs", "ks",
    "ad", "2d", "3d", "4d", "5d", "6d", "7d", "8d", "9d", "td", "jd", "qd", "kd", "",
    "ac", "2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c", "tc", "jc", "qc", "kc",
};

// The sheet's rows run from the bottom edge in memory; a place's row is turned into that order.
bool PutCard(EngTga &sheet, EngTga &card, int images_size, int place)
{
    int x = 0, y = 0;
    PrintGetPlaceOrigin(images_size, place, &x, &y);
    // The place's y counts down from the top edge, while the sheet wants the card's lowest row
    // counted from the bottom. For place 0 on the larger sheet y is 195, which gives 3508 - 195 -
    // PRINT_CARD_H.
    const int row_from_bottom = sheet.GetHeight() - y - PRINT_CARD_H;
    // The card is blended, so where it is transparent the sheet's present colour shows through.
    // WriteSheets therefore has to hand over a white sheet.
    return sheet.FillFromOtherTga(0, 0, -1, -1, &card, x, row_from_bottom, PRINT_CARD_W, PRINT_CARD_H, 0, 0,
                                  ETGA_ALPHA_BLEND, 0, 1.0f, 0);
}
} // namespace

// Size 0 gives the large sheet with margins, any other value the sheet without them. Both leave
// the same room for cards across: 2480 - 2 * 142 = 2196. Down the page 3508 - 2 * 195 = 3118, one
// pixel more than the 3117 of the smaller sheet. A change to one size or margin must keep three
// card widths and heights inside the sheet.
void PrintGetSheetGeometry(int images_size, int *width, int *height, int *left, int *top)
{
    const bool a4 = images_size == 0;
    *width = a4 ? 2480 : 2196;
    *height = a4 ? 3508 : 3117;
    *left = a4 ? 142 : 0;
    *top = a4 ? 195 : 0;
}

// Places run from 0 to 8, left to right and then down, in three columns. Place 5 is column 5 % 3 =
// 2 and row 5 / 3 = 1, so its corner lies two card widths and one card height in from the margins.
// The result is in pixels from the top left; PutCard turns it round for the sheet.
void PrintGetPlaceOrigin(int images_size, int place, int *x, int *y)
{
    int w, h, left, top;
    PrintGetSheetGeometry(images_size, &w, &h, &left, &top);
    *x = PRINT_CARD_W * (place % 3) + left;
    *y = PRINT_CARD_H * (place / 3) + top;
}

const char *PrintGetFrontCard(int sheet, int place)
{
    // Sheets count from 1 and places from 0. A bad number gives the same empty string as a place
    // left free on purpose, so callers have one case to skip. Sheet 2, place 4 is entry 9 * 1 + 4
    // = 13, the gap between hearts and spades; sheet 5, place 4 is entry 40, the gap between
    // diamonds and clubs.
    if (sheet < 1 || sheet > PRINT_NUM_FRONT_SHEETS || place < 0 || place > 8)
        return "";
    return kFronts[9 * (sheet - 1) + place];
}

std::string PrintBackSheetPath(const std::string &folder)
{
    return folder + "/Card Backs.jpg";
}

std::string PrintFrontSheetPath(const std::string &folder, int sheet)
{
    char name[40];
    snprintf(name, sizeof(name), "/Card Fronts %d.jpg", sheet);
    return folder + name;
}

// Apostrophes are dropped from the name and " Printing" is added, so "Ann's Cards" becomes "Anns
// Cards Printing". A null name counts as empty and leaves just " Printing", with its leading
// space.
std::string PrintOutputFolderName(const char *display_name)
{
    std::string name;
    for (const char *p = display_name ? display_name : ""; *p; p++)
        if (*p != '\'')
            name += *p;
    return name + " Printing";
}

// --- Layout ---

PrintCollectionController::PrintCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Print", false)
{
    m_screens = screens;
    // Sets the control pointers to null before a window exists, since the later code tests them to
    // learn whether a control was created.
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void PrintCollectionController::ClearControlPointers()
{
    // Walks the layout table and clears each member through its member pointer, so no second list
    // of controls has to be kept in step.
    for (const Def &d : kPrintControls)
        this->*d.slot = nullptr;
}

MWinWindow *PrintCollectionController::AddMainWin(MWinCollection *collection)
{
    const _DecksWindowLook look = {"Print Card Deck", MWIN_TEXBUT_NONE, nullptr, 1.1f};
    return DecksAddScreenWindow(collection, this, look, ENG_FUNC);
}

bool PrintCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kPrintControls, kPrintStyle, ENG_FUNC);
    // The message is too long for one line. The control can be missing when adding it failed,
    // hence the test; the result still reports that failure.
    if (m_Info)
        m_Info->SetMultiLine(1);
    return ok;
}

// --- Behaviour ---

PrintCC::PrintCC(MWinScreens *screens) : PrintCollectionController(screens) {}

// Popup callback that leaves the screen whatever the answer was; the result and the context are
// not used.
void PrintGoBackAfterPopupCB(MWin *mwin, char, void *)
{
    if (mwin && mwin->GetScreens())
        mwin->GetScreens()->GoBack();
}

void PrintCC::GoBack()
{
    if (m_mwin && m_mwin->GetScreens())
        m_mwin->GetScreens()->GoBack();
}

void PrintCC::StartingCB(void *)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _PrintCardsOptions *print = DecksPrintOptions(m_game);
    const int deck = deck_options ? DecksGetCurrentDeckNum(deck_options) : -1;
    // Without a card set, a print record or a current deck number from 0 to the number of decks
    // less one, there is nothing to print. The screen then goes straight back, before any control
    // is bound to a record.
    if (!cards || !print || deck < 0 || deck >= DecksGetNumDecks(cards, 0))
    {
        if (m_screens)
            m_screens->GoBack();
        return;
    }
    if (m_Info)
    {
        m_Info->SetText(DecksText("Print_MainMessage"));
        m_Info->SetMultiLine(1);
    }
    if (MWinList *list = m_CardShape ? MWinList::From(m_CardShape) : nullptr)
    {
        list->ListSetStringsLanguageToken(3, "Print_ShapeList");
        // The list and the two choices below are bound to fields inside the player's print record.
        // GenerateDeck and WriteSheets read those same fields later, so no step copies the
        // settings over when printing starts.
        list->ListRegisterCharVariable(reinterpret_cast<char *>(&print->shape));
    }
    if (MWinChoice *c = m_ImagesSize ? MWinChoice::From(m_ImagesSize) : nullptr)
    {
        c->ChoiceSetStringsLanguageToken(2, "Print_ImagesSizeList");
        c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&print->image_size), 0);
    }
    if (MWinChoice *c = m_BlurCards ? MWinChoice::From(m_BlurCards) : nullptr)
    {
        c->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
        c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&print->flag), 0);
    }
}

// Returns true only for a button handled here. The title bar's Back button has no member of its
// own, so it is recognised by asking the button's window whether it is the hide button.
bool PrintCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_CardShapeInfo && m_mwin)
        m_mwin->PopupMessage(DecksText("Print_CardsBg"), DecksText("Print_ShapeInfoMessage"));
    else if (button == m_ImagesSizeInfo && m_mwin)
        m_mwin->PopupMessage(DecksText("Print_ImagesSizeText"), DecksText("Print_ImagesSizeMessage"));
    else if (button == m_BlurInfo && m_mwin)
        m_mwin->PopupMessage(DecksText("Print_Blur"), DecksText("Print_BlurMessage"));
    else if (button == m_CreateFiles)
        DoCreateFiles();
    else if (button->GetWindow() && button->GetWindow()->IsHideButton(button))
        GoBack();
    else
        return false;
    return true;
}

// Runs the whole print job: sets the print state, has GenerateDeck make the cards and sheets,
// removes the scratch pictures and puts the normal deck back. The clean-up runs after success and
// failure alike, because GenerateDeck may stop at any step with paths and sizes already changed.
// It blocks until done, and the popups are its only sign of progress.
bool PrintCC::DoCreateFiles()
{
    Cards *cards = DecksCards(m_game);
    if (!cards || !m_game)
        return false;
    // Printed decks always use two colours.
    const char four = cards->DecksGetUseFourColours();
    // The player's setting is kept in a local and must be put back before RestoreNormalDeck, or
    // the normal deck would be generated again in two colours.
    cards->DecksSetUseFourColours(0);
    const std::string name = PrintOutputFolderName(m_game.Get<DeckScreensHost>()->GetMainProgramName());
    const bool ok = GenerateDeck(name.c_str());
    if (m_mwin)
        m_mwin->ClosePopupIfOn();
    if (ok)
        DecksMessageStep(m_mwin, DecksText("Print_CleaningUp"));
    DeletePrintDeckFiles();
    cards->DecksSetUseFourColours(four);
    RestoreNormalDeck();
    if (!ok)
    {
        if (m_mwin)
            m_mwin->PopupMessage("ERROR", "Problem generating deck");
        return false;
    }
    DebugNote("Print: 7 sheets written");
    const char *format = EngLanguagesGetText("Print_CreatedOkMessageInDesktop");
    // The text is used as a format that takes the folder name. When the language files lack it,
    // the message is left out and the result is still true.
    if (format && *format && m_mwin)
    {
        char text[1024];
        snprintf(text, sizeof(text), format, name.c_str());
        m_mwin->PopupMessage(nullptr, text);
    }
    return true;
}

bool PrintCC::GenerateDeck(const char *folder_name)
{
    Cards *cards = DecksCards(m_game);
    LoadCards *loader = DecksLoader(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _PrintCardsOptions *print = DecksPrintOptions(m_game);
    // Both folders are forgotten first, so a failure further down cannot leave the clean-up
    // working on the folder of an earlier print.
    m_scratch_folder.clear();
    m_output_folder.clear();
    if (!cards || !loader || !deck_options || !print)
        return false;
    // The element paths for back, sides and faces must be chosen before anything is generated. The
    // remainder keeps the shape within 0 to 2, so a stored 4 is used as 1.
    if (!DecksSetupElementPathsForCardBackAndDeckSide(cards, deck_options, 1) ||
        !DeckGenLoadSettings(cards, deck_options) ||
        !cards->DecksSetupElementPathsForDeck(DecksGetCurrentDeckNum(deck_options), (char)(print->shape % 3)))
        return false;
    const char *root = PrefFolderGetSubFolder("PrintDeckGen", 1);
    if (!root || !*root || strlen(root) >= 500)
        return false;
    const std::string scratch_root = root;
    // A home without a desktop folder gets one, so that the sheets never land beside it.
    const std::string desktop = PrefFolderGetDesktopFolder();
    if (!EngFileDirectoryExists(desktop.c_str()))
        EngFileCreateDirectory(desktop.c_str(), false);
    const char *out = PrefFolderGetDesktopSubFolder(folder_name, 1);
    // The folder must exist and its path must be longer than the desktop's. If the call handed
    // back the desktop itself, the lengths would be equal and printing would stop rather than
    // scatter sheets there.
    if (!out || !*out || !EngFileDirectoryExists(out) || strlen(out) <= desktop.size())
        return false;
    m_output_folder = out;
    // Later file names are joined on with "/", so the folder is brought to the same separator.
    for (char &c : m_output_folder)
        if (c == '\\')
            c = '/';
    if (!cards->GenerateSetGeneratedCardsPath(scratch_root.c_str(), "PrintDeck", 1, 0))
        return false;
    // From here on the clean-up may empty this folder, and only this one.
    m_scratch_folder = cards->GenerateGetGeneratedCardsPath();
    // The flag picks the second argument: 0 gives 0 + 1 = 1, any other value gives 1 + 1 = 2.
    if (!cards->GenerateSetCardTextureSizeFromQuality(0, (char)((print->flag ? 1 : 0) + 1)))
        return false;
    // Must come before GenerateAllCards, so that cards are made anew with the print settings
    // instead of being taken as up to date.
    cards->GenerateForceRegeneration();
    DecksMessageStep(m_mwin, DecksText("Print_GenHighResDeck"));
    // Only a result of exactly 1 counts as success, and the generator must still have a folder, as
    // WriteSheets loads its pictures from there.
    if (cards->GenerateAllCards() != 1 || !*cards->GenerateGetGeneratedCardsPath())
        return false;
    return WriteSheets(m_scratch_folder.c_str());
}

// Writes the sheet of backs and then the front sheets, using one sheet picture throughout. At the
// larger size a 32-bit sheet takes 2480 * 3508 * 4 bytes, about 35 million, so it is whitened and
// used again instead of allocated for each page. The first failure ends the work, and sheets
// already saved stay in the output folder.
bool PrintCC::WriteSheets(const char *scratch)
{
    _PrintCardsOptions *print = DecksPrintOptions(m_game);
    // Any stored value other than 1 falls back to 0, the larger sheet.
    const int size = print && print->image_size == 1 ? 1 : 0;
    int w, h, left, top;
    PrintGetSheetGeometry(size, &w, &h, &left, &top);
    DecksMessageStep(m_mwin, DecksText("Print_CreatingCardBackPic"));
    EngTga sheet, card;
    if (!sheet.CreateWithColour(w, h, 32, 1, 1, 1, 1))
        return false;
    char path[1200];
    snprintf(path, sizeof(path), "%s/%s", scratch, "ba.tga");
    if (!card.LoadFromFile(path, 1))
        return false;
    // The back is loaded once and drawn at all nine places.
    for (int j = 0; j < 9; j++)
        if (!PutCard(sheet, card, size, j))
            return false;
    card.Destroy();
    if (!EngJpegSaveToFileFromTga(PrintBackSheetPath(m_output_folder).c_str(), &sheet, PRINT_JPEG_QUALITY,
                                  PRINT_JPEG_DPI))
    {
        EngFileReportFailedSave("the print sheets");
        return false;
    }
    // Clears the backs away before the first front sheet is drawn.
    if (!sheet.SetDataPartColour(0, 0, -1, -1, 1, 1, 1, 1))
        return false;
    for (int s = 1; s <= PRINT_NUM_FRONT_SHEETS; s++)
    {
        char message[64];
        const char *format = EngLanguagesGetText("Print_CreatingCardFrontsPic");
        // The text must take the sheet number; without a translation the number alone is shown.
        snprintf(message, sizeof(message), format && *format ? format : "%d", s);
        DecksMessageStep(m_mwin, message);
        for (int j = 0; j < 9; j++)
        {
            // An empty entry leaves its place white. Those are the centres of sheets 2 and 5.
            const char *entry = PrintGetFrontCard(s, j);
            if (!entry[0])
                continue;
            snprintf(path, sizeof(path), "%s/%s.tga", scratch, entry);
            EngTga face;
            if (!face.LoadFromFile(path, 1) || !PutCard(sheet, face, size, j))
                return false;
        }
        if (!EngJpegSaveToFileFromTga(PrintFrontSheetPath(m_output_folder, s).c_str(), &sheet, PRINT_JPEG_QUALITY,
                                      PRINT_JPEG_DPI))
        {
            EngFileReportFailedSave("the print sheets");
            return false;
        }
        // Needed because empty places are skipped: without it the centre of sheet 2 would still
        // show the five of hearts from sheet 1.
        if (!sheet.SetDataPartColour(0, 0, -1, -1, 1, 1, 1, 1))
            return false;
    }
    return true;
}

void PrintCC::DeletePrintDeckFiles()
{
    // Only the scratch folder this print pointed the generator at is emptied: when the print
    // failed before that, the deck's own pictures are left alone.
    if (m_scratch_folder.empty())
        return;
    DirList list;
    if (list.OpenDir(m_scratch_folder.c_str(), nullptr, nullptr) && list.PrepareToGetFilenamesInDir())
    {
        // The files go first and the listing is closed before the folder itself is deleted.
        for (const char *name = list.GetNextFilenameInDir(); name && *name; name = list.GetNextFilenameInDir())
        {
            const char *path = list.GetFilenameWithPath(name);
            if (path && *path)
                EngFileDelete(path, 0);
        }
        list.CleanupAfterGettingFilenamesInDir();
        list.CloseDir();
        EngFileDeleteDirectory(m_scratch_folder.c_str());
    }
    // Forgetting the folder makes a second call do nothing.
    m_scratch_folder.clear();
}

// Undoes what printing did to the generator: the texture size is reset and the deck is generated
// again. Forcing comes before GenerateDeckIfNeeded, which might otherwise find nothing to do. The
// colour setting must already be restored when this runs.
void PrintCC::RestoreNormalDeck()
{
    Cards *cards = DecksCards(m_game);
    LoadCards *loader = DecksLoader(m_game);
    if (!cards || !loader)
        return;
    loader->SetGenerateTextureSize(0);
    cards->GenerateForceRegeneration();
    loader->GenerateDeckIfNeeded(0, 0, 1);
}

// The ids come from the layout table, so index i follows the order of its rows.
const char *PrintCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kPrintControls, i);
}
