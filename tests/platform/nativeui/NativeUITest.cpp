// The native window layer: the messages a window procedure receives and when, the queue after a
// window has gone, class and control errors, and bounded text reads.

#include "platform/nativeui/NativeUI.h"
#include "platform/nativeui/NativeUIModule.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Stop.h"

#include <gtest/gtest.h>
// Xlib last: its macros (None, Status, Bool) would change the names of what follows.
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The log shared by the window procedure and the tests. It grows while windows are created,
// destroyed and dispatched to, so a test clears it just before the step whose messages it wants to
// compare.
std::vector<std::string> received;

// Logs five kinds of message and then passes every message on to the default procedure. That last
// call is needed: the default handling of a close is what destroys the window. Messages of other
// kinds leave no entry, so the expected lists in the tests are complete only for these five.
intptr_t RecordingProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam, intptr_t lparam)
{
    switch (message)
    {
        case NUI_MSG_CREATE:
            // The creation message carries the last argument of NativeUICreateWindow in lparam.
            // Keeping it as user data lets a test read it back from the window.
            NativeUISetWindowUserData(window, reinterpret_cast<void *>(lparam));
            received.push_back("create");
            break;
        case NUI_MSG_DESTROY:
            // The text records whether the handle was still valid when the message arrived, so
            // that comparing the log also checks that destruction is announced before the window
            // goes.
            received.push_back(NativeUIIsWindow(window) ? "destroy (window still there)" : "destroy");
            break;
        case NUI_MSG_CLOSE:
            received.push_back("close");
            break;
        case NUI_MSG_COMMAND:
            received.push_back("command " + std::to_string(wparam));
            break;
        case NUI_MSG_CTLCOLORSTATIC:
            received.push_back("colour");
            break;
        default:
            break;
    }
    return NativeUIDefWindowProc(window, message, wparam, lparam);
}

// Every message waiting now, dispatched (at most the given time).
int DispatchAll(double seconds = 0.3)
{
    int count = 0;
    NativeUIMsg msg;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The loop ends at the first peek that finds nothing or at the deadline, whichever comes
    // first, so a steady stream of messages cannot keep it running. The steady clock is not moved
    // by changes of the system time.
    while (std::chrono::steady_clock::now() < end && NativeUIPeekMessage(&msg, true))
    {
        NativeUIDispatchMessage(&msg);
        count++;
    }
    return count;
}

// Gives every test a window of its own with an empty queue and an empty log. A test that destroys
// the window and makes another stores the new one in the same member, so that TearDown destroys
// it.
class NativeUIFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A class stays registered after its test, and registering the same name again is refused,
        // so the counter gives each test a fresh name: NativeUITest0, NativeUITest1 and so on.
        static int count = 0;
        class_name = "NativeUITest" + std::to_string(count++);
        ASSERT_TRUE(NativeUIRegisterClass(class_name.c_str(), RecordingProc, nullptr));
        window = NativeUICreateWindow(class_name.c_str(), "Test", 10, 10, 300, 200, &param);
        ASSERT_NE(window, nullptr);
        // Takes what the creation left in the queue; the log is cleared after that, so the
        // window's own "create" does not appear in the tests.
        DispatchAll();
        received.clear();
    }
    void TearDown() override
    {
        // The test may have destroyed the window already. A second destruction just returns false,
        // so the result is not checked.
        NativeUIDestroyWindow(window);
        DispatchAll();
    }
    std::string class_name;
    int param = 42;
    NUIWindow window = nullptr;
};

TEST_F(NativeUIFixture, CreationHandsTheParameterToTheProcedure)
{
    NUIWindow other = NativeUICreateWindow(class_name.c_str(), "Other", 0, 0, 100, 100, &param);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(NativeUIGetWindowUserData(other), &param);
    // Nothing has been dispatched since the creation, so the entry shows that the message is
    // delivered inside NativeUICreateWindow. The same holds for the destroy entry below.
    EXPECT_EQ(received, std::vector<std::string>{"create"});
    EXPECT_TRUE(NativeUIDestroyWindow(other));
    EXPECT_EQ(received.back(), "destroy (window still there)");
    EXPECT_FALSE(NativeUIIsWindow(other));
    EXPECT_FALSE(NativeUIDestroyWindow(other));
}

// The colour request arrives during the creation of the control, exactly once for the kinds that
// ask, and without a dispatch. Radio buttons have their own creation function and are checked
// apart.
TEST_F(NativeUIFixture, StaticLikeControlsAskForTheirBackground)
{
    struct Case
    {
        NativeUIControlKind kind;
        bool asks;
    } cases[] = {{NUI_CONTROL_STATIC, true},  {NUI_CONTROL_GROUP_BOX, true}, {NUI_CONTROL_PICTURE, true},
                 {NUI_CONTROL_BUTTON, false}, {NUI_CONTROL_EDIT, false},     {NUI_CONTROL_COMBO, false}};
    for (const Case &c : cases)
    {
        received.clear();
        ASSERT_NE(NativeUICreateControl(c.kind, window, "x", 0, 0, 50, 20), nullptr) << c.kind;
        EXPECT_EQ(received.size(), c.asks ? 1u : 0u) << c.kind;
    }
    received.clear();
    ASSERT_NE(NativeUICreateRadioButton(window, nullptr, "r", 0, 0, 50, 20), nullptr);
    EXPECT_EQ(received, std::vector<std::string>{"colour"});
}

TEST_F(NativeUIFixture, AClosedWindowGoesWithTheMessagesWaitingForIt)
{
    NUIWindow button = NativeUICreateControl(NUI_CONTROL_BUTTON, window, "OK", 0, 0, 50, 20);
    // Clicking and requesting a close only queue their messages; the procedure sees them in that
    // order once they are dispatched. The button goes with its window although it is not destroyed
    // by name.
    ASSERT_TRUE(NativeUIClickButton(button));
    ASSERT_TRUE(NativeUIRequestClose(window));
    DispatchAll();
    EXPECT_EQ(received, (std::vector<std::string>{"command 0", "close", "destroy (window still there)"}));
    EXPECT_FALSE(NativeUIIsWindow(window));
    EXPECT_FALSE(NativeUIIsWindow(button));

    // Messages of a window that is destroyed before they are taken are dropped.
    window = NativeUICreateWindow(class_name.c_str(), "Again", 0, 0, 100, 100, nullptr);
    button = NativeUICreateControl(NUI_CONTROL_BUTTON, window, "OK", 0, 0, 50, 20);
    ASSERT_TRUE(NativeUIClickButton(button));
    ASSERT_TRUE(NativeUIClickButton(button));
    NativeUIDestroyWindow(window);
    // The creation and the destruction write to the log directly, so it is cleared after them.
    // What could still show up is the two queued clicks, and neither may be dispatched.
    received.clear();
    EXPECT_EQ(DispatchAll(), 0);
    EXPECT_TRUE(received.empty());
}

// A quit message belongs to no window, so its window is null and dispatching it calls no procedure
// and gives 0. The last peek shows that there was one message, which the peek without removal
// neither took nor doubled.
TEST_F(NativeUIFixture, PeekingWithoutRemovingLeavesTheMessage)
{
    NativeUIPostQuitMessage(3);
    NativeUIMsg msg;
    ASSERT_TRUE(NativeUIPeekMessage(&msg, false));
    ASSERT_TRUE(NativeUIPeekMessage(&msg, true));
    EXPECT_EQ(msg.message, NUI_MSG_QUIT);
    EXPECT_EQ(msg.wparam, 3);
    EXPECT_EQ(msg.window, nullptr);
    EXPECT_EQ(NativeUIDispatchMessage(&msg), 0);
    EXPECT_FALSE(NativeUIPeekMessage(&msg, true));
}

TEST_F(NativeUIFixture, ClassesAndControlsRefuseWhatTheyCannotMake)
{
    // SetUp has registered this name already, so it is refused as a duplicate.
    EXPECT_FALSE(NativeUIRegisterClass(class_name.c_str(), RecordingProc, nullptr));
    EXPECT_FALSE(NativeUIRegisterClass("", RecordingProc, nullptr));
    EXPECT_EQ(NativeUICreateWindow("NoSuchClass", "x", 0, 0, 100, 100, nullptr), nullptr);
    EXPECT_EQ(NativeUICreateWindow(class_name.c_str(), "x", 0, 0, 0, 100, nullptr), nullptr);

    NUIWindow label = NativeUICreateControl(NUI_CONTROL_STATIC, window, "x", 0, 0, 50, 20);
    // A control cannot be the parent of another control; only a window can.
    EXPECT_EQ(NativeUICreateControl(NUI_CONTROL_STATIC, label, "x", 0, 0, 50, 20), nullptr);
    EXPECT_EQ(NativeUICreateControl(NUI_CONTROL_STATIC, window, "x", 0, 0, -1, 20), nullptr);
    // Controls cannot be destroyed singly; they go with their window.
    EXPECT_FALSE(NativeUIDestroyWindow(label));
    // A radio button joins only a group of its own window.
    NUIWindow other = NativeUICreateWindow(class_name.c_str(), "Other", 0, 0, 100, 100, nullptr);
    // This button is valid in its own window, so the first refusal below comes from the mismatch
    // of windows, and the second from a label that is no radio button.
    NUIWindow radio = NativeUICreateRadioButton(other, nullptr, "a", 0, 0, 50, 20);
    EXPECT_EQ(NativeUICreateRadioButton(window, radio, "b", 0, 0, 50, 20), nullptr);
    EXPECT_EQ(NativeUICreateRadioButton(window, label, "b", 0, 0, 50, 20), nullptr);
    NativeUIDestroyWindow(other);
    // Kinds of control answer only what they have.
    EXPECT_EQ(NativeUIComboBoxAddString(label, "x"), -1);
    EXPECT_FALSE(NativeUIButtonSetCheck(label, true));
    EXPECT_FALSE(NativeUIClickButton(label));
    EXPECT_FALSE(NativeUIPictureSetFromFile(label, "/x.bmp"));
    EXPECT_FALSE(NativeUIReleaseKey(label, NUI_VK_ESCAPE));
}

TEST_F(NativeUIFixture, APictureIsReadFromAProgramPathWithLettersBeyondAscii)
{
    // A folder named "Café" on the system (UTF-8); the program writes it in ISO 8859-1 and joins
    // with '\\'.
    char folder[] = "/tmp/nuipicXXXXXX";
    // mkdtemp writes the final name over the X characters, so the path must be a writable array
    // and not a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string system_folder = std::string(folder) + "/Caf\xc3\xa9";
    ASSERT_EQ(mkdir(system_folder.c_str(), 0700), 0);
    // A 1 x 1 picture of 24 bits.
    const unsigned char bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,    0,    54,   0,    0,    0,    40,
                                   0,   0,   0,  1, 0, 0, 0, 1, 0,    0,    0,    1,    0,    24,   0,
                                   0,   0,   0,  0, 4, 0, 0, 0, 0x13, 0x0b, 0,    0,    0x13, 0x0b, 0,
                                   0,   0,   0,  0, 0, 0, 0, 0, 0,    0x20, 0x40, 0x80, 0};
    const std::string system_file = system_folder + "/p.bmp";
    FILE *f = fopen(system_file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bmp, 1, sizeof(bmp), f);
    fclose(f);

    NUIWindow picture = NativeUICreateControl(NUI_CONTROL_PICTURE, window, "", 0, 0, 50, 50);
    ASSERT_NE(picture, nullptr);
    // The byte 0xe9 is the accented letter in ISO 8859-1, where the system's name has the two
    // bytes 0xc3 0xa9. A hex escape runs on over any hex digits after it; here the backslash ends
    // it.
    const std::string program_path = std::string(folder) + "\\Caf\xe9\\p.bmp";
    EXPECT_TRUE(NativeUIPictureSetFromFile(picture, program_path.c_str()));
    // The plain letter e must not match the accented one: the name is converted exactly and not
    // approximated.
    EXPECT_FALSE(NativeUIPictureSetFromFile(picture, (std::string(folder) + "\\Cafe\\p.bmp").c_str()));

    // The file goes first and the folders from the inside out, because rmdir removes only empty
    // folders.
    unlink(system_file.c_str());
    rmdir(system_folder.c_str());
    rmdir(folder);
}

TEST_F(NativeUIFixture, DropDownListsAndRadioGroups)
{
    NUIWindow combo = NativeUICreateControl(NUI_CONTROL_COMBO, window, "", 0, 0, 100, 20);
    EXPECT_EQ(NativeUIComboBoxAddString(combo, "a"), 0);
    EXPECT_EQ(NativeUIComboBoxAddString(combo, "b"), 1);
    EXPECT_FALSE(NativeUISetWindowText(combo, "c"));
    // Two entries have the indexes 0 and 1, so 2 is out of range. The program may set -1 to select
    // nothing, but a choice made as the user has to name an entry.
    EXPECT_FALSE(NativeUIComboBoxSetSelection(combo, 2));
    EXPECT_FALSE(NativeUIChooseComboBoxEntry(combo, -1));
    EXPECT_TRUE(NativeUIComboBoxSetSelection(combo, 1));
    EXPECT_TRUE(NativeUIComboBoxSetSelection(combo, -1));
    EXPECT_EQ(NativeUIComboBoxGetSelection(combo), -1);
    char text[8] = "x";
    // With nothing selected the text is empty, so the length is 0 although the buffer held "x"
    // before.
    EXPECT_EQ(NativeUIGetWindowText(combo, text, sizeof(text)), 0);

    // A null group starts a new one, and later buttons join by naming a member of it.
    NUIWindow first = NativeUICreateRadioButton(window, nullptr, "1", 0, 0, 50, 20);
    NUIWindow second = NativeUICreateRadioButton(window, first, "2", 0, 20, 50, 20);
    ASSERT_TRUE(NativeUIButtonSetCheck(second, true));
    // A button added later joins unchecked and leaves the check where it was.
    NUIWindow third = NativeUICreateRadioButton(window, first, "3", 0, 40, 50, 20);
    EXPECT_TRUE(NativeUIButtonGetCheck(second));
    EXPECT_FALSE(NativeUIButtonGetCheck(third));
    // Unchecking the checked button leaves the group without a check; no other button takes it
    // over.
    ASSERT_TRUE(NativeUIButtonSetCheck(second, false));
    EXPECT_FALSE(NativeUIButtonGetCheck(first) || NativeUIButtonGetCheck(second) ||
                 NativeUIButtonGetCheck(third));
    // Changes made by the program queue no messages; only actions of the user do.
    EXPECT_EQ(DispatchAll(), 0);
}

TEST_F(NativeUIFixture, DisabledControlsRefuseTheUserAndListsEmptyQuietly)
{
    NUIWindow combo = NativeUICreateControl(NUI_CONTROL_COMBO, window, "", 0, 0, 100, 20);
    NUIWindow button = NativeUICreateControl(NUI_CONTROL_BUTTON, window, "Go", 0, 30, 60, 20);
    NUIWindow radio = NativeUICreateRadioButton(window, nullptr, "1", 0, 60, 50, 20);
    for (const char *entry : {"a", "b", "c"})
        NativeUIComboBoxAddString(combo, entry);
    ASSERT_TRUE(NativeUIComboBoxSetSelection(combo, 2));
    EXPECT_EQ(NativeUIComboBoxGetCount(combo), 3);
    // A button has no list, which is reported as -1 and so differs from the 0 of an empty list.
    EXPECT_EQ(NativeUIComboBoxGetCount(button), -1);
    for (NUIWindow control : {combo, button, radio})
    {
        EXPECT_TRUE(NativeUIIsWindowEnabled(control));
        ASSERT_TRUE(NativeUIEnableWindow(control, false));
        EXPECT_FALSE(NativeUIIsWindowEnabled(control));
    }
    EXPECT_FALSE(NativeUIEnableWindow(window, false)) << "only controls";
    // Disabling blocks the actions of the user and leaves the state alone: the selection set
    // before is still 2, and the refused clicks and choice put nothing in the queue.
    EXPECT_FALSE(NativeUIChooseComboBoxEntry(combo, 0));
    EXPECT_FALSE(NativeUIClickButton(button));
    EXPECT_FALSE(NativeUIClickButton(radio));
    EXPECT_EQ(NativeUIComboBoxGetSelection(combo), 2);
    EXPECT_EQ(DispatchAll(), 0);

    ASSERT_TRUE(NativeUIEnableWindow(combo, true));
    ASSERT_TRUE(NativeUIEnableWindow(button, true));
    ASSERT_TRUE(NativeUIComboBoxClear(combo));
    EXPECT_EQ(NativeUIComboBoxGetCount(combo), 0);
    EXPECT_EQ(NativeUIComboBoxGetSelection(combo), -1);
    EXPECT_EQ(DispatchAll(), 0) << "emptying a list is no choice of the user";
    EXPECT_TRUE(NativeUIClickButton(button));
    // Exactly one message comes from the click made after enabling, so no earlier refused click
    // was kept for later.
    EXPECT_EQ(DispatchAll(), 1);
    EXPECT_FALSE(NativeUIComboBoxClear(button));
}

TEST_F(NativeUIFixture, TextReadsAreBounded)
{
    NUIWindow label = NativeUICreateControl(NUI_CONTROL_STATIC, window, "abcdef", 0, 0, 50, 20);
    char one[1] = {'x'};
    // One byte has room only for the terminator, so the result is an empty text of length 0 and
    // still a success. The returned length counts what was copied: with four bytes it is 3, not
    // the full 6.
    EXPECT_EQ(NativeUIGetWindowText(label, one, 1), 0);
    EXPECT_EQ(one[0], 0);
    char four[4];
    EXPECT_EQ(NativeUIGetWindowText(label, four, 4), 3);
    EXPECT_STREQ(four, "abc");
    // A null buffer or a size of zero leaves no place even for the terminator and gives -1, which
    // cannot be mistaken for an empty text.
    EXPECT_EQ(NativeUIGetWindowText(label, nullptr, 4), -1);
    EXPECT_EQ(NativeUIGetWindowText(label, four, 0), -1);
    EXPECT_TRUE(NativeUISetWindowText(window, "Title \xe9"));
    char title[16];
    // Six plain characters and one byte for the accented letter make 7. The text is handed back in
    // the program's ISO 8859-1; in UTF-8 it would take 8 bytes.
    EXPECT_EQ(NativeUIGetWindowText(window, title, sizeof(title)), 7);
    EXPECT_STREQ(title, "Title \xe9");
}
} // namespace

namespace
{
// Whether the X server shows a top-level window of that title (a connection of its own, so that
// only what the layer sent to the server counts).
bool ServerShowsWindow(const char *title)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    // Only direct children of the root window are listed, which is where top-level windows stand
    // unless a window manager has put them into a frame.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count && !shown; i++)
        {
            XWindowAttributes attributes;
            char *name = nullptr;
            // The name is fetched only for a window that can be seen. Xlib allocates it, so it is
            // freed in each round, also when it is not the one looked for.
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name)
                shown = std::string(name) == title;
            if (name)
                XFree(name);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}

// Asks the server again every 20 ms until the window is in the wanted state or the time is up. The
// result comes from one last query, so a change during the final pause still counts.
bool ServerShowsWindowWithin(const char *title, bool want, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (ServerShowsWindow(title) != want && std::chrono::steady_clock::now() < end)
        usleep(20000);
    return ServerShowsWindow(title) == want;
}
} // namespace

// A destroyed window leaves the screen at once, also when the program reads no more messages
// afterwards (the game goes on after the start-up dialog without them).
TEST_F(NativeUIFixture, ADestroyedWindowLeavesTheScreenWithoutFurtherMessages)
{
    NUIWindow other = NativeUICreateWindow(class_name.c_str(), "Leaving Soon", 0, 0, 100, 100, &param);
    ASSERT_NE(other, nullptr);
    // Showing a window may need several rounds of messages, so up to 100 rounds of at most 0.02 s
    // are given before the assertion decides.
    for (int i = 0; i < 100 && !ServerShowsWindow("Leaving Soon"); i++)
        DispatchAll(0.02);
    ASSERT_TRUE(ServerShowsWindow("Leaving Soon"));
    EXPECT_TRUE(NativeUIDestroyWindow(other));
    // No message is dispatched from here on; the wait only asks the server through a connection of
    // its own. The window must therefore have been taken away by the destruction itself.
    EXPECT_TRUE(ServerShowsWindowWithin("Leaving Soon", false, 2.0));
}

TEST_F(NativeUIFixture, ARequestToStopClosesEveryWindowOnceAndThoseShownAfterIt)
{
    // The front handed the module the stop descriptor when it loaded it (before this handler was
    // installed here: the descriptor is the process's one).
    Win32InstallStopHandler();
    // A request left from earlier would close the new windows before the signal is raised.
    Win32ClearStopRequest();
    NUIWindow second = NativeUICreateWindow(class_name.c_str(), "Second", 20, 20, 100, 100, nullptr);
    ASSERT_NE(second, nullptr);
    DispatchAll();
    received.clear();
    // With raise the handler has run in this thread before the call returns, so the request is
    // already set when dispatching begins.
    std::raise(SIGTERM);
    DispatchAll();
    // Each window receives the close of its close box once; the default destroys it.
    EXPECT_EQ(received, (std::vector<std::string>{"close", "destroy (window still there)", "close",
                                                  "destroy (window still there)"}));
    EXPECT_FALSE(NativeUIIsWindow(window));
    EXPECT_FALSE(NativeUIIsWindow(second));
    // A window shown after the request closes too.
    received.clear();
    // The request is still pending, so this window gets its close with the next dispatch. It is
    // stored in the fixture's member, where TearDown meets a handle that is already gone and
    // ignores it.
    window = NativeUICreateWindow(class_name.c_str(), "Later", 0, 0, 100, 100, nullptr);
    ASSERT_NE(window, nullptr);
    DispatchAll();
    EXPECT_EQ(received, (std::vector<std::string>{"create", "close", "destroy (window still there)"}));
    // The request would otherwise last into the next test and close its windows too.
    Win32ClearStopRequest();
}

// A request to stop while a desktop message box waits closes it as its close box does, and the
// box returns: the request stays readable afterwards, so nothing may wait for the desktop's
// events to run out.
TEST_F(NativeUIFixture, ARequestToStopUnderAMessageBoxEndsTheBox)
{
    Win32InstallStopHandler();
    Win32ClearStopRequest();
    // The box blocks this thread until it is answered, so the signal has to come from another one.
    std::thread stopper(
        []
        {
            // Most likely while the box is up; a request before it is shown closes it as well.
            usleep(500000);
            kill(getpid(), SIGTERM);
        });
    const auto start = std::chrono::steady_clock::now();
    const int answer = NativeUIMessageBox("Waits for an answer.", "Stopped Box", NUI_MB_OK);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Joining makes sure that the signal has been sent before the request is checked, also if the
    // box returned early. A std::thread destroyed without a join would end the program.
    stopper.join();
    // Closing a box that has only an OK button counts as pressing it.
    EXPECT_EQ(answer, NUI_ID_OK);
    EXPECT_EQ(Win32GetStopRequest(), SIGTERM);
    // The signal comes after about 0.5 s, so 4 s leaves ample time for a slow desktop and still
    // catches a box that waits on.
    EXPECT_LT(took, 4.0);
    EXPECT_TRUE(ServerShowsWindowWithin("Stopped Box", false, 2.0));
    Win32ClearStopRequest();
}

TEST(NativeUIModuleTest, OnlyTheModuleBesideTheProgramLoads)
{
    char folder[PATH_MAX];
    ASSERT_TRUE(Win32GetProgramFolder(folder, sizeof(folder)));
    const std::string beside = std::string(folder) + "/" + NATIVEUI_MODULE_FILE;
    struct Case
    {
        std::string path;
        bool loads;
        std::string reason; // a part of the error text
    };
    // The cases keep two failures apart: a path that cannot be loaded at all, and a real library
    // such as libz that loads but does not export the module's function. Only the file beside the
    // program gives a table.
    const Case cases[] = {
        {std::string(folder) + "/Missing_NativeUI.so", false,
         "The native window module could not be loaded: " + std::string(folder) + "/Missing_NativeUI.so"},
        {"libz.so.1", false,
         "The native window module could not be used: libz.so.1 has no NativeUIModuleGetFunctions"},
        {"", false, "could not be loaded: no file named"},
        {beside, true, ""},
    };
    for (const Case &c : cases)
    {
        std::string error;
        const NativeUIModuleFunctions *table = NativeUILoadModule(c.path.c_str(), &error);
        EXPECT_EQ(c.loads, table != nullptr) << c.path;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.path << ": " << error;
        if (table)
        {
            EXPECT_NE(nullptr, table->RequestClose);
        }
    }
    EXPECT_FALSE(NativeUIIsWindow(nullptr)); // the front's first call loads the module beside the program
    // The refused loads above reported their reasons through their own error strings, and none of
    // them may appear here as a failure of the front's own load.
    EXPECT_EQ(NativeUITakeLoadFailure(), nullptr);
}
