// The settings module's services: the picture-file hook, the table scale and the internet gate.

#include "screens/options/Modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pc/EngWindow.h"
#include "tests/screens/options/ModulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// Tests the settings module's free functions with callbacks that record their calls and a small
// fake game. Picture lookups go to ItemFile for the module's own names and to ProgramPicture for
// the others, and the two vectors show which of them was asked. The callbacks, the copied setup
// record and the ignore flag outlive a single test, so the fixtures install again what they need
// and the test that confirms ignoring has to run last. The gate tests steer the fake game through
// modules_test_settings and modules_test_has_mwin.
std::vector<int> items_asked;
std::vector<std::string> program_names_asked;

// The program's answers as the start-up gives them: a file for some items, none for the others.
const char *ItemFile(int item)
{
    items_asked.push_back(item);
    // An item without a file is answered with an empty string, not with null.
    return item == MODULES_ITEM_TEXT ? "Data\\Main\\0133.dat" : "";
}

char ProgramPicture(const char *folder, const char *file, char *out, int out_size)
{
    // The name is recorded before it is compared, so refused names are seen as well.
    program_names_asked.push_back(file);
    if (std::string(file) != "MainKivTextFull.png")
        return false;
    snprintf(out, (size_t)out_size, "%s", "Data\\Main\\0160.dat");
    return true;
}

class ModulesPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        items_asked.clear();
        program_names_asked.clear();
        // Both callbacks are installed before each test, because one test replaces the item
        // callback with null.
        ModulesEngSetup(nullptr, ItemFile);
        ModulesEngSetPictureTextureFileOverwriteCB(ProgramPicture);
    }
    char out[256] = "";
};
} // namespace

TEST_F(ModulesPictures, ModulePictureNamesGiveTheirItemsFile)
{
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "QfText.png", out, sizeof(out)));
    EXPECT_STREQ(out, "Data\\Main\\0133.dat");
    // An item without a file still counts as the module's picture.
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "TexEffects1.png", out, sizeof(out)));
    // The buffer still held the path from the first call, so the empty string shows that this call
    // wrote its answer.
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "QuillfenRing.png", out, sizeof(out)));
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "Misc.png", out, sizeof(out)));
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "MenuBg.jpg", out, sizeof(out)));
    // The item numbers stand in the order of the five calls above, so the third call, for the
    // ring, gives 10 after 11 and 12.
    EXPECT_EQ(items_asked, (std::vector<int>{11, 12, 10, 13, 14}));
    EXPECT_TRUE(program_names_asked.empty());
}

TEST_F(ModulesPictures, OtherNamesGoToTheProgramWhichKnowsOnlyItsTitlePicture)
{
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "MainKivTextFull.png", out, sizeof(out)));
    EXPECT_STREQ(out, "Data\\Main\\0160.dat");
    // The module's names are matched with case: two of these differ from QfText.png in case alone,
    // and they go to the program, which refuses them.
    for (const char *name : {"qftext.png", "QfText.PNG", "Unknown.png"})
    {
        SCOPED_TRACE(name);
        // A new capture for each name makes sure that each refusal logs its own message.
        LogCapture log;
        EXPECT_FALSE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", name, out, sizeof(out)));
        EXPECT_TRUE(LogHas((std::string("Unexpected file <") + name + ">").c_str()));
    }
    EXPECT_TRUE(items_asked.empty());
    // A later installation without a callback keeps the program's.
    ModulesEngSetPictureTextureFileOverwriteCB(nullptr);
    EXPECT_TRUE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "MainKivTextFull.png", out, sizeof(out)));
}

TEST_F(ModulesPictures, NothingIsAnsweredBeforeTheSetUp)
{
    // Removes the item callback that SetUp installed. Even a name the module knows must then be
    // refused with a log entry instead of calling through null.
    ModulesEngSetup(nullptr, nullptr);
    LogCapture log;
    EXPECT_FALSE(ModulesEngPictureTextureFileOverwriteCB("Data\\Main", "QfText.png", out, sizeof(out)));
    EXPECT_TRUE(LogHas("CBs not setup"));
}

TEST(ModulesSetup, KeepsACopyOfTheRecord)
{
    _ModulesSetup setup{};
    setup.bytes[0] = 1;
    setup.bytes[102] = 4;
    ModulesEngSetup(&setup, ItemFile);
    // The caller's record is changed after the setup. The module must still show 1, which it could
    // not if it had kept the pointer.
    setup.bytes[0] = 9;
    EXPECT_EQ(ModulesEngGetSetup()->bytes[0], 1);
    EXPECT_EQ(ModulesEngGetSetup()->bytes[102], 4);
    // Without a record the copy stays.
    ModulesEngSetup(nullptr, ItemFile);
    EXPECT_EQ(ModulesEngGetSetup()->bytes[0], 1);
}

TEST(ModulesTableScale, IsOneOnTheDesktopAndFollowsTheAspectOfNarrowLayouts)
{
    // The window aspect is a global, so it is put back at the end. The checks in between are
    // EXPECT ones, which do not leave the test early and skip that step.
    const float saved_aspect = eng_window_aspect;
    struct Case
    {
        _EngLayout layout;
        float aspect;
        float scale;
    };
    // On the narrow layouts the scale is the aspect divided by the layout's reference aspect, but
    // never above 1. A portrait phone at 0.5 gives 0.5 / 0.73, about 0.68, while at 0.8 it is past
    // 0.73 and gives 1. The desktop stays at 1 even at 0.5.
    const Case cases[] = {
        {ENG_LAYOUT_DESKTOP, 0.5f, 1},
        {ENG_LAYOUT_DESKTOP, 1.78f, 1},
        {ENG_LAYOUT_PHONE_PORTRAIT, 0.5f, 0.5f / 0.73f},
        {ENG_LAYOUT_PHONE_PORTRAIT, 0.8f, 1},
        {ENG_LAYOUT_PHONE_LANDSCAPE, 1.5f, 1.5f / 1.61f},
        {ENG_LAYOUT_TABLET_PORTRAIT, 0.7f, 0.7f / 0.8f},
        {ENG_LAYOUT_TABLET_LANDSCAPE, 1.3f, 1.3f / 1.44f},
        {ENG_LAYOUT_TABLET_LANDSCAPE, 1.5f, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (int)c.layout << " " << c.aspect);
        eng_window_aspect = c.aspect;
        // No expected scale is 0, so an output that is not written fails the check.
        float sx = 0, sy = 0;
        Modules_GetTableAspectRatioScales(&sx, &sy, c.layout);
        EXPECT_FLOAT_EQ(sx, c.scale);
        EXPECT_FLOAT_EQ(sy, c.scale);
        EXPECT_FLOAT_EQ(Modules_GetTableAspectRatioScale(c.layout), c.scale);
    }
    // Null outputs have to be accepted; there is no result to check.
    Modules_GetTableAspectRatioScales(nullptr, nullptr, ENG_LAYOUT_PHONE_PORTRAIT);
    LogCapture log;
    // The adjust amount has no meaning for the desktop layout, so the request is logged as an
    // error and answered with a neutral 1.
    EXPECT_EQ(Modules_GetTableAspectRatioAdjustAmount(ENG_LAYOUT_DESKTOP), 1.0f);
    EXPECT_TRUE(LogHas(DebugGetResultCodeText('IERR')));
    eng_window_aspect = saved_aspect;
}

// --- The internet-access gate ---

namespace
{
class ModulesGate : public ::testing::Test
{
protected:
    // The settings record is global, so each test starts it afresh. Some tests also call SetUp
    // themselves between cases.
    void SetUp() override
    {
        modules_test_settings = {};
        // The test state is 255 for not tested, 0 for failed and 1 for passed.
        modules_test_settings.internet_test = 255;
        modules_test_has_mwin = true;
    }
    ModulesTestGame game;
};
} // namespace

TEST_F(ModulesGate, APassedTestLetsTheGameGoOnlineWithoutAQuestion)
{
    modules_test_settings.internet_test = 1;
    EXPECT_TRUE(ModulesEngCheckInternetAccess(&game, game.GetMWin(), true));
    EXPECT_TRUE(ModulesEngCheckInternetAccess(&game, game.GetMWin(), false));
    // A passed test must not schedule the start-up dialog, whether or not the caller wants to ask.
    EXPECT_EQ(modules_test_settings.show_startup_dialog, 0);
}

TEST_F(ModulesGate, OtherwiseTheNextStartRunsTheTest)
{
    struct Case
    {
        const char *what;
        EngUInt8 state;
        char ask;
        bool mwin;
        EngUInt8 state_after;
    };
    // Only a failed test with asking allowed and a toolkit present goes back to 255. Without the
    // toolkit no question can be shown, so the 0 stays. The gate is closed and the start-up dialog
    // scheduled in all four cases.
    const Case cases[] = {
        {"not tested, not asking", 255, false, true, 255},
        {"failed, not asking", 0, false, true, 0},
        {"failed, asking", 0, true, true, 255},
        {"failed, asking without the toolkit", 0, true, false, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        modules_test_settings.internet_test = c.state;
        modules_test_has_mwin = c.mwin;
        EXPECT_FALSE(ModulesEngCheckInternetAccess(&game, game.GetMWin(), c.ask));
        EXPECT_EQ(modules_test_settings.show_startup_dialog, 1);
        EXPECT_EQ(modules_test_settings.internet_test, c.state_after);
    }
    // Without a game there are no settings to read, so the gate answers closed.
    EXPECT_FALSE(ModulesEngCheckInternetAccess(nullptr, nullptr, true));
}

TEST_F(ModulesGate, TheFirstButtonOrDecliningToIgnoreAsksForTheTestAgain)
{
    modules_test_settings.internet_test = 0;
    ModulesEngInternetAccessPopupCB(nullptr, 1, static_cast<OptionsHost *>(&game));
    EXPECT_EQ(modules_test_settings.internet_test, 255);
    EXPECT_EQ(modules_test_settings.show_startup_dialog, 1);

    // "Ignore" only asks for a confirmation; No (2) or any other answer keeps the warning.
    SetUp();
    ModulesEngInternetAccessPopupCB(nullptr, 0, static_cast<OptionsHost *>(&game));
    // SetUp has cleared the flag, so 0 shows that the first "Ignore" does not yet schedule a new
    // test.
    EXPECT_EQ(modules_test_settings.show_startup_dialog, 0);
    for (char answer : {2, 0})
    {
        SetUp();
        modules_test_settings.internet_test = 0;
        ModulesEngConfirmIgnoreInternetPopupCB(nullptr, answer, static_cast<OptionsHost *>(&game));
        EXPECT_EQ(modules_test_settings.internet_test, 255);
        EXPECT_EQ(modules_test_settings.show_startup_dialog, 1);
        // Declining must not have set the ignore flag, so the gate is still closed.
        EXPECT_FALSE(ModulesEngCheckInternetAccess(&game, game.GetMWin(), false));
    }
}

// Last: the ignore flag lasts for the rest of the process.
TEST_F(ModulesGate, ConfirmingIgnoreOpensTheGateForTheRestOfTheRun)
{
    ModulesEngConfirmIgnoreInternetPopupCB(nullptr, 1, static_cast<OptionsHost *>(&game));
    for (char ask : {false, true})
    {
        // Cleared in each round so that the check below sees only what this call did.
        modules_test_settings.show_startup_dialog = 0;
        EXPECT_TRUE(ModulesEngCheckInternetAccess(&game, game.GetMWin(), ask));
        EXPECT_EQ(modules_test_settings.show_startup_dialog, 0);
        // The state is still untested, so it is the ignore flag and not a passed test that opens
        // the gate.
        EXPECT_EQ(modules_test_settings.internet_test, 255);
    }
    // With the flag set the gate opens even without a game, the call that was refused before the
    // confirmation.
    EXPECT_TRUE(ModulesEngCheckInternetAccess(nullptr, nullptr, false));
}
