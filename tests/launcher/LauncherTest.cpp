// The launcher's library check, its dialog procedure and layout, and the refusals of starting a
// program beside the running one. Starting the game and the dialog's buttons on a desktop are
// the whole-program test's (tests/e2e/launcher_test.sh).

#include <gtest/gtest.h>

#include "launcher/Launcher.h"
#include "platform/win32/Win32Process.h"

#include <string>

TEST(Launcher, TheLibraryCheckLoadsAndFreesAgain)
{
    EXPECT_TRUE(LauncherCheckForDirectX9()); // the test machine draws with it
    EXPECT_FALSE(LauncherIsD3d9Held());
    EXPECT_TRUE(LauncherLoadD3d9());
    EXPECT_TRUE(LauncherLoadD3d9()); // already held: true at once
    EXPECT_TRUE(LauncherIsD3d9Held());
    LauncherFreeD3d9();
    EXPECT_FALSE(LauncherIsD3d9Held());
    LauncherFreeD3d9(); // nothing held: nothing happens
    EXPECT_FALSE(LauncherIsD3d9Held());
}

TEST(Launcher, TheDialogProcedureEndsOnOkAndCancelOnly)
{
    struct Case
    {
        unsigned message;
        uintptr_t wparam;
        intptr_t handled;
        bool ended;
    } cases[] = {
        {LAUNCHER_MSG_COMMAND, LAUNCHER_ID_OK, 1, true},
        {LAUNCHER_MSG_COMMAND, LAUNCHER_ID_CANCEL, 1, true},
        {LAUNCHER_MSG_COMMAND, 0x10000 | LAUNCHER_ID_OK, 1, true}, // the id is the low word
        {LAUNCHER_MSG_COMMAND, 7, 0, false},
        {LAUNCHER_MSG_COMMAND, 0xFFFF, 0, false},
        {0x0100, LAUNCHER_ID_OK, 0, false}, // any other message is not handled
    };
    for (const Case &c : cases)
    {
        LauncherDialog *dialog = LauncherNewDialog();
        EXPECT_EQ(LauncherDialogProc(dialog, c.message, c.wparam, 0), c.handled) << c.wparam;
        EXPECT_EQ(LauncherDialogHasEnded(dialog), c.ended) << c.wparam;
        EXPECT_EQ(LauncherDialogResult(dialog), c.ended ? 1 : 0) << c.wparam;
        LauncherFreeDialog(dialog);
    }
    EXPECT_EQ(LauncherDialogProc(nullptr, LAUNCHER_MSG_COMMAND, LAUNCHER_ID_OK, 0), 0);
}

TEST(Launcher, TheDialogsControlsLieInsideItInResourceOrder)
{
    const int ids[LAUNCHER_NUM_CONTROLS] = {LAUNCHER_ID_OK, -1, -1, LAUNCHER_ID_DOWNLOAD_PAGE, LAUNCHER_ID_IGNORE, -1};
    for (int i = 0; i < LAUNCHER_NUM_CONTROLS; i++)
    {
        const LauncherControl &c = launcherControls[i];
        EXPECT_EQ(c.id, ids[i]);
        EXPECT_EQ(c.button != 0, c.id != -1);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.x + c.w, LAUNCHER_DIALOG_WIDTH) << c.text;
        EXPECT_LE(c.y + c.h, LAUNCHER_DIALOG_HEIGHT) << c.text;
    }
    EXPECT_STREQ(launcherControls[3].text, LAUNCHER_DOWNLOAD_PAGE);
    EXPECT_STREQ(launcherControls[4].text, "Ignore ...");
}

TEST(Launcher, OnlyABareFileBesideTheProgramIsStarted)
{
    char folder[4096];
    ASSERT_TRUE(Win32GetProgramFolder(folder, sizeof(folder)));
    EXPECT_EQ(folder[0], '/');
    char tiny[4];
    EXPECT_FALSE(Win32GetProgramFolder(tiny, sizeof(tiny)));
    for (const char *name : {"", ".", "..", "../bin/Corvella_DX9", "/bin/true", "sub/Corvella_DX9",
                             "no-such-program-here"})
        EXPECT_FALSE(Win32StartProgramBesideSelf(name)) << name;
}
