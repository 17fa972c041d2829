#pragma once
// The print screen ('cPRT'): turns the player's current deck into seven JPEG sheets at 300 dots
// per inch in a folder on the desktop, one of nine backs and six of the 52 faces, nine cards of
// 732 x 1039 pixels a sheet. The deck is generated at 1024 pixels a card in a scratch folder of
// the preference folder, which is deleted afterwards; then the normal deck comes back.

#include <string>

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinButton;
class MWinCollection;
class MWinWindow;

#define PRINT_CARD_W 732
#define PRINT_CARD_H 1039
#define PRINT_JPEG_QUALITY 100
#define PRINT_JPEG_DPI 300
#define PRINT_NUM_FRONT_SHEETS 6

// The sheet of an image size (0 an A4 page with margins, 1 the cards alone).
void PrintGetSheetGeometry(int images_size, int *width, int *height, int *left, int *top);
// The top-left corner of place j (0..8) on a sheet, counted from the sheet's top edge.
void PrintGetPlaceOrigin(int images_size, int place, int *x, int *y);
// The card of place j of front sheet s (1..6): "ah" ... ; "" for the empty centre of sheets 2 and 5.
const char *PrintGetFrontCard(int sheet, int place);
// "<folder>/Card Backs.jpg" and "<folder>/Card Fronts <s>.jpg".
std::string PrintBackSheetPath(const std::string &folder);
std::string PrintFrontSheetPath(const std::string &folder, int sheet);
// The output folder's name: the display name without apostrophes, then " Printing".
std::string PrintOutputFolderName(const char *display_name);

class PrintCollectionController : public MWinFullScreenController
{
public:
    explicit PrintCollectionController(MWinScreens *screens);
    virtual ~PrintCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Bg = nullptr, *m_Info = nullptr, *m_CardShapeText = nullptr, *m_CardShape = nullptr,
               *m_CardShapeInfo = nullptr, *m_ImagesSizeText = nullptr, *m_ImagesSize = nullptr,
               *m_ImagesSizeInfo = nullptr, *m_BlurCardsText = nullptr, *m_BlurCards = nullptr, *m_BlurInfo = nullptr,
               *m_CreateFiles = nullptr, *m_Note1 = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class PrintCC : public PrintCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_PRINT;
    static constexpr const char *SCREEN_NAME = "PrintCC";
    static const char *ScreenControlId(int i);

    explicit PrintCC(MWinScreens *screens);
    ~PrintCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // The whole print: true when the seven sheets were written.
    bool DoCreateFiles();
    bool GenerateDeck(const char *folder_name);
    // Empties and removes the scratch folder this print made; nothing else.
    void DeletePrintDeckFiles();
    void RestoreNormalDeck();
    void GoBack();

    // The desktop folder of the last print (for the tests and the final message).
    const std::string &GetOutputFolder() const { return m_output_folder; }

private:
    bool WriteSheets(const char *scratch);

    std::string m_scratch_folder;
    std::string m_output_folder;
};

// Returns to the previous screen after a popup.
void PrintGoBackAfterPopupCB(MWin *mwin, char result, void *context);
