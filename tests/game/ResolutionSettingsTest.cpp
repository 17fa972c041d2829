// The display and start-up settings file: what is taken from it, the defaults, the version
// handling, the texts that come from outside, the start-up-dialog byte while running and after a
// clean exit, the work-area limit and the temporary-file write.

#include "game/ResolutionSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/EngFile.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/pc/EngWindow.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
std::vector<std::string> boxes_shown;

int RecordBox(const char *text, const char *caption, unsigned type)
{
    boxes_shown.push_back(std::string(caption) + "|" + text);
    return NUI_ID_OK;
}

class ResolutionFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrefFolderSetup("CorvellaResolutionTest", 0, nullptr);
        ResolutionSetFilename();
        path = PrefFolderGetMainFolder();
        path += "/Resolution.dat";
        for (char &c : path)
            c = c == '\\' ? '/' : c;
        boxes_shown.clear();
        NativeUISetMessageBoxHandler(RecordBox);
        memset(ResolutionGetSettings(), 0, sizeof(_ResolutionSettings));
        ResolutionEndRun();
    }
    void TearDown() override { NativeUISetMessageBoxHandler(nullptr); }

    // A good file: the defaults with a few settings of the player's, written by the program.
    std::vector<EngUInt8> PlayerFile()
    {
        ResolutionSetDefaults();
        _ResolutionSettings *s = ResolutionGetSettings();
        s->windowed = 1;
        s->window_width = 800;
        s->window_height = 600;
        s->internet_test = 1;
        s->show_startup_dialog = 0;
        EngSafeStrcpy(s->last_player, "Alice", sizeof(s->last_player));
        std::vector<EngUInt8> bytes(RESOLUTION_FILE_SIZE);
        ResolutionSettingsToFileBytes(s, bytes.data());
        memset(s, 0, sizeof(*s));
        return bytes;
    }
    void WriteFile(const std::vector<EngUInt8> &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
    }
    std::vector<EngUInt8> ReadFile()
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<EngUInt8>(std::istreambuf_iterator<char>(in), {});
    }
    // Everything in the settings file's folder.
    int EntriesBesideFile()
    {
        int entries = 0;
        for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        {
            (void)entry;
            entries++;
        }
        return entries;
    }
    static EngInt32 Int32At(const std::vector<EngUInt8> &b, size_t at)
    {
        return (EngInt32)(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((EngUInt32)b[at + 3] << 24));
    }
    static void PutInt32At(std::vector<EngUInt8> &b, size_t at, EngInt32 v)
    {
        for (int i = 0; i < 4; i++)
            b[at + i] = (EngUInt8)((EngUInt32)v >> (8 * i));
    }

    TempFolder home{"corvella-resolution"};
    ScopedEnv data_home{"XDG_DATA_HOME", home.Path().c_str()};
    EngProgram program; // the GPU sync method is the program's
    std::string path;
};

void ExpectDefaults(const _ResolutionSettings *s)
{
    EXPECT_EQ(s->format, 6000);
    EXPECT_EQ(s->version, 6720);
    EXPECT_EQ(s->show_startup_dialog, 1);
    EXPECT_EQ(s->windowed, 0);
    EXPECT_EQ(s->window_width, 1024);
    EXPECT_EQ(s->window_height, 768);
    EXPECT_EQ(s->window_x, -1);
    EXPECT_GT(s->fullscreen_width, 0);
    EXPECT_EQ(s->fullscreen_refresh, 60);
    EXPECT_EQ(s->board_texture_quality, 2);
    EXPECT_EQ(s->card_texture_quality, 1);
    EXPECT_STREQ(s->language, "English");
    EXPECT_EQ(s->sync_method, 2);
    EXPECT_EQ(s->cursor_type, 1);
    EXPECT_EQ(s->sound, 1);
    EXPECT_EQ(s->internet_test, 255);
    EXPECT_EQ(s->unused285[0], 255);
    EXPECT_STREQ(s->last_player, "");
    EXPECT_EQ(s->touch_display, 1);
}
} // namespace

TEST_F(ResolutionFile, TheRecordLaysOutAsTheFileWithItsFieldsLittleEndian)
{
    std::vector<EngUInt8> b = PlayerFile();
    EXPECT_EQ(Int32At(b, 0), 6000);
    EXPECT_EQ(Int32At(b, 4), 6720);
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(b[17], 1);
    EXPECT_EQ(b[18] | (b[19] << 8), 800);
    EXPECT_EQ(b[24], 0xFF); // window_x -1
    EXPECT_EQ(b[25], 0xFF);
    EXPECT_EQ(b[48], 2);
    EXPECT_EQ(b[49], 1);
    EXPECT_STREQ(reinterpret_cast<const char *>(&b[50]), "English");
    EXPECT_EQ(b[116], 2);
    EXPECT_EQ(b[118], 1);
    EXPECT_EQ(b[121], 1);
    EXPECT_EQ(b[284], 1);
    EXPECT_EQ(b[285], 255);
    EXPECT_STREQ(reinterpret_cast<const char *>(&b[288]), "Alice");
    EXPECT_EQ(b[327], 1);
}

TEST_F(ResolutionFile, AGoodFileIsTakenAndApplied)
{
    WriteFile(PlayerFile());
    EXPECT_TRUE(ResolutionLoadFromFile());
    const _ResolutionSettings *s = ResolutionGetSettings();
    EXPECT_EQ(s->window_width, 800);
    EXPECT_EQ(s->internet_test, 1);
    EXPECT_STREQ(s->last_player, "Alice");
    EXPECT_EQ(eng_main_windowed, 1);
    EXPECT_EQ(MainGetCreateWindowParms()->windowed, 1);
    EXPECT_EQ(MainGetCreateWindowParms()->x, -1);
    EXPECT_EQ(MainGetCreateWindowParms()->width, eng_main_screen_width);
    EXPECT_EQ(program.GetGPUSyncMethod(), 1); // sync_method 2 is the engine's method 1
}

TEST_F(ResolutionFile, AFileOfAnotherSizeOrFormatGivesTheDefaults)
{
    struct Case
    {
        const char *what;
        int size_change;
        EngInt32 format;
    };
    const Case cases[] = {
        {"391 bytes", -1, 6000},
        {"393 bytes", +1, 6000},
        {"another first int", 0, 6001},
        {"empty", -RESOLUTION_FILE_SIZE, 6000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<EngUInt8> b = PlayerFile();
        PutInt32At(b, 0, c.format);
        b.resize((size_t)(RESOLUTION_FILE_SIZE + c.size_change));
        WriteFile(b);
        EXPECT_FALSE(ResolutionLoadFromFile());
        ExpectDefaults(ResolutionGetSettings());
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(ResolutionLoadFromFile());
    ExpectDefaults(ResolutionGetSettings());
}

TEST_F(ResolutionFile, SizesThatCannotBeAppliedGiveTheDefaults)
{
    std::vector<EngUInt8> b = PlayerFile();
    b[28] = 0; // fullscreen width 0
    b[29] = 0;
    WriteFile(b);
    LogCapture log;
    EXPECT_FALSE(ResolutionLoadFromFile());
    EXPECT_TRUE(LogHas("Bad resolution values"));
    ExpectDefaults(ResolutionGetSettings());
}

TEST_F(ResolutionFile, AnotherVersionKeepsTheSettingsButAsksForTheInternetTestAgain)
{
    std::vector<EngUInt8> b = PlayerFile();
    PutInt32At(b, 4, 6710);
    b[285] = 7;
    b[286] = 8;
    b[287] = 9;
    WriteFile(b);
    EXPECT_TRUE(ResolutionLoadFromFile());
    const _ResolutionSettings *s = ResolutionGetSettings();
    EXPECT_EQ(s->version, 6710);
    EXPECT_EQ(s->window_width, 800);
    EXPECT_STREQ(s->last_player, "Alice");
    EXPECT_EQ(s->internet_test, 255);
    EXPECT_EQ(s->unused285[0], 255);
    EXPECT_EQ(s->unused285[1], 0);
    EXPECT_EQ(s->unused285[2], 0);

    // The same version keeps the internet test.
    WriteFile(PlayerFile());
    EXPECT_TRUE(ResolutionLoadFromFile());
    EXPECT_EQ(ResolutionGetSettings()->internet_test, 1);
}

TEST_F(ResolutionFile, TextsFromTheFileAreTerminatedAndABadLastPlayerNameIsDropped)
{
    std::vector<EngUInt8> b = PlayerFile();
    memset(&b[50], 'E', 64);  // language without a terminator
    memset(&b[288], 'P', 36); // last player without a terminator
    WriteFile(b);
    ASSERT_TRUE(ResolutionLoadFromFile());
    const _ResolutionSettings *s = ResolutionGetSettings();
    EXPECT_EQ(strlen(s->language), 63u);
    // 35 characters: terminated, but longer than a player file name may be.
    EXPECT_STREQ(s->last_player, "");

    struct Case
    {
        const char *name;
        bool kept;
    };
    const Case cases[] = {
        {"Alice", true},       {"Jo-Ann Smith", true}, {"..\\..\\x", false},
        {"a/b", false},        {" Alice", false},      {"x:y", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        b = PlayerFile();
        memset(&b[288], 0, 36);
        memcpy(&b[288], c.name, strlen(c.name));
        WriteFile(b);
        ASSERT_TRUE(ResolutionLoadFromFile());
        EXPECT_STREQ(ResolutionGetSettings()->last_player, c.kept ? c.name : "");
    }
}

TEST_F(ResolutionFile, TheFileHoldsOneInTheDialogByteWhileRunningAndTheRealValueAfterACleanExit)
{
    WriteFile(PlayerFile());
    ASSERT_TRUE(ResolutionLoadFromFile());
    ASSERT_EQ(ResolutionGetSettings()->show_startup_dialog, 0);

    // Start-up: the file says "show the dialog", the record keeps the player's choice.
    EXPECT_TRUE(ResolutionSaveToFileMarkedAsRunning());
    EXPECT_EQ(ReadFile().at(16), 1);
    EXPECT_EQ(ResolutionGetSettings()->show_startup_dialog, 0);

    // The run's other saves (a player's load clearing the last player's name, an options page)
    // keep asking for it in the file.
    EngSafeStrcpy(ResolutionGetSettings()->last_player, "", sizeof(ResolutionGetSettings()->last_player));
    EXPECT_TRUE(ResolutionSaveToFile());
    EXPECT_EQ(ReadFile().at(16), 1);
    EXPECT_EQ(ResolutionGetSettings()->show_startup_dialog, 0);

    // A run that is killed leaves that file: the next start shows the dialog.
    ASSERT_TRUE(ResolutionLoadFromFile());
    EXPECT_EQ(ResolutionGetSettings()->show_startup_dialog, 1);

    // A clean exit writes the real value.
    ResolutionGetSettings()->show_startup_dialog = 0;
    ResolutionEndRun();
    ResolutionUpdateSettingsFromCurrent();
    EXPECT_TRUE(ResolutionSaveToFile());
    std::vector<EngUInt8> b = ReadFile();
    ASSERT_EQ(b.size(), (size_t)RESOLUTION_FILE_SIZE);
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(Int32At(b, 4), 6720);
}

TEST_F(ResolutionFile, SavingReplacesTheFileWholeAndLeavesNothingBeside)
{
    WriteFile(std::vector<EngUInt8>(1000, 0xAB));
    ResolutionSetDefaults();
    EXPECT_TRUE(ResolutionSaveToFile());
    EXPECT_EQ(ReadFile().size(), (size_t)RESOLUTION_FILE_SIZE);
    EXPECT_EQ(EntriesBesideFile(), 1);
}

// A save of the bytes the file holds already leaves the file as it is (each write replaces it by
// a new file, flushed to the disk twice); a save that changes a byte, or finds the file gone or
// damaged, writes it.
TEST_F(ResolutionFile, ASaveOfWhatTheFileHoldsIsNotWrittenAgain)
{
    // A write puts a new file in the old one's place: its inode tells whether it was written.
    auto inode = [this] {
        struct stat st{};
        return stat(path.c_str(), &st) == 0 ? (long long)st.st_ino : -1LL;
    };
    struct Case
    {
        const char *what;
        void (*before)(const std::string &path); // done to the file after it was written
        bool change;                             // the record changed before the save
        bool written;
    };
    const Case cases[] = {
        {"the same bytes", nullptr, false, false},
        {"a byte changed", nullptr, true, true},
        {"the file removed", [](const std::string &p) { std::filesystem::remove(p); }, false, true},
        {"the file damaged",
         [](const std::string &p) {
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(100);
             f.put('\x5A');
         },
         false, true},
        {"the file cut short", [](const std::string &p) { std::filesystem::resize_file(p, 100); }, false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(PlayerFile());
        ASSERT_TRUE(ResolutionLoadFromFile());
        ASSERT_TRUE(ResolutionSaveToFile()); // the file as this program writes it
        const std::vector<EngUInt8> saved = ReadFile();
        if (c.before)
            c.before(path);
        const long long was = inode();
        if (c.change)
            ResolutionGetSettings()->window_width = 1024;
        EXPECT_TRUE(ResolutionSaveToFile());
        EXPECT_EQ(inode() != was, c.written);
        std::vector<EngUInt8> expected(RESOLUTION_FILE_SIZE);
        ResolutionSettingsToFileBytes(ResolutionGetSettings(), expected.data());
        EXPECT_EQ(ReadFile(), expected);
        if (!c.change)
        {
            EXPECT_EQ(ReadFile(), saved);
        }
        EXPECT_EQ(EntriesBesideFile(), 1);
    }
}

TEST_F(ResolutionFile, AFailedWriteKeepsTheRecordAndSaysSo)
{
    // A folder in the file's place: nothing can be renamed over it, whoever runs the test.
    std::filesystem::create_directories(path + "/inside");
    ResolutionSetDefaults();
    ResolutionGetSettings()->window_width = 640;
    EXPECT_FALSE(ResolutionSaveToFile());
    EXPECT_EQ(ResolutionGetSettings()->window_width, 640);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    ASSERT_EQ(boxes_shown.size(), 1u);
    EXPECT_EQ(boxes_shown[0].rfind("Problem Writing to Resolution File|Could not write to file  ", 0), 0u);
    // The box shows the path as the system writes it, and the system's reason.
    EXPECT_EQ(boxes_shown[0].find('\\'), std::string::npos) << boxes_shown[0];
    EXPECT_NE(boxes_shown[0].find(path + "  ."), std::string::npos) << boxes_shown[0];
    EXPECT_NE(boxes_shown[0].find("Is a directory"), std::string::npos) << boxes_shown[0];
    EXPECT_EQ(EntriesBesideFile(), 1); // no temporary file left behind
}

TEST_F(ResolutionFile, AWindowLargerThanTheWorkAreaIsReducedToIt)
{
    int work_width = 0, work_height = 0;
    ASSERT_TRUE(EngMiscGetDesktopArea(nullptr, nullptr, &work_width, &work_height, true));
    ResolutionSetDefaults();
    _ResolutionSettings *s = ResolutionGetSettings();
    s->windowed = 1;
    s->window_width = (EngInt16)(work_width + 100);
    s->window_height = (EngInt16)(work_height + 50);
    ASSERT_TRUE(ResolutionSetSettings());
    EXPECT_EQ(eng_main_screen_width, work_width);
    EXPECT_EQ(eng_main_screen_height, work_height);
    EXPECT_EQ(MainGetCreateWindowParms()->width, work_width);
    ResolutionUpdateSettingsFromCurrent();
    EXPECT_EQ(s->window_width, work_width);
    EXPECT_EQ(s->window_height, work_height);
    // No window yet: the stored position stays "let the system place it".
    EXPECT_EQ(s->window_x, -1);

    // Fullscreen sizes are not limited.
    s->windowed = 0;
    s->fullscreen_width = (EngInt16)(work_width + 100);
    ASSERT_TRUE(ResolutionSetSettings());
    EXPECT_EQ(eng_main_screen_width, work_width + 100);
    EXPECT_EQ(MainGetCreateWindowParms()->windowed, 0);
}
