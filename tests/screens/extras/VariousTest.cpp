// Opening web pages: the address limits, the schemes that may open, the opener's single argument,
// the quitting request; percent-encoding of query values; the clipboard's argument checks.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "screens/extras/Various.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// A stand-in for the desktop's opener on PATH: it writes the number of its arguments and each
// argument on a line of its own.
class FakeOpener
{
public:
    FakeOpener()
    {
        // The script writes to opened.tmp and then renames it to opened. Wait reads as soon as
        // opened exists, so writing straight to that name could hand it half the output.
        const std::string script = m_dir.File("xdg-open");
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                              << m_dir.File("opened.tmp") << "\" && mv \"" << m_dir.File("opened.tmp") << "\" \""
                              << m_dir.File("opened") << "\"\n";
        chmod(script.c_str(), 0755);
        // The folder comes first in PATH so that this xdg-open is found before an installed one;
        // /usr/bin and /bin stay because the script itself needs mv.
        m_path = std::make_unique<ScopedEnv>("PATH", (m_dir.Path() + ":/usr/bin:/bin").c_str());
    }
    // What the opener was given, waiting for it (it runs on its own); empty when nothing came.
    std::string Wait(int tenths = 100)
    {
        // One try per tenth of a second: the default of 100 gives up after about 10 seconds, but a
        // file that is already there returns at once.
        for (int i = 0; i < tenths; i++)
        {
            std::ifstream in(m_dir.File("opened"));
            if (in)
            {
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    // Gives the opener about half a second to show up. A false answer costs that whole time, since
    // there is no other sign that nothing was started.
    bool Opened() { return !Wait(5).empty(); }

private:
    // Declared before m_path, so it is destroyed after it: the PATH object goes while the folder
    // it names still exists.
    TempFolder m_dir{"corvella-opener"};
    std::unique_ptr<ScopedEnv> m_path;
};

// Pads the base address with 'a' up to the exact length. The base has 29 characters, so 506 means
// 477 letters after the slash; a length under 29 would cut the base itself.
std::string Address(size_t length)
{
    std::string url = "https://www.quillfen.example/";
    url.resize(length, 'a');
    return url;
}
} // namespace

TEST(VariousGoOnline, AnAddressOf506CharactersOpensAnd507IsRefused)
{
    {
        VariousResetForTests(true);
        FakeOpener opener;
        LogCapture log;
        VariousGoOnline(nullptr, nullptr, Address(506).c_str(), 0, 0, 0, 0);
        // The leading 1 is the argument count; comparing the whole address also shows that nothing
        // was cut off at the limit.
        EXPECT_EQ(opener.Wait(), "1\n" + Address(506) + "\n");
        EXPECT_FALSE(log.Has("Path too long"));
    }
    {
        VariousResetForTests(true);
        FakeOpener opener;
        LogCapture log;
        VariousGoOnline(nullptr, nullptr, Address(507).c_str(), 0, 0, 0, 0);
        EXPECT_TRUE(log.Has("Path too long"));
        EXPECT_FALSE(opener.Opened());
    }
}

TEST(VariousGoOnline, OnlyWebAddressesOpenAndEachAsOneArgument)
{
    // The last entry has an accepted scheme but a space in the host, so the check covers more than
    // the beginning of the text.
    const char *refused[] = {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "-e rm", "ftp://h/x",
                             "https://a b.example/"};
    for (const char *url : refused)
    {
        SCOPED_TRACE(url);
        VariousResetForTests(true);
        // A new opener for each address has its own folder, so a file left by one pass cannot
        // count for the next.
        FakeOpener opener;
        LogCapture log;
        VariousGoOnline(nullptr, nullptr, url, 0, 0, 0, 0);
        EXPECT_TRUE(log.Has("Not a web address"));
        EXPECT_FALSE(opener.Opened());
    }
    VariousResetForTests(true);
    FakeOpener opener;
    // Full of characters a shell would act on, but without a space, so it passes the address
    // check. It must arrive unchanged with a count of 1, which it would not if a shell parsed it
    // on the way.
    const std::string tricky = "http://h.example/$(touch${IFS}/tmp/x);id|cat&x='1'";
    VariousGoOnline(nullptr, nullptr, tricky.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(opener.Wait(), "1\n" + tricky + "\n");
}

TEST(VariousGoOnline, AnEmptyAddressOpensNothing)
{
    VariousResetForTests(true);
    FakeOpener opener;
    LogCapture log;
    VariousGoOnline(nullptr, nullptr, "", 0, 0, 0, 0);
    // An empty address has its own message, distinct from the one for a refused scheme.
    EXPECT_TRUE(log.Has("No url"));
    EXPECT_FALSE(opener.Opened());
}

TEST(VariousGoOnline, QuittingWithoutAProgramOpensAtOnceWithTheFlagSet)
{
    VariousResetForTests(true);
    FakeOpener opener;
    // The first two arguments are null, so there is no program to quit first: the address opens
    // straight away although the quit flag is set.
    VariousGoOnline(nullptr, nullptr, "https://www.quillfen.example/page", 1, 1, 1, 1);
    EXPECT_TRUE(VariousIsQuitBeforeGoingOnline());
    EXPECT_EQ(opener.Wait(), "1\nhttps://www.quillfen.example/page\n");
}

TEST(VariousGoOnline, CancelInTheConfirmationDoesNothing)
{
    VariousResetForTests(true);
    FakeOpener opener;
    VariousGoOnline(nullptr, nullptr, "https://www.quillfen.example/page", 0, 0, 0, 0);
    // Waits for the first page to finish opening before the second opener takes over PATH, so
    // anything that reaches the second one comes from the callbacks below.
    opener.Wait();
    FakeOpener second;
    VariousGoOnlineConfirmedCB(nullptr, 0, nullptr);
    VariousQuitAndGoOnlineCB(nullptr, 0, nullptr);
    EXPECT_FALSE(VariousIsQuitBeforeGoingOnline());
    EXPECT_FALSE(second.Opened());
}

TEST(VariousPercentEncode, QueryValuesAreEncoded)
{
    struct Case
    {
        const char *in, *out;
    } cases[] = {
        {"Ann Lee", "Ann%20Lee"},
        {"a&b=c?d#e/f+g", "a%26b%3Dc%3Fd%23e%2Ff%2Bg"},
        {"Zo\xe9", "Zo%E9"},
        {"plain-name_1.~", "plain-name_1.~"},
        {"", ""},
    };
    // Encoding works byte by byte: the single byte E9 becomes %E9. A space becomes %20 and not a
    // plus, while a real plus becomes %2B, so the two stay distinct.
    for (const Case &c : cases)
    {
        char out[64];
        EXPECT_TRUE(VariousPercentEncode(c.in, out, sizeof(out)));
        EXPECT_STREQ(out, c.out);
    }
    // Six bytes hold "a%20b" and its terminator exactly. The second space would need three more,
    // so the call returns false and leaves the part that fitted, still terminated.
    char small[6];
    EXPECT_FALSE(VariousPercentEncode("a b c", small, sizeof(small)));
    EXPECT_STREQ(small, "a%20b");
}

TEST(VariousClipboard, BadArgumentsAreReported)
{
    LogCapture log;
    char buffer[8];
    EXPECT_FALSE(VariousCopyClipboardFromString(nullptr));
    EXPECT_FALSE(VariousPasteClipboardToString(nullptr, 8));
    // A size of 1 has room for the terminator alone and is rejected like a null buffer.
    EXPECT_FALSE(VariousPasteClipboardToString(buffer, 1));
    EXPECT_EQ(log.Count("Invalid parameters"), 3);
    // An empty text, or no window to own the clipboard: false, nothing reported.
    EXPECT_FALSE(VariousCopyClipboardFromString(""));
    EXPECT_FALSE(VariousPasteClipboardToString(buffer, 8));
    // The count is still 3, so the two calls above failed without being treated as bad arguments.
    EXPECT_EQ(log.Count("Invalid parameters"), 3);
}
