// The clipboard under a real X server: texts go out as UTF-8 and come back as the program's
// 8-bit texts, through the system's clipboard selection.

#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
class Win32ClipboardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    void SetUp() override
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            GTEST_SKIP() << "no display";
    }
};
} // namespace

TEST_F(Win32ClipboardTest, TextsGoOutAsUtf8AndComeBackAsLatin1)
{
    ASSERT_TRUE(Win32SetClipboardText("Caf\xe9 na\xefve"));
    char *raw = SDL_GetClipboardText();
    ASSERT_NE(raw, nullptr);
    EXPECT_STREQ(raw, "Caf\xc3\xa9 na\xc3\xafve") << "the clipboard holds UTF-8";
    SDL_free(raw);

    ASSERT_EQ(SDL_SetClipboardText("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac 5"), 0); // a euro sign has no 8-bit form
    char buffer[64];
    ASSERT_TRUE(Win32GetClipboardText(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "Gr\xfc\xdf ? 5");

    char small[4];
    ASSERT_TRUE(Win32GetClipboardText(small, sizeof(small)));
    EXPECT_STREQ(small, "Gr\xfc") << "cut to the buffer";
    EXPECT_FALSE(Win32GetClipboardText(nullptr, 4));
}

TEST_F(Win32ClipboardTest, BrokenUtf8BecomesQuestionMarks)
{
    char out[16];
    EXPECT_EQ(Win32Utf8ToLatin1("a\xc3(b\xff", out, sizeof(out)), 5);
    EXPECT_STREQ(out, "a?(b?");
    char wide[8];
    EXPECT_EQ(Win32Latin1ToUtf8("\xe9\xe9\xe9\xe9", wide, sizeof(wide)), 6) << "no half sequence at the end";
}

// Another program asking for the clipboard straight after a copy finds it owned: the window's
// claim is sent at once, not left queued on the connection until the loop next reads messages.
TEST_F(Win32ClipboardTest, AnotherProgramFindsTheClipboardOwnedAtOnce)
{
    Win32WindowClass plain = {"Win32ClipboardTest", Win32DefWindowProc, false};
    Win32RegisterClass(&plain);
    HWND window = Win32CreateWindow("Win32ClipboardTest", "Clipboard test", W32_STYLE_OVERLAPPED, 10, 10, 64, 48);
    ASSERT_NE(window, nullptr);
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
    // No owner first: a claim the X server already holds would hide one still queued.
    XSetSelectionOwner(other, clipboard, None, CurrentTime);
    XSync(other, False);
    ASSERT_EQ(XGetSelectionOwner(other, clipboard), static_cast<Window>(None));

    ASSERT_TRUE(Win32SetClipboardText("copied"));
    EXPECT_NE(XGetSelectionOwner(other, clipboard), static_cast<Window>(None))
        << "the clipboard's new owner has not reached the X server";
    XCloseDisplay(other);
    Win32DestroyWindow(window);
}
