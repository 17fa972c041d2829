// The boards page and the board editor inside the options menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWinList.h"
#include "mwin/MWinPanel.h"
#include "screens/options/SetsEdit.h"
#include "screens/options/SetsScreen.h"
#include "tests/screens/options/OptionsTestSupport.h"
#include "tests/support/LogCapture.h"

// Drives the boards page and its editor on a test game whose options record sits in memory, while
// board files go to a temporary folder. Sets reads and changes the selected board through a host
// that points straight at that record, so a test sees the page's choices by reading the same
// bytes. The usual path opens the page, creates a board, which swaps the page for the editor,
// changes controls and closes the editor, because the file receives the edits at the close. The
// shortened file name is checked on its own, without a screen.
TEST(BoardEditorNames, TheFileNameBoxShowsAShortFormOfThePath)
{
    const struct
    {
        const char *path, *shown;
    } cases[] = {
        {"", ""},
        {"C:\\a\\pic.jpg", "C:\\a\\pic.jpg"},                     // 12 characters: whole
        {"C:\\Pics\\b1.jpg", "C:\\Pics\\b1.jpg"},                 // 14: whole
        {"C:\\Pictures\\b1.jpg", "b1.jpg"},                       // 15: the file name
        {"/home/me/Pictures/table-cloth.png", "table-cloth.png"}, // a 15-character name: "..." and 11
        {"/home/me/Pictures/tablecloth.png", "tablecloth.png"},  // 14: the file name
        {"C:\\Pics/mixed\\last.gif", "last.gif"},                // the last of either slash
    };
    for (const auto &c : cases)
    {
        char out[64];
        SetsEditShortFilename(c.path, out, sizeof(out));
        // A shown name over 14 characters stands for the name before it is cut, and the expected
        // text is built from the end of the path. For table-cloth.png, 15 characters, the last 11
        // are e-cloth.png, so the box must show ...e-cloth.png, which is 14 again.
        const std::string want = std::strlen(c.shown) > 14 ? "..." + std::string(c.path).substr(std::strlen(c.path) - 11)
                                                          : c.shown;
        EXPECT_EQ(std::string(out), want) << c.path;
        EXPECT_LE(std::strlen(out), 14u) << c.path;
    }
}

namespace
{
// The boards of the test player: the options record's board bytes.
class GameSetsHost : public SetsHost
{
public:
    explicit GameSetsHost(_UserOptions *options) : m_options(options) {}
    // The cast lays the board structure over the record's raw bytes without a copy, so a change
    // made through the pointer shows in boardOptions at once. The pointer is good as long as the
    // options record lives.
    _SetsOptions *GetBoardOptions() override { return reinterpret_cast<_SetsOptions *>(m_options->boardOptions); }

private:
    _UserOptions *m_options;
};
} // namespace

class BoardsPageTest : public OptionsSuite
{
protected:
    void SetUp() override
    {
        OptionsSuite::SetUp();
        // The preferences folder depends on the environment, which already points into the
        // temporary folder here: the members that set it are initialised when the fixture is
        // built, before SetUp runs.
        PrefFolderSetup("Corvella", false, nullptr);
        // The defaults go into the record before Sets is built over it, so each test starts from
        // the same board choice.
        SetsSetDefaultOptions(reinterpret_cast<_SetsOptions *>(game->options.boardOptions));
        host = std::make_unique<GameSetsHost>(&game->options);
        sets = std::make_unique<Sets>(host.get());
        game->sets = sets.get();
    }
    void TearDown() override
    {
        // The screens end first, while Sets still exists, because closing an open editor writes
        // the current board. The game's pointer is cleared before the object behind it is freed.
        screens->End(1);
        game->sets = nullptr;
        sets.reset();
        OptionsSuite::TearDown();
    }
    void OpenBoards()
    {
        // The menu opens on the page stored in lastOptionsPage, so the page has to be set before
        // Open.
        game->options.lastOptionsPage = OPTIONS_PAGE_BOARDS;
        Open();
        boards = screens->modules->GetSetsCC();
        editor = screens->modules->GetSetsEditCC();
    }
    // The path starts at the data folder because XDG_DATA_HOME is set to it, not at a folder below
    // HOME.
    std::string PrefBoards() { return home.Path() + "/data/Quillfen/Corvella/Boards"; }
    // Creates a board as the create popup's OK does.
    void Create(const char *name)
    {
        boards->CreateCB();
        snprintf(boards->GetNameBuffer(), 64, "%s", name);
        // The name popup is closed before its result is handed over by hand, so a popup found
        // after Create is one that the callback itself opened, such as the refusal message.
        mwin->ClosePopupIfOn();
        boards->AfterCreatePopupCB(MWIN_POPUP_RESULT_OK);
    }
    std::string PopupText()
    {
        // Gives an empty string when no popup is up, when it has no message or when the message
        // has no text, so a null pointer never reaches the std::string.
        MWinButton *message = mwin->GetPopupMessageButton();
        return mwin->IsPopupOn() && message && message->GetTextP() ? message->GetTextP() : "";
    }
    // The first board byte is the index of the current board. It is read as signed, so a stored
    // 255 would come out as -1.
    signed char Selected() { return (signed char)game->options.boardOptions[0]; }

    // The folder must stay declared above the three environment members, because members are
    // initialised in order of declaration and those three use its path.
    TempFolder home{"corvella-boards-home"};
    ScopedEnv env_home{"HOME", home.Path().c_str()};
    ScopedEnv env_data{"XDG_DATA_HOME", (home.Path() + "/data").c_str()};
    ScopedEnv env_config{"XDG_CONFIG_HOME", (home.Path() + "/config").c_str()};
    std::unique_ptr<GameSetsHost> host;
    // Built on the raw pointer of host, so host has to outlive it; TearDown frees this one by hand
    // and leaves host to the fixture's destructor.
    std::unique_ptr<Sets> sets;
    SetsCC *boards = nullptr;
    SetsEditCC *editor = nullptr;
};

TEST_F(BoardsPageTest, WithOnlyTheBuiltInBoardsEditAndDeleteAreDisabled)
{
    OpenBoards();
    // Nine boards exist before a test creates its own, which is the base for the indexes and
    // counts used when boards are deleted.
    EXPECT_EQ(MWinPanel::From(boards->m_Set)->PanelGetNumEntries(), 9);
    EXPECT_FALSE(boards->m_Edit->IsEnabled());
    EXPECT_FALSE(boards->m_Delete->IsEnabled());
    EXPECT_TRUE(boards->m_Create->IsEnabled());
    EXPECT_EQ(game->Count("camera 10"), 1) << "the board preview's camera";
    // The render callback is called by hand, and the exact count of 1 also shows that opening the
    // page did not draw the board by itself.
    boards->RenderCB(MWIN_RENDER_STAGE_AFTER_WINDOWS);
    EXPECT_EQ(game->Count("render board"), 1);
}

TEST_F(BoardsPageTest, BadNamesAreRefusedAndAGoodOneIsCreatedSelectedAndOpenedOnItsTable)
{
    OpenBoards();
    // A leading space and a name that climbs out of the boards folder get the same refusal. Each
    // message is closed before the next name is tried, so the text read next belongs to that name.
    Create(" Mine");
    EXPECT_EQ(PopupText(), "Invalid new board name");
    mwin->ClosePopupIfOn();
    Create("../up");
    EXPECT_EQ(PopupText(), "Invalid new board name");
    mwin->ClosePopupIfOn();
    Create("Mine");
    // The file is there as soon as the board is created, before any edit; later edits wait for the
    // close.
    EXPECT_TRUE(std::filesystem::exists(PrefBoards() + "/Mine.brd"));
    EXPECT_EQ(std::string(sets->GetBoardName(Selected())), "Mine");
    EXPECT_EQ(game->options.boardOptions[1], 1) << "the editor starts on the table";
    ASSERT_TRUE(editor->IsEditing());
    EXPECT_EQ(Control("Set"), nullptr) << "the editor took the page's place";
    ASSERT_NE(editor->m_Which, nullptr);
    EXPECT_EQ(MWinChoice::From(editor->m_Type)->ChoiceGetSel(), 1);
    EXPECT_EQ(std::string(MWinList::From(editor->m_Textures)->ListGetString()), "Blinds");
    EXPECT_FALSE(editor->m_Colour2->IsEnabled()) << "gradient 1 uses one colour";
    EXPECT_TRUE(editor->m_Shape->IsEnabled());
}

TEST_F(BoardsPageTest, TableTypeNoneDisablesItsControlsAndBackgroundPlainLeavesOnlyItsColour)
{
    OpenBoards();
    Create("Plain");
    // The editor starts on the table, so this first choice of type 0 applies to the table.
    MWinChoice::From(editor->m_Type)->ChoiceSetSel(0, 1);
    for (MWinButton *b : {editor->m_Shape, editor->m_Textures, editor->m_Gradient, editor->m_Colour1, editor->m_Colour2})
        EXPECT_FALSE(b->IsEnabled()) << b->GetID();
    // Turns the editor to the background. The same controls now describe that part, where type 0
    // still needs its first colour, so Colour1 comes back while the others stay disabled.
    MWinChoice::From(editor->m_Which)->ChoiceSetSel(0, 1);
    MWinChoice::From(editor->m_Type)->ChoiceSetSel(0, 1);
    EXPECT_TRUE(editor->m_Colour1->IsEnabled());
    for (MWinButton *b : {editor->m_Shape, editor->m_Gradient, editor->m_Colour2, editor->m_XTiling, editor->m_Lit,
                          editor->m_ExtraWidth})
        EXPECT_FALSE(b->IsEnabled()) << b->GetID();
    EXPECT_GE(game->Count("clear colour"), 1);
}

TEST_F(BoardsPageTest, EscapeSavesTheBoardAndBackReturnsFromTheEditorToTheBoardsPage)
{
    OpenBoards();
    Create("Saved");
    MWinChoice::From(editor->m_Gradient)->ChoiceSetSel(3, 1);
    const std::string file = PrefBoards() + "/Saved.brd";
    // Opens the file anew at each call, so the same check can look at the board before and after
    // the close.
    auto text = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text().find("TABLE_GRADIENT_TYPE: 3"), std::string::npos) << "nothing written before the close";
    // Escape presses the editor's close button; Back of the options closes it the same way.
    ASSERT_NE(editor->m_Close, nullptr);
    editor->ButtonsCallback(editor->m_Close, nullptr);
    EXPECT_NE(text().find("TABLE_GRADIENT_TYPE: 3"), std::string::npos) << "the close wrote the board";
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_NE(Control("Set"), nullptr) << "Back from the editor shows the boards page again";
    EXPECT_EQ(game->Count("leave screen"), 0);
    // The close ended the editing, so another board is created to get the editor open again for
    // the next way out.
    Create("Second");
    ASSERT_TRUE(editor->IsEditing());
    options->BackCB(true);
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_NE(Control("Set"), nullptr);
    // Back has two levels here: with the editor open it returns to the boards page, and leaving
    // the options would take another Back. The count has to stay 0 through all three ways of
    // closing.
    EXPECT_EQ(game->Count("leave screen"), 0) << "the first Back only closes the editor";
    // The Escape key itself.
    Create("Third");
    ASSERT_TRUE(editor->IsEditing());
    // A value unlike the earlier 3 is used, in a board of its own, so finding it in the file
    // proves that the key press did the saving.
    MWinChoice::From(editor->m_Gradient)->ChoiceSetSel(5, 1);
    mwin->Tick();
    mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, 27, 0);
    mwin->HandleInputEvent(ENG_INPUT_KEY_UP, 27, 0);
    mwin->Tick();
    EXPECT_FALSE(editor->IsEditing());
    std::ifstream third(PrefBoards() + "/Third.brd");
    const std::string third_text((std::istreambuf_iterator<char>(third)), std::istreambuf_iterator<char>());
    EXPECT_NE(third_text.find("TABLE_GRADIENT_TYPE: 5"), std::string::npos) << "Escape wrote the board";
    EXPECT_EQ(game->Count("leave screen"), 0) << "Escape only closes the editor";
}

// The program ends (its screens are removed) while the editor is open: the edits are written as
// a close writes them.
TEST_F(BoardsPageTest, LeavingTheProgramWithTheEditorOpenKeepsTheEdits)
{
    OpenBoards();
    Create("Unclosed");
    MWinChoice::From(editor->m_Gradient)->ChoiceSetSel(4, 1);
    // Two settings are changed, so the file has to carry the whole set of edits and not just the
    // last one.
    MWinChoice::From(editor->m_Shape)->ChoiceSetSel(7, 1);
    const std::string file = PrefBoards() + "/Unclosed.brd";
    ASSERT_TRUE(editor->IsEditing());
    // No Close, Back or Escape comes before this, so removing the screens must itself write the
    // board and end the editing.
    screens->RemoveAllScreens();
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("TABLE_GRADIENT_TYPE: 4"), std::string::npos) << text;
    EXPECT_NE(text.find("TABLE_SHAPE: 7"), std::string::npos) << text;
    EXPECT_FALSE(editor->IsEditing());
}

TEST_F(BoardsPageTest, AChosenPictureThatDoesNotLoadIsRefusedAndTheBoardKeepsItsPicture)
{
    OpenBoards();
    Create("Pictured");
    _SetsBoard *board = sets->GetCurrentBoard();
    // A marker put straight into the board without creating such a file; it must still be there
    // after both refusals.
    snprintf(board->tableFilename, sizeof(board->tableFilename), "%s", "kept.png");
    const std::string damaged = work.File("damaged.png"), huge = work.File("huge.png");
    {
        // The block closes the stream at its end, so the whole file is on disk before the editor
        // tries to load it.
        std::ofstream out(damaged, std::ios::binary);
        // The file begins like a real PNG and then holds plain text, so looking at the first bytes
        // alone would not be enough to refuse it.
        out << "\x89PNG\r\n\x1a\n this is not a picture";
    }
    {
        // A picture header that says 100000 x 100000 pixels.
        std::ofstream out(huge, std::ios::binary);
        const unsigned char header[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                        13,   'I',  'H',  'D',  'R',  0,    1,    0x86, 0xa0, 0,    1,
                                        0x86, 0xa0, 8,    6,    0,    0,    0,    0,    0,    0,    0};
        // Written by size and not as a string, because the header contains zero bytes that would
        // end a string early.
        out.write(reinterpret_cast<const char *>(header), sizeof(header));
    }
    editor->BrowseCB();
    ASSERT_TRUE(editor->IsChoosingFile());
    LogCapture capture;
    for (const std::string &bad : {damaged, huge})
    {
        // Removes the message of the previous picture; otherwise the second pass could find the
        // first one's text and succeed without a message of its own.
        mwin->ClosePopupIfOn();
        EXPECT_FALSE(editor->UpdateBoardOrTableFromChoosenFile(bad.c_str())) << bad;
        EXPECT_EQ(std::string(board->tableFilename), "kept.png") << bad;
        EXPECT_NE(PopupText().find("cannot be used"), std::string::npos) << bad;
    }
    EXPECT_FALSE(editor->UpdateBoardOrTableFromChoosenFile(""));
    EXPECT_TRUE(capture.Has("BAPA") || capture.Count() > 0);
    editor->FileChosen(0);
    EXPECT_FALSE(editor->IsChoosingFile());
}

// The editor inside the options window is ticked through the boards page, so the picture
// chooser it opens loads the preview of the picture the player points at.
TEST_F(BoardsPageTest, ThePictureChooserOfTheEditorShowsItsPreview)
{
    OpenBoards();
    Create("Previewed");
    const std::string folder = work.File("pictures");
    std::filesystem::create_directories(folder);
    {
        // An uncompressed 24-bit picture of 4 x 4 pixels.
        std::string bmp(54 + 4 * 12, '\0');
        // Stores a number as four bytes, lowest first, the order BMP headers use on any machine.
        // The file size 54 + 4 * 12 = 102 is 0x66, so the bytes become 66 00 00 00.
        auto le32 = [&](int at, int v) {
            for (int i = 0; i < 4; i++)
                bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        bmp[0] = 'B', bmp[1] = 'M';
        // The pixels begin at 54, after a 14-byte file header and the 40-byte info header. A row
        // is 4 pixels of 3 bytes, 12 in all, which is already a multiple of 4 and needs no
        // padding.
        le32(2, (int)bmp.size()), le32(10, 54), le32(14, 40), le32(18, 4), le32(22, 4);
        bmp[26] = 1, bmp[28] = 24;
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before the chooser lists the folder.
        std::ofstream(folder + "/cloth.bmp", std::ios::binary) << bmp;
    }
    // Has to be set before BrowseCB, so that the chooser opens in the folder with the picture.
    snprintf(game->options.pictureFolder, sizeof(game->options.pictureFolder), "%s", folder.c_str());
    editor->BrowseCB();
    ASSERT_TRUE(editor->IsChoosingFile());
    GetFile *chooser = editor->GetFileChooser()->GetGetFile();
    ASSERT_NE(chooser, nullptr);
    int entry = -1;
    // The entry is looked up by name, so the test does not depend on the order of the list or on
    // other entries in it.
    for (int n = 0; n < chooser->GetNumEntries(); n++)
    {
        char kind = 0;
        if (std::string(chooser->GetFileEntry(n, &kind)) == "cloth.bmp")
            entry = n;
    }
    ASSERT_GE(entry, 0);
    MWinPanel::From(chooser->GetFilesButton())->PanelSetPos(entry, 1, 1);
    // State 1 means that the preview is still to be loaded; pointing at the entry asks for it and
    // the ticks below do the loading.
    ASSERT_EQ(chooser->GetPreviewState(), 1);
    // The boards page is ticked, not the editor or the chooser, because the tick has to be passed
    // down through all of them to bring the state to 0.
    boards->TickCB();
    boards->TickCB();
    EXPECT_EQ(chooser->GetPreviewState(), 0);
    EXPECT_NE(editor->GetFileChooser()->GetController()->m_preview->GetPictureTexture(), nullptr);
    editor->FileChosen(0);
}

// The preview viewport: the preview box inset by 4 units, in whole units, scaled to pixels.
TEST_F(BoardsPageTest, ThePreviewViewportIsTheInsetBoxInPixels)
{
    // The screen size is global and outlives the test, so the old values are kept for the end.
    const int saved_w = eng_main_screen_width, saved_h = eng_main_screen_height;
    const struct
    {
        // The box is 290 units wide from 330, so the inset one starts at 334 and is 282 wide. At
        // 800 pixels across that gives 334 * 800 / 640 = 417.5, cut to 417, and 282 * 800 / 640 =
        // 352.5, cut to 352.
        int w, h, x, width;
    } cases[] = {{640, 480, 334, 282}, {800, 600, 417, 352}, {1280, 1024, 668, 564}};
    for (const auto &c : cases)
    {
        eng_main_screen_width = c.w;
        eng_main_screen_height = c.h;
        // The page is opened after the size is set and ended at the bottom of the loop, so each
        // size gets a fresh opening.
        OpenBoards();
        float x, y, w, h;
        boards->m_RenderBg->GetScreenArea(&x, &y, &w, &h);
        ASSERT_FLOAT_EQ(x, 330) << "the preview box keeps its place across";
        const _EngDeviceViewport &vp = boards->GetPreviewViewport();
        EXPECT_EQ(vp.x, c.x) << c.w;
        EXPECT_EQ(vp.width, c.width) << c.w;
        // The cast applies to the sum alone: the place is first cut to whole units, then scaled
        // with integer arithmetic. Scaling before the cut could give another pixel.
        EXPECT_EQ(vp.y, (int)(y + 4) * c.h / 480) << c.w;
        EXPECT_EQ(vp.height, (int)(h - 8) * c.h / 480) << c.w;
        EXPECT_FLOAT_EQ(vp.min_z, 0);
        EXPECT_FLOAT_EQ(vp.max_z, 1);
        screens->End(1);
    }
    eng_main_screen_width = saved_w;
    eng_main_screen_height = saved_h;
}

TEST_F(BoardsPageTest, DeletingTheLastBoardSelectsTheNewLast)
{
    OpenBoards();
    Create("Alpha");
    options->BackCB(false);
    Create("Beta");
    options->BackCB(false);
    ASSERT_EQ(sets->GetNumBoards(), 11);
    // Nine built-in boards and the two new ones make 11, so index 10 is Beta, the last.
    game->options.boardOptions[0] = 10;
    boards->DeleteCB();
    mwin->ClosePopupIfOn();
    // The deletion happens in this callback, given the OK answer; DeleteCB comes first, as it
    // would for a player.
    boards->AfterDeleteCB(MWIN_POPUP_RESULT_OK);
    EXPECT_EQ(sets->GetNumBoards(), 10);
    // Index 10 no longer exists among ten boards, so the selection has to step back to 9.
    EXPECT_EQ(Selected(), 9);
    EXPECT_FALSE(std::filesystem::exists(PrefBoards() + "/Beta.brd"));
}

// The whole path a player takes with the pointer and keys: Create, a name typed into the popup
// and Enter, then presses on the editor's table type and gradient and on its Close. Each press
// must reach the editor (not a control of the options window that shares an id), so the changes
// are written to the board file.
TEST_F(BoardsPageTest, TheEditorOpenedFromTheCreatePopupTakesThePointersPresses)
{
    OpenBoards();
    // Presses a control as the pointer does, by position, so whatever lies at that point receives
    // it. A failed assertion in here leaves just the lambda, not the test.
    auto click = [&](MWinButton *b) {
        ASSERT_NE(b, nullptr);
        mwin->Tick();
        _Dimension d{};
        b->GetScreenArea(&d);
        const float x = d.x + d.width * 0.75f, y = d.y + d.height * 0.5f;
        int a, c;
        // The move event takes its coordinates as the raw bits of two floats carried in ints;
        // converting the values to int would send different numbers.
        memcpy(&a, &x, sizeof(a));
        memcpy(&c, &y, sizeof(c));
        mwin->HandleInputEvent(ENG_INPUT_MOUSE_MOVE, a, c);
        mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 1);
        mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 0);
        mwin->Tick();
    };
    click(boards->m_Create);
    ASSERT_TRUE(mwin->IsPopupOn());
    click(mwin->GetPopupTextEdit());
    for (const char *ch = "Clicked"; *ch; ch++)
        mwin->HandleInputEvent(ENG_INPUT_CHAR, *ch, 0);
    mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, 0x0D, 0);
    mwin->HandleInputEvent(ENG_INPUT_KEY_UP, 0x0D, 0);
    mwin->Tick();
    ASSERT_FALSE(mwin->IsPopupOn()) << PopupText();
    ASSERT_TRUE(editor->IsEditing());
    _SetsBoard *board = sets->GetCurrentBoard();
    ASSERT_NE(board, nullptr);
    // The starting value is kept so the test needs just a change, whichever value the press moves
    // to.
    const int type_before = board->tableType;
    click(editor->m_Type);
    ASSERT_TRUE(editor->IsEditing()) << "the press on the table type stayed in the editor";
    EXPECT_NE(board->tableType, type_before) << "the press reached the table type";
    EXPECT_EQ((signed char)game->options.lastOptionsPage, OPTIONS_PAGE_BOARDS);
    const int before = MWinChoice::From(editor->m_Gradient)->ChoiceGetSel();
    click(editor->m_Gradient);
    EXPECT_NE(MWinChoice::From(editor->m_Gradient)->ChoiceGetSel(), before) << "the press reached the gradient choice";
    // Capturing starts before the close, since the page's controls return to the window at that
    // point and a clash of ids would be logged.
    LogCapture capture;
    click(editor->m_Close);
    EXPECT_FALSE(editor->IsEditing()) << "the press reached the Close button";
    EXPECT_FALSE(capture.Has("Internal error")) << "every editor control has an id of its own in the options window";
    EXPECT_NE(window->GetButtonFromID("Type", 0), nullptr) << "the page choice is still there";
    // Looking up the id must lead to the options' own page choice, so no control left by the
    // editor answers to the same name.
    EXPECT_EQ(window->GetButtonFromID("Type", 0), options->m_Type);
    std::ifstream in(PrefBoards() + "/Clicked.brd");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("TABLE_TYPE: " + std::to_string(board->tableType)), std::string::npos) << text;
}
