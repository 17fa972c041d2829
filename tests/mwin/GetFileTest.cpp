// The file chooser on a temporary folder: the filtered, sorted listing without hidden entries,
// places and drives, going into folders and up again with the history, the start folder's
// fallbacks, the preview of a picture and of damaged, huge and foreign files, the results
// given to the caller, and each operation of the edit menu with its refusals.

#include "engine/graphics/EngTexture.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWinPanel.h"
#include "tests/mwin/MWinTestSupport.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestPictures.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace mwin_test;

namespace
{
// An uncompressed 24-bit picture of w x h pixels of one colour.
std::string Bmp(int w, int h)
{
    // BMP rows are padded to a multiple of four bytes. A width of 2 gives 6 bytes of pixels and (6
    // + 3) / 4 * 4 = 8 bytes of row; a width of 4 gives 12, which stays 12.
    const int row = (w * 3 + 3) / 4 * 4;
    // The 54 bytes before the pixels are the 14-byte file header and the 40-byte info header, so a
    // 2 x 2 picture takes 54 + 8 * 2 = 70 bytes.
    const int size = 54 + row * h;
    std::string d(static_cast<size_t>(size), '\0');
    // Writes the number lowest byte first, as BMP stores it, whatever the byte order of the
    // machine. It changes d in place, so d must already have its full size.
    auto le32 = [&](int at, int v)
    {
        for (int i = 0; i < 4; i++)
            d[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    d[0] = 'B';
    d[1] = 'M';
    le32(2, size);
    // Only the fields that differ from zero are set from here on. The rest keep the zero fill of
    // d, and a zero in the compression field is what marks the pixels as uncompressed.
    le32(10, 54);
    le32(14, 40);
    le32(18, w);
    le32(22, h);
    d[26] = 1;
    d[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            // BMP keeps blue, green and red in that order, so the colour is red 220, green 160,
            // blue 40. The padding at the end of a row is left zero.
            d[54 + y * row + x * 3 + 0] = static_cast<char>(40);
            d[54 + y * row + x * 3 + 1] = static_cast<char>(160);
            d[54 + y * row + x * 3 + 2] = static_cast<char>(220);
        }
    return d;
}

// A picture header claiming w x h pixels with no pixels behind it.
std::string PngHeader(unsigned w, unsigned h)
{
    std::string d("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h})
        for (int i = 3; i >= 0; i--)
            d += static_cast<char>((v >> (8 * i)) & 0xFF);
    d += std::string("\x08\x02\0\0\0", 5);
    d += std::string(64, '\0');
    return d;
}

void Write(const std::string &path, const std::string &data)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the next line runs.
    std::ofstream(path, std::ios::binary) << data;
}

// What the callback last reported. A result of -1 means it has not run, which keeps that apart
// from 0 for Cancel and 1 for a chosen file.
struct Finished
{
    int result = -1;
    std::string file, dir;
    int calls = 0;
};
// Kept outside the fixture because Done is a plain function. SetUp resets it, and a test that runs
// the chooser several times resets it before each further run.
Finished finished;
void Done(GetFile *, char result, void *user)
{
    // The user pointer is the fixture's win, as Start passes it. Name and folder are copied here,
    // during the callback, because GetFilename gives null once the chooser has ended. The null
    // checks matter too: a std::string must not be assigned from null.
    GetFileWin *win = static_cast<GetFileWin *>(user);
    finished.result = result;
    finished.calls++;
    if (win && win->GetFilename())
        finished.file = win->GetFilename();
    if (win && win->GetLastDir())
        finished.dir = win->GetLastDir();
}

// Runs the whole chooser window on a temporary folder whose files each stand for one listing or
// preview case. Tests call Start, act through the list or the mouse, and read the outcome from gf,
// the log or finished.
class GetFileTest : public ToolkitSuite
{
protected:
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        finished = Finished();
        // Cleared after the toolkit's own set-up, so that LogHas finds what the test caused and
        // not earlier messages.
        DebugClearLogs(0);
        root = folder.Path();
        mkdir((root + "/Alpha").c_str(), 0700);
        mkdir((root + "/beta").c_str(), 0700);
        mkdir((root + "/.hiddendir").c_str(), 0700);
        Write(root + "/Alpha/inner.png", Bmp(4, 4));
        // The upper-case extension shows that the filter "jpg" matches regardless of case.
        Write(root + "/photo.JPG", Bmp(8, 6));
        Write(root + "/z_last.bmp", Bmp(2, 2));
        Write(root + "/notes.txt", "notes");
        // Its extension passes the filter, so only the leading dot can keep it out of the listing.
        Write(root + "/.hidden.jpg", Bmp(2, 2));
        // The right signature followed by rubbish: the file looks like a PNG from its first bytes
        // and fails only when it is read further.
        Write(root + "/broken.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
        // Enough compressed data to fill its claimed size, so that its size is what is refused.
        const std::vector<unsigned char> big = TestPngOf(TestPngStart(5000, 5000, 8, 2), {80000});
        Write(root + "/big.png", std::string(big.begin(), big.end()));
        Write(root + "/Toyota.tga", "not a picture at all");
    }
    void TearDown() override
    {
        // The chooser goes before the toolkit it is shown in. Tests that already finished the
        // chooser come through here as well, so ending it with nothing running has to be harmless.
        win.EndGetFile();
        mwin->ClosePopupIfOn();
        ToolkitSuite::TearDown();
    }
    // The first null extension ends the filter list, even if later defaults are still passed.
    // Start(root, nullptr) therefore filters nothing, and "exe", nullptr leaves only "exe".
    bool Start(const char *start, const char *e1 = "bmp", const char *e2 = "jpg", const char *e3 = "tga",
               const char *e4 = "png", const char *e5 = "gif")
    {
        const bool ok = win.StartGetFile(mwin, "Choose a picture", start, 1, 0, Done, &win, e1, e2, e3, e4,
                                         e5, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Fetched anew after each start, since ending the chooser ends the use of the earlier
        // pointer. Tests must call Start before any helper below, as they all go through gf.
        gf = win.GetGetFile();
        return ok && gf;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < gf->GetNumEntries(); i++)
            out.push_back(gf->GetEntryText(i));
        return out;
    }
    int IndexOf(const char *text)
    {
        // The comparison is exact and respects case, and the first match wins. A missing entry
        // gives -1, which tests also use to prove that something is not listed.
        for (int i = 0; i < gf->GetNumEntries(); i++)
            if (std::string(gf->GetEntryText(i)) == text)
                return i;
        return -1;
    }
    // A click on an entry of the file list, as the list reports it.
    void ClickEntry(const char *text)
    {
        MWinPanel::From(gf->GetFilesButton())->PanelSetPos(IndexOf(text), 1, 1);
    }
    void DoubleClickEntry(const char *text)
    {
        MWinPanel::From(gf->GetFilesButton())->PanelSetPos(IndexOf(text), 2, 2);
    }
    int FilesPos() { return MWinPanel::From(gf->GetFilesButton())->PanelGetPos(); }

    // Members are destroyed in reverse order, so win is gone before the folder object it was
    // working on.
    TempFolder folder{"getfile"};
    std::string root;
    GetFileWin win;
    GetFile *gf = nullptr;
};
} // namespace

TEST_F(GetFileTest, ListsFoldersThenPicturesSortedWithoutHiddenEntries)
{
    ASSERT_TRUE(Start(root.c_str()));
    EXPECT_TRUE(win.IsRunning());
    EXPECT_STREQ(gf->GetCurrentDir(), root.c_str());
    // The order ignores case: by plain byte values the capital T would put the .tga before
    // big.png. Folders come before files, and the entry for going up comes first.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"( Up )", "Alpha", "beta", "big.png", "broken.png",
                                                 "photo.JPG", "Toyota.tga", "z_last.bmp"}));
    char kind = -1;
    EXPECT_STREQ(gf->GetFileEntry(1, &kind), "Alpha");
    EXPECT_EQ(kind, GETFILE_KIND_FOLDER);
    // Index 5 follows from the order above: 0 goes up, 1 and 2 are the folders, and the files
    // start at 3 with big.png and broken.png.
    EXPECT_STREQ(gf->GetFileEntryWithPath(5, &kind), (root + "/photo.JPG").c_str());
    EXPECT_EQ(kind, GETFILE_KIND_FILE);
    // The eight entries have the indices 0 to 7, so 8 is the first one past the end. It gives null
    // and a log line.
    EXPECT_EQ(gf->GetFileEntry(8, nullptr), nullptr);
    EXPECT_TRUE(LogHas("Invalid num 8"));
    // With no selection the path is an empty string and not null, so its first character may be
    // read.
    EXPECT_FALSE(gf->GetSelectedFileWithPath()[0]) << "nothing selected yet";
    EXPECT_FALSE(win.GetController()->m_ok->IsEnabled()) << "OK waits for a file";
    EXPECT_STREQ(win.GetController()->m_title->GetTextP(), "Choose a picture");

    // Without filters every file shows; without folders none of them.
    win.EndGetFile();
    ASSERT_TRUE(Start(root.c_str(), nullptr));
    EXPECT_NE(IndexOf("notes.txt"), -1);
    EXPECT_EQ(IndexOf(".hidden.jpg"), -1);
    EXPECT_EQ(IndexOf(".hiddendir"), -1);
}

TEST_F(GetFileTest, PlacesThenDrivesAndTheFolderLabel)
{
    TempFolder home("getfile-home");
    const std::string docs = home.Path() + "/Documents";
    mkdir(docs.c_str(), 0700);
    mkdir((docs + "/Letters").c_str(), 0700);
    // HOME and the configuration folder are replaced before Start, so the places come from the
    // temporary home and not from the account that runs the tests. The configuration folder does
    // not exist, so no user settings there can rename the places.
    ScopedEnv env_home("HOME", home.Path().c_str());
    ScopedEnv env_config("XDG_CONFIG_HOME", (home.Path() + "/none").c_str());
    ASSERT_TRUE(Start((docs + "/Letters").c_str()));
    // A lower bound, not an exact count: the five places and the root are certain, and further
    // drives may follow them.
    ASSERT_GE(gf->GetPlaceCount(), 6);
    EXPECT_EQ(gf->GetNumPlaces(), 5);
    const char *names[] = {"Desktop", "Documents", "Downloads", "Photos", "Home"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(gf->GetPlaceName(i), names[i]);
    EXPECT_STREQ(gf->GetPlacePath(4), home.Path().c_str());
    EXPECT_STREQ(gf->GetPlacePath(5), "/") << "the root is the first drive";
    MWinPanel *places = MWinPanel::From(gf->GetPlacesButton());
    // The current folder ends in Documents/Letters, so Documents (1), Home (4) and the root (5)
    // all begin its path. Position 1 is expected, the closest of the three.
    EXPECT_EQ(places->PanelGetPos(), 1) << "Documents begins the current folder, before Home and the root";
    EXPECT_STREQ(gf->GetDirButton()->GetTextP(), "Letters");

    places->PanelSetPos(4, 1, 1);
    EXPECT_STREQ(gf->GetCurrentDir(), home.Path().c_str());
    EXPECT_EQ(places->PanelGetPos(), 4);
    // Index 0 is the entry for going up, so Documents is the first folder listed.
    EXPECT_EQ(IndexOf("Documents"), 1);

    // A chooser of programs offers no downloads or photos.
    win.EndGetFile();
    ASSERT_TRUE(Start(docs.c_str(), "exe", nullptr));
    // Desktop, Documents and Home remain, which moves Home from index 4 to index 2. Code must not
    // count on a fixed index for a place.
    EXPECT_EQ(gf->GetNumPlaces(), 3);
    EXPECT_STREQ(gf->GetPlaceName(2), "Home");
}

TEST_F(GetFileTest, FoldersAreEnteredAndUpReselectsTheFolderLeft)
{
    ASSERT_TRUE(Start(root.c_str()));
    ClickEntry("Alpha");
    EXPECT_STREQ(gf->GetCurrentDir(), (root + "/Alpha").c_str());
    // The history grows by one with each folder entered and shrinks by one with each step up, so
    // it is empty again on return to the start folder.
    EXPECT_EQ(gf->GetHistoryDepth(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"( Up )", "inner.png"}));
    ClickEntry("( Up )");
    EXPECT_STREQ(gf->GetCurrentDir(), root.c_str());
    EXPECT_EQ(gf->GetHistoryDepth(), 0);
    EXPECT_EQ(FilesPos(), IndexOf("Alpha")) << "the folder left is selected again";

    // Repeated with the second folder: Alpha is index 1 and beta index 2, so a list that merely
    // selected its first folder after going up would fail here.
    ClickEntry("beta");
    EXPECT_STREQ(gf->GetCurrentDir(), (root + "/beta").c_str());
    ClickEntry("( Up )");
    EXPECT_EQ(FilesPos(), IndexOf("beta"));

    // Two levels deep and back.
    ClickEntry("Alpha");
    // Made while Alpha is already listed. Going up and entering Alpha again reads the folder anew;
    // without that IndexOf("Deep") would be -1.
    mkdir((root + "/Alpha/Deep").c_str(), 0700);
    ClickEntry("( Up )");
    ClickEntry("Alpha");
    ClickEntry("Deep");
    EXPECT_EQ(gf->GetHistoryDepth(), 2);
    ClickEntry("( Up )");
    EXPECT_EQ(FilesPos(), IndexOf("Deep"));
    ClickEntry("( Up )");
    EXPECT_EQ(FilesPos(), IndexOf("Alpha"));
    EXPECT_EQ(gf->GetHistoryDepth(), 0);
}

TEST_F(GetFileTest, UpFromJustBelowTheRootGoesToTheRoot)
{
    ASSERT_TRUE(Start("/tmp"));
    // No folder was entered, so there is no history to go back through and the parent has to come
    // from the path. Cutting "/tmp" at its last slash must leave "/", not an empty string.
    gf->GoUp();
    EXPECT_STREQ(gf->GetCurrentDir(), "/");
    EXPECT_EQ(IndexOf("( Up )"), -1) << "the root has no parent entry";
    EXPECT_NE(IndexOf("tmp"), -1);
    gf->GoUp();
    EXPECT_STREQ(gf->GetCurrentDir(), "/");
}

TEST_F(GetFileTest, StartFolderFallbacks)
{
    TempFolder home("getfile-home");
    const std::string desktop = home.Path() + "/Desktop";
    mkdir(desktop.c_str(), 0700);
    ScopedEnv env_home("HOME", home.Path().c_str());
    ScopedEnv env_config("XDG_CONFIG_HOME", (home.Path() + "/none").c_str());
    struct Case
    {
        std::string start;
        std::string expected;
        const char *logged;
    } cases[] = {
        {root + "/missing", desktop, "directory does not exist"},
        {std::string(1100, 'x'), desktop, "dir too long"},
        {"", desktop, nullptr},
        {root + "/Alpha/", root + "/Alpha", nullptr},
    };
    // A missing folder, one of 1100 characters and an empty one all lead to the Desktop under the
    // temporary HOME. The last case is a good folder whose trailing slash is dropped, so that
    // paths joined to it later have a single slash.
    for (const Case &c : cases)
    {
        // Cleared for each case, so a reason logged by an earlier one cannot satisfy the check
        // below.
        DebugClearLogs(0);
        ASSERT_TRUE(Start(c.start.c_str())) << c.start;
        EXPECT_EQ(std::string(gf->GetCurrentDir()), c.expected) << c.start;
        if (c.logged)
        {
            EXPECT_TRUE(LogHas(c.logged)) << c.start;
        }
        win.EndGetFile();
    }
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    // A relative start is turned into the absolute working folder, which GetCurrentDir then
    // reports.
    ASSERT_TRUE(Start("."));
    EXPECT_STREQ(gf->GetCurrentDir(), cwd);
}

TEST_F(GetFileTest, APictureIsPreviewedAfterItsLoadingStep)
{
    ASSERT_TRUE(Start(root.c_str()));
    MWinButton *preview = win.GetController()->m_preview;
    ClickEntry("photo.JPG");
    EXPECT_EQ(gf->GetSelectedEntry(), IndexOf("photo.JPG"));
    EXPECT_TRUE(win.GetController()->m_ok->IsEnabled());
    // The preview goes through its states over several ticks: the click sets 1, the first Tick
    // loads the picture and sets 2, and the second Tick puts it on the button and returns to 0.
    EXPECT_EQ(gf->GetPreviewState(), 1);
    win.Tick();
    EXPECT_EQ(gf->GetPreviewState(), 2) << "loaded, to be shown";
    ASSERT_TRUE(gf->GetPreviewTexture());
    EXPECT_TRUE(gf->GetPreviewTexture()->IsOk());
    win.Tick();
    EXPECT_EQ(gf->GetPreviewState(), 0);
    // The button holds the chooser's own texture, not a copy, so the chooser must take it off the
    // button when it drops the texture.
    EXPECT_EQ(preview->GetPictureTexture(), gf->GetPreviewTexture());
    EXPECT_TRUE(preview->PictureHasInsets());
    EXPECT_FLOAT_EQ(preview->GetPictureInsets()[0], 125 * 0.05f);
    EXPECT_TRUE(gf->GetFilesButton()->IsEnabled());
    EXPECT_FALSE(preview->HasText()) << "the loading text is gone";
}

TEST_F(GetFileTest, DamagedHugeAndForeignPicturesGetNoPreviewAndAReason)
{
    ASSERT_TRUE(Start(root.c_str()));
    MWinButton *preview = win.GetController()->m_preview;
    // A good picture is shown first, with its two ticks, so that the cases below can prove that
    // the old one is taken away. Kind 4 is the shown picture and kind 0 is none.
    ClickEntry("photo.JPG");
    win.Tick();
    win.Tick();
    ASSERT_EQ(preview->GetPictureKind(), 4);
    struct Case
    {
        const char *file;
        const char *reason;
    } cases[] = {
        {"broken.png", "not a readable picture"},
        {"big.png", "5000 x 5000 pixels is too large"},
        {"Toyota.tga", "not a readable picture"},
    };
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        ClickEntry(c.file);
        // One tick is enough here: a failed load goes from state 1 straight to 0, as there is
        // nothing to show in a second step.
        win.Tick();
        EXPECT_EQ(gf->GetPreviewState(), 0) << c.file;
        EXPECT_EQ(gf->GetPreviewTexture(), nullptr) << c.file;
        EXPECT_EQ(preview->GetPictureKind(), 0) << "the old picture is gone: " << c.file;
        EXPECT_TRUE(LogHas(c.reason, c.file)) << c.file;
        EXPECT_TRUE(gf->GetFilesButton()->IsEnabled());
        EXPECT_TRUE(win.GetController()->m_ok->IsEnabled()) << "the file can still be chosen";
    }
}

TEST_F(GetFileTest, ResultsReachTheCaller)
{
    ASSERT_TRUE(Start(root.c_str()));
    // No OK is needed: the double click itself ends the chooser and calls Done.
    DoubleClickEntry("z_last.bmp");
    EXPECT_EQ(finished.result, 1) << "a double click on a file chooses it";
    EXPECT_EQ(finished.file, root + "/z_last.bmp");
    EXPECT_EQ(finished.dir, root);
    EXPECT_FALSE(win.IsRunning());
    EXPECT_EQ(mwin->GetCollectionFromID("GetFileWin", 0), nullptr) << "the chooser's collection is gone";

    // Reset so that the result of the first run cannot pass for that of the second.
    finished = Finished();
    ASSERT_TRUE(Start(root.c_str()));
    ClickEntry("Alpha");
    ClickEntry("inner.png");
    // A real mouse click, 35 to the right and 12 below the point 235, 410, so the button's own
    // press and release path is tested. Cancel below uses the same offsets.
    Click(235 + 35, 410 + 12); // OK
    EXPECT_EQ(finished.result, 1);
    EXPECT_EQ(finished.file, root + "/Alpha/inner.png");

    finished = Finished();
    ASSERT_TRUE(Start(root.c_str()));
    ClickEntry("beta");
    Click(335 + 35, 410 + 12); // Cancel
    EXPECT_EQ(finished.result, 0);
    EXPECT_EQ(finished.dir, root + "/beta") << "the caller can read the folder after Cancel";
    EXPECT_EQ(finished.calls, 1);
    // After the end there is no chooser left to ask, so the name is null and the log says so. A
    // caller has to read its results inside the callback.
    EXPECT_EQ(win.GetFilename(), nullptr);
    EXPECT_TRUE(LogHas("No get file"));
}

// --- The edit menu ---

namespace
{
// Drives GetFile directly on a handmade window, without GetFileWin around it. No extension filter
// is set, so files without an extension are listed too, which the rename test relies on.
class GetFileEditTest : public ToolkitSuite
{
protected:
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        DebugClearLogs(0);
        src = here.Path();
        Write(src + "/one.png", Bmp(2, 2));
        Write(src + "/two.png", Bmp(3, 3));
        Write(src + "/three.png", Bmp(4, 4));
        mkdir((src + "/Sub").c_str(), 0700);
        mkdir((src + "/Empty").c_str(), 0700);
        // Has the name of a file in the source folder but other contents, so that an overwrite
        // during a paste would show.
        Write(src + "/Sub/two.png", "already here");
        MWinCollection *c = AddCollection("C");
        c->Activate();
        MWinWindow *w = AddWindow(c, "W", WindowInfo(0, 0, 640, 480));
        w->Activate();
        MWinButton *places = w->AddButton("Drives", MWIN_BUTTON_PANEL, MWIN_TEXBUT_NONE, "", 20, 60, 90, 300);
        MWinButton *files = w->AddButton("Files", MWIN_BUTTON_PANEL, MWIN_TEXBUT_NONE, "", 120, 60, 300, 300);
        MWinButton *ok = w->AddButton("Ok", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Ok", 200, 400, 60, 20);
        MWinButton *cancel =
            w->AddButton("Cancel", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Cancel", 300, 400, 60, 20);
        edit = w->AddButton("Edit", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Edit", 500, 100, 80, 20);
        // The buttons these tests do not use are passed as null. The start folder is set after
        // this and before Start, which reads it.
        ASSERT_TRUE(gf.SetupButtons(nullptr, nullptr, places, files, ok, cancel, nullptr, edit));
        gf.SetStartDir(src.c_str());
        gf.SetMessageSeconds(0);
        ASSERT_TRUE(gf.Start());
    }
    void TearDown() override
    {
        // An open question or message is closed first, then the chooser stops, and only then does
        // the toolkit go.
        mwin->ClosePopupIfOn();
        gf.Stop();
        ToolkitSuite::TearDown();
    }
    int IndexOf(const char *text)
    {
        for (int i = 0; i < gf.GetNumEntries(); i++)
            if (std::string(gf.GetEntryText(i)) == text)
                return i;
        return -1;
    }
    // A click on an entry: in edit mode it toggles the entry's selection.
    void Toggle(const char *text) { MWinPanel::From(gf.GetFilesButton())->PanelSetPos(IndexOf(text), 1, 1); }
    // The numbers follow the menu's order: 0 Move, 1 Copy, 2 Paste, 3 Delete, 4 Rename and 5
    // Create Dir. EditAction uses the same 0 and 1.
    bool Enabled(int button) { return gf.GetEditMenuButton(button)->IsEnabled(); }
    // Gives the popup its answer without a mouse click: 1 confirms and 0 declines. The chooser
    // acts on it during this call, so results can be checked right after.
    void Answer(char result) { mwin->PopupButtonPressed(result); }
    bool Exists(const std::string &p)
    {
        struct stat info;
        return stat(p.c_str(), &info) == 0;
    }
    std::string Read(const std::string &p)
    {
        // A file that cannot be opened reads as an empty string, so a comparison with the expected
        // bytes fails plainly.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder here{"getfile-src"};
    std::string src;
    MWinButton *edit = nullptr;
    GetFile gf;
};
} // namespace

TEST_F(GetFileEditTest, TheMenuOpensWithItsButtonsAndEnablesThemBySelection)
{
    gf.ToggleEditMode();
    ASSERT_TRUE(gf.IsEditMode());
    const char *texts[] = {"Move", "Copy", "Paste", "Delete", "Rename", "Create Dir."};
    for (int i = 0; i < 6; i++)
    {
        ASSERT_TRUE(gf.GetEditMenuButton(i));
        EXPECT_STREQ(gf.GetEditMenuButton(i)->GetTextP(), texts[i]);
        float x, y;
        gf.GetEditMenuButton(i)->GetArea(&x, &y, nullptr, nullptr);
        EXPECT_FLOAT_EQ(x, 500);
        // The buttons stand 30 apart: the first is at (0 - 3.5) * 30 + 250 = 145 and the last at
        // 295.
        EXPECT_FLOAT_EQ(y, (i - 3.5f) * 30 + 250);
    }
    EXPECT_STREQ(edit->GetTextP(), "Done");
    EXPECT_FALSE(mwin->GetButtonFromIDs("C", "W", "Ok", 0)->IsShown());
    struct Case
    {
        std::vector<const char *> toggle;
        bool move, del, rename;
    } cases[] = {
        {{}, false, false, false},
        {{"one.png"}, true, true, true},
        {{"two.png"}, true, true, false},            // two files
        {{"Sub"}, false, false, false},              // a folder with files
        {{"one.png", "two.png"}, false, true, true}, // only Sub
        {{"( Up )"}, false, false, false},           // Sub and ".."
    };
    // The selection carries over from case to case, since Toggle only flips the entries named, so
    // the order of the cases matters. Toggling one.png and two.png a second time in the fifth case
    // removes them and leaves Sub alone. Move and Copy need files only, Delete also takes a single
    // folder, and Rename needs exactly one entry.
    for (const Case &c : cases)
    {
        for (const char *t : c.toggle)
            Toggle(t);
        EXPECT_EQ(Enabled(0), c.move) << gf.GetNumEntries();
        EXPECT_EQ(Enabled(1), c.move);
        EXPECT_EQ(Enabled(3), c.del);
        EXPECT_EQ(Enabled(4), c.rename);
        EXPECT_TRUE(Enabled(5));
        EXPECT_FALSE(Enabled(2)) << "nothing to paste";
    }
    gf.ToggleEditMode();
    EXPECT_FALSE(gf.IsEditMode());
    EXPECT_STREQ(edit->GetTextP(), "Edit");
    EXPECT_EQ(mwin->GetButtonFromIDs("C", "W", "GF_EB_CUT", 0), nullptr);
    float y;
    edit->GetArea(nullptr, &y, nullptr, nullptr);
    EXPECT_FLOAT_EQ(y, 100) << "the edit button is back in its place";
}

TEST_F(GetFileEditTest, PasteCopiesAndMovesFilesWholeIntoAnotherFolder)
{
    gf.ToggleEditMode();
    Toggle("one.png");
    Toggle("three.png");
    gf.EditAction(1);
    EXPECT_FALSE(gf.IsEditMode()) << "the menu closes";
    // The clipboard's mode is 1 after Copy, 2 after Move and 0 when it is empty.
    EXPECT_EQ(gf.GetClipboardMode(), 1);
    EXPECT_EQ(gf.GetClipboardCount(), 3) << "the folder record and two files";
    EXPECT_NE(std::string(gf.GetLastMessage()).find("Files copied."), std::string::npos);
    mwin->ClosePopupIfOn();
    gf.PasteCB();
    EXPECT_STREQ(gf.GetLastMessage(), "Choose a different directory first.");
    EXPECT_EQ(gf.GetClipboardMode(), 1) << "the clipboard waits for another folder";

    Toggle("Sub"); // outside the menu a click enters the folder
    ASSERT_STREQ(gf.GetCurrentDir(), (src + "/Sub").c_str());
    gf.PasteCB();
    EXPECT_EQ(Read(src + "/Sub/one.png"), Bmp(2, 2)) << "copied whole";
    EXPECT_EQ(Read(src + "/Sub/three.png"), Bmp(4, 4));
    EXPECT_TRUE(Exists(src + "/one.png")) << "a copy keeps its source";
    EXPECT_NE(IndexOf("one.png"), -1) << "the folder is listed again";
    // A finished paste empties the clipboard, even for a copy, so the second paste finds nothing.
    EXPECT_EQ(gf.GetClipboardMode(), 0);
    gf.PasteCB();
    EXPECT_STREQ(gf.GetLastMessage(), "Nothing to paste");

    // Moving: the source goes; a name already in the target is refused and nothing is overwritten.
    gf.GoUp();
    struct Case
    {
        const char *file;
        const char *refusal;
    } cases[] = {{"two.png", "A file with the same name already exists."}, {"one.png", nullptr}};
    auto open_menu_after_up = [&]()
    {
        gf.ToggleEditMode();
        // The folder just left is the list's cursor, and the menu starts with it selected.
        MWinPanel *files = MWinPanel::From(gf.GetFilesButton());
        // Sub has to be toggled off before a file is chosen, because a folder in the selection
        // disables Move and Copy.
        EXPECT_TRUE(files->PanelIsMultiSelected(IndexOf("Sub")));
        Toggle("Sub");
    };
    for (const Case &c : cases)
    {
        open_menu_after_up();
        Toggle(c.file);
        gf.EditAction(0);
        EXPECT_EQ(gf.GetClipboardMode(), 2) << c.file;
        mwin->ClosePopupIfOn();
        // EditAction has closed the menu, so this click enters Sub instead of selecting it.
        Toggle("Sub");
        if (!c.refusal)
        {
            // one.png is already in Sub from the copy: make room first.
            unlink((src + "/Sub/one.png").c_str());
        }
        gf.PasteCB();
        if (c.refusal)
        {
            EXPECT_STREQ(gf.GetLastMessage(), c.refusal);
            EXPECT_EQ(Read(src + "/Sub/two.png"), "already here");
            EXPECT_TRUE(Exists(src + "/two.png"));
        }
        else
        {
            EXPECT_EQ(Read(src + "/Sub/one.png"), Bmp(2, 2));
            EXPECT_FALSE(Exists(src + "/one.png")) << "a move takes the source away";
        }
        // Back to the source folder with Sub as the list's cursor, which open_menu_after_up
        // expects, both in the next round and after the loop.
        gf.GoUp();
    }

    // A source that went away meanwhile is refused.
    open_menu_after_up();
    Toggle("three.png");
    gf.EditAction(1);
    mwin->ClosePopupIfOn();
    // The clipboard holds names, not contents, so a file removed between copying and pasting is
    // noticed only at the paste.
    unlink((src + "/three.png").c_str());
    Toggle("Empty");
    gf.PasteCB();
    EXPECT_STREQ(gf.GetLastMessage(), "Files do not exist anymore");
    EXPECT_FALSE(Exists(src + "/Empty/three.png"));
}

TEST_F(GetFileEditTest, DeleteAsksAndNoChangesNothing)
{
    gf.ToggleEditMode();
    Toggle("one.png");
    // DeleteCB only asks. Nothing is removed until the popup is answered with 1, and after a No
    // the selection stays, so the second call needs no new Toggle.
    gf.DeleteCB();
    ASSERT_TRUE(mwin->IsPopupOn());
    Answer(0);
    EXPECT_TRUE(Exists(src + "/one.png")) << "No keeps the file";
    gf.DeleteCB();
    Answer(1);
    EXPECT_FALSE(Exists(src + "/one.png"));
    EXPECT_EQ(IndexOf("one.png"), -1);

    // Deleting leaves the edit mode on. The two toggles close the menu and open it again before
    // the next selection is made.
    gf.ToggleEditMode();
    gf.ToggleEditMode();
    Toggle("two.png");
    Toggle("three.png");
    gf.DeleteCB();
    ASSERT_TRUE(mwin->IsPopupOn());
    Answer(1);
    EXPECT_FALSE(Exists(src + "/two.png"));
    EXPECT_FALSE(Exists(src + "/three.png"));

    // With a file inside, the folder is refused and its contents stay: deletion does not go down
    // into folders. Once the file is unlinked, the same steps succeed.
    Write(src + "/Empty/keep.txt", "x");
    gf.ToggleEditMode();
    gf.ToggleEditMode();
    Toggle("Empty");
    gf.DeleteCB();
    Answer(1);
    EXPECT_STREQ(gf.GetLastMessage(), "Deletion Failed") << "a folder must be empty first";
    EXPECT_TRUE(Exists(src + "/Empty/keep.txt"));
    unlink((src + "/Empty/keep.txt").c_str());
    gf.ToggleEditMode();
    gf.ToggleEditMode();
    Toggle("Empty");
    gf.DeleteCB();
    Answer(1);
    EXPECT_FALSE(Exists(src + "/Empty"));
    EXPECT_TRUE(Exists(src + "/Sub/two.png"));
}

TEST_F(GetFileEditTest, RenameAndNewFolderRefuseBadNames)
{
    struct NameCase
    {
        const char *name;
        bool valid;
    } names[] = {
        {"Holiday", true}, {"photo.png", false}, {"a/b", false}, {"..", false},    {"back\\slash", false},
        {"", false},       {".secret", false},   {"x*y", false}, {"cost$", false}, {"Summer 2024", true},
    };
    // Letters, digits and spaces pass in these cases. A dot is refused anywhere, which rules out
    // "..", hidden names and extensions alike, and so are slashes, backslashes, '*', '$' and an
    // empty name.
    for (const NameCase &n : names)
        EXPECT_EQ(GetFile::IsValidNewName(n.name), n.valid) << n.name;

    gf.ToggleEditMode();
    Toggle("one.png");
    struct RenameCase
    {
        const char *name;
        const char *message;
    } renames[] = {
        {"bad.name", "Invalid name"},
        {"../escape", "Invalid name"},
        {"Sub", "File already exists"},
    };
    for (const RenameCase &r : renames)
    {
        // A refusal keeps the selection, so each round can ask again. The buffer is filled with
        // the old name each time and not with the refused one.
        gf.RenameCB();
        ASSERT_TRUE(mwin->IsPopupOn());
        EXPECT_STREQ(gf.GetNameBuffer(), "one.png") << "the popup starts with the old name";
        snprintf(gf.GetNameBuffer(), 128, "%s", r.name);
        Answer(1);
        EXPECT_STREQ(gf.GetLastMessage(), r.message) << r.name;
        EXPECT_TRUE(Exists(src + "/one.png"));
    }
    gf.RenameCB();
    // The name has no extension because a dot would be refused, so the renamed file loses its
    // ".png".
    snprintf(gf.GetNameBuffer(), 128, "%s", "renamed");
    Answer(1);
    EXPECT_TRUE(Exists(src + "/renamed"));
    EXPECT_FALSE(Exists(src + "/one.png"));
    EXPECT_NE(IndexOf("renamed"), -1);

    struct NewDirCase
    {
        const char *name;
        const char *message;
        bool made;
    } dirs[] = {
        {"New.Folder", "Invalid folder name", false},
        {"Sub", "Folder already exists", false},
        {"Fresh", "", true},
    };
    for (const NewDirCase &d : dirs)
    {
        gf.NewDirCB();
        ASSERT_TRUE(mwin->IsPopupOn());
        EXPECT_STREQ(gf.GetNameBuffer(), "");
        snprintf(gf.GetNameBuffer(), 128, "%s", d.name);
        Answer(1);
        // An empty message marks the case that succeeds, for which only the folder itself is
        // checked.
        if (d.message[0])
        {
            EXPECT_STREQ(gf.GetLastMessage(), d.message) << d.name;
        }
        // Sub was there before, so it exists although the request was refused.
        EXPECT_EQ(Exists(src + "/" + d.name), d.made || std::string(d.name) == "Sub") << d.name;
    }
    EXPECT_NE(IndexOf("Fresh"), -1);
    EXPECT_FALSE(Exists(src + "/New.Folder"));
}

TEST_F(GetFileEditTest, APathTooLongIsRefusedNotCut)
{
    // A folder name near the limit: joining a long new name cannot fit the path buffer.
    std::string deep = src;
    // Each round adds 121 characters and makes one level, as mkdir cannot create missing parents.
    // The loop stops between 900 and 1020 characters, short enough to be a start folder. A slash
    // and a name of 127 then make at least 1028.
    while (deep.size() < 900)
    {
        deep += "/" + std::string(120, 'd');
        mkdir(deep.c_str(), 0700);
    }
    gf.SetStartDir(deep.c_str());
    gf.Start();
    gf.ToggleEditMode();
    gf.NewDirCB();
    // 127 characters and the closing zero fill the 128 bytes exactly, so the name itself is not
    // cut and only the joined path is too long.
    snprintf(gf.GetNameBuffer(), 128, "%s", std::string(127, 'n').c_str());
    Answer(1);
    EXPECT_STREQ(gf.GetLastMessage(), "Path too long");
    EXPECT_TRUE(LogHas("Path too long"));
}
