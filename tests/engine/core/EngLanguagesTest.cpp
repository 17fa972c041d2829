#include "engine/core/EngLanguages.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kHeader = "Language=English\r\nFlagCountryCode=GB\r\n";

std::string Utf16(const std::u16string &text, bool big_endian)
{
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text)
    {
        char hi = static_cast<char>(unit >> 8);
        char lo = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

std::vector<std::string> SubTexts(const char *token)
{
    std::vector<std::string> subs;
    int count = 0;
    if (EngLanguagesGetTokenNumAndNumSubTextsForToken(token, &count) < 0)
        return subs;
    for (int i = 0; i < count; i++)
        subs.push_back(EngLanguagesGetString(token, i));
    return subs;
}

class LanguagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_texts = m_dir + "/Texts";
        m_extra = m_dir + "/Extra";
        mkdir(m_texts.c_str(), 0700);
        mkdir(m_extra.c_str(), 0700);
        DebugSetLogFilename((m_dir + "/LogFile.txt").c_str(), true);
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        EngLanguagesFreeAll();
        DebugClearLogs(0);
        DebugSetLogFilename(nullptr, false);
    }
    void Write(const std::string &folder, const std::string &name, const std::string &bytes)
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    // English alone, from the main folder only.
    void LoadEnglish(const std::string &body)
    {
        Write(m_texts, "English.txt", kUtf8Mark + kHeader + body);
        ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), nullptr, true));
        ASSERT_TRUE(EngLanguagesInitFinished());
    }
    TempFolder m_folder{"languages"};
    std::string m_dir = m_folder.Path();
    std::string m_texts;
    std::string m_extra;
};
} // namespace

// --- File format ---

TEST_F(LanguagesTest, ValuesSplitIntoSubTexts)
{
    LoadEnglish("X1=A#B\n"
                "X2=A##B\n"
                "X3=A##B#C\n"
                "X4=\n"
                "X5=A#\n"
                "X6=A##B##C\n"
                "X7=Line1\\nLine2\n"
                "X8=#A\n"
                "X9=a\\n##b#\\nc\r\n");
    struct Case
    {
        const char *token;
        std::vector<std::string> subs;
    };
    const Case cases[] = {
        {"X1", {"A", "B"}},       {"X2", {"A#B"}},    {"X3", {"A#B", "C"}},     {"X4", {""}},
        {"X5", {"A", ""}},        {"X6", {"A#B##C"}}, {"X7", {"Line1\nLine2"}}, {"X8", {"", "A"}},
        {"X9", {"a\n#b", "\nc"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(SubTexts(c.token), c.subs);
    }
}

TEST_F(LanguagesTest, LinesThatHoldNoTokenAreIgnored)
{
    const std::string token63(63, 't');
    const std::string token64(64, 'u');
    LoadEnglish("=A\n" + token63 + "=ok\n" + token64 + "=too long\n;C=comment\n[S=section]\n\nNoEquals\n" +
                " Spaced =kept as is\n" + "Long=" + std::string(4090, 'v') + "\n" +
                "Longer=" + std::string(4089, 'w') + "\n");
    struct Case
    {
        std::string token;
        bool exists;
    };
    const Case cases[] = {
        {token63, true},     {token64, false},   {";C", false},     {"C", false},   {"[S", false},
        {"NoEquals", false}, {" Spaced ", true}, {"Spaced", false}, {"Long", true}, {"Longer", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(EngLanguagesDoesTokenExist(c.token.c_str()) != 0, c.exists);
    }
    EXPECT_STREQ(EngLanguagesGetText(" Spaced "), "kept as is");
}

TEST_F(LanguagesTest, EveryByteOrderMarkReadsTheSameTexts)
{
    const std::u16string body = u"Language=English\r\nFlagCountryCode=GB\r\nT=caf\u00e9#x\r\n";
    struct Case
    {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"utf-8", kUtf8Mark + kHeader + "T=caf\xC3\xA9#x\r\n"},
        {"utf-16 little-endian", Utf16(body, false)},
        {"utf-16 big-endian", Utf16(body, true)},
        {"no mark, latin-1", kHeader + "T=caf\xE9#x\r\n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(m_texts, "English.txt", c.bytes);
        ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), nullptr, true));
        ASSERT_TRUE(EngLanguagesInitFinished());
        EXPECT_EQ(SubTexts("T"), (std::vector<std::string>{"caf\xE9", "x"}));
        EXPECT_STREQ(EngLanguagesGetLanguageNativeName(0), "English");
        EXPECT_STREQ(EngLanguagesGetLanguageFlagCountryCode(0), "GB");
        EngLanguagesFreeAll();
    }
}

TEST_F(LanguagesTest, OtherLanguagesAreUtf8WithoutMark)
{
    Write(m_texts, "English.txt", kHeader + "E=caf\xC3\xA9\n");
    Write(m_texts, "French.txt",
          "Language=Fran\xC3\xA7"
          "ais \t\r\nFlagCountryCode=FRA\nE=caf\xC3\xA9\n");
    ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), "French", false));
    ASSERT_TRUE(EngLanguagesInitFinished());
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageNameInEnglish(), "French");
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageFlagCountryCode(), "FR");
    EXPECT_STREQ(EngLanguagesGetLanguageNativeName(1), "Fran\xE7"
                                                       "ais");
    EXPECT_STREQ(EngLanguagesGetText("E"), "caf\xE9");
    ASSERT_TRUE(EngLanguagesSetCurrentLanguage("english"));
    EXPECT_STREQ(EngLanguagesGetText("E"), "caf\xC3\xA9") << "English lines are taken as they are";
}

TEST_F(LanguagesTest, TokensAreCaseSensitiveAndLanguageNamesAreNot)
{
    LoadEnglish("Main_ExitMsg=Quit?\n");
    EXPECT_STREQ(EngLanguagesGetText("Main_ExitMsg"), "Quit?");
    EXPECT_FALSE(EngLanguagesDoesTokenExist("main_exitmsg"));
    EXPECT_TRUE(EngLanguagesSetCurrentLanguage("ENGLISH"));
    EXPECT_FALSE(EngLanguagesSetCurrentLanguage("Klingon"));
    EXPECT_EQ(EngLanguagesGetCurrentLanguageNumber(), 0);
}

// --- Lookups ---

TEST_F(LanguagesTest, MissingTokenInEnglishGivesAnEmptyText)
{
    LoadEnglish("Present=yes\n");
    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetText("Absent"), "");
    EXPECT_TRUE(LogHas("Token not found [Absent]."));
    EXPECT_TRUE(LogHas("Token <Absent:0> not found"));
    EXPECT_FALSE(LogHas("not translated"));

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetString("Present", 1), "");
    EXPECT_TRUE(LogHas("Invalid sub text num 1 for token <Present>"));
    EXPECT_STREQ(EngLanguagesGetText(nullptr), "");
    EXPECT_TRUE(LogHas("Token <(none):0> not found"));

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetStringOrDefault("Absent", "fallback"), "fallback");
    EXPECT_STREQ(EngLanguagesGetStringOrDefault("Present", "fallback"), "yes");
    EXPECT_EQ(DebugGetNumMessages(), 0) << LogAll();
}

TEST_F(LanguagesTest, TokenMissingFromATranslationComesFromEnglishOnce)
{
    Write(m_texts, "English.txt", kHeader + "Both=Both EN\nOnlyEnglish=From English#second\n");
    Write(m_texts, "French.txt", "Language=Francais\nFlagCountryCode=FR\nBoth=Both FR\nOnlyFrench=x\n");
    ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), "french", false));
    DebugClearLogs(0);
    ASSERT_TRUE(EngLanguagesInitFinished());
    // The translation report at start-up lists what French lacks and has extra.
    EXPECT_TRUE(LogHas("Checking translation..."));
    EXPECT_TRUE(LogHas("OnlyEnglish=From English#second"));
    EXPECT_TRUE(LogHas("Texts that don't exist:"));
    EXPECT_TRUE(LogHas("OnlyFrench"));
    EXPECT_TRUE(LogHas("Check complete."));
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageNameInEnglish(), "French");

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetText("Both"), "Both FR");
    EXPECT_STREQ(EngLanguagesGetString("OnlyEnglish", 1), "second");
    EXPECT_TRUE(LogHas("Token <OnlyEnglish:1> not translated"));
    EXPECT_TRUE(LogHas("Loading english texts"));

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetText("OnlyEnglish"), "From English");
    EXPECT_EQ(DebugGetNumMessages(), 0) << LogAll();

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetText("Nowhere"), "");
    EXPECT_TRUE(LogHas("Token <Nowhere:0> not translated"));
    EXPECT_TRUE(LogHas("Token not found [Nowhere]."));
    EXPECT_FALSE(LogHas("Loading english texts")) << "the English texts are loaded once";
}

TEST_F(LanguagesTest, LookupsByNumber)
{
    LoadEnglish("A=a0#a1\nB=b0\n");
    int count = 0;
    int index = EngLanguagesGetTokenNumAndNumSubTextsForToken("A", &count);
    ASSERT_GE(index, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(EngLanguagesGetTokenNum("A", false), index);
    EXPECT_STREQ(EngLanguagesGetTokenName(index), "A");
    EXPECT_STREQ(EngLanguagesGetTokenFirstSubText(index), "a0");
    EXPECT_STREQ(EngLanguagesGetString(index, 1), "a1");
    EXPECT_STREQ(EngLanguagesGetStringForTokenNum(index), "a0");

    DebugClearLogs(0);
    EXPECT_STREQ(EngLanguagesGetString(9999, 0), "");
    EXPECT_TRUE(LogHas("Token <9999> does not exist"));
    EXPECT_STREQ(EngLanguagesGetString(index, 2), "");
    EXPECT_TRUE(LogHas("Sub text num <2> does not exist in token <A>"));
    EXPECT_STREQ(EngLanguagesGetTokenName(-1), "");
    EXPECT_EQ(EngLanguagesGetTokenNumAndNumSubTextsForToken("Z", &count), -1);
    EXPECT_TRUE(LogHas("Could not find token [Z]"));
}

// --- Texts with arguments ---

TEST_F(LanguagesTest, ArgumentsReplaceTheFirstMarkers)
{
    LoadEnglish("Of=%2 of %1\nTwice=%1 and %1\nThree=%3-%2-%1\nEmpty=\nMarkerInArg=[%1|%2]\n");
    struct Case
    {
        const char *token;
        const char *a1;
        const char *a2;
        const char *a3;
        bool ok;
        const char *expected;
    };
    const Case cases[] = {
        {"Of", "3", "7", nullptr, true, "7 of 3"},           {"Of", "3", nullptr, nullptr, true, "%2 of 3"},
        {"Twice", "x", nullptr, nullptr, true, "x and %1"},  {"Three", "1", "2", "3", true, "3-2-1"},
        {"MarkerInArg", "%2", "b", nullptr, true, "[%2|b]"}, {"Empty", "x", nullptr, nullptr, false, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.token);
        char out[64] = "";
        EXPECT_EQ(EngLanguagesSetStringFromTokenWith3Args(c.token, c.a1, c.a2, c.a3, out, sizeof(out)) != 0,
                  c.ok);
        if (c.ok)
        {
            EXPECT_STREQ(out, c.expected);
        }
        char *alloc = EngLanguagesAllocAndSetStringFromTokenWith3Args(c.token, c.a1, c.a2, c.a3);
        EXPECT_EQ(alloc != nullptr, c.ok);
        if (alloc)
        {
            EXPECT_STREQ(alloc, c.expected);
            EngFree(alloc, true, "EngLanguagesAllocAndSetStringFromTokenWith3Args");
        }
    }

    char out[16];
    ASSERT_TRUE(EngLanguagesSetStringFromTokenWith2Args("Of", "3", "7", out, sizeof(out)));
    EXPECT_STREQ(out, "7 of 3");
    ASSERT_TRUE(EngLanguagesSetStringFromTokenWith1Arg("Twice", "y", out, sizeof(out)));
    EXPECT_STREQ(out, "y and %1");
}

TEST_F(LanguagesTest, ArgumentsThatDoNotFitAreRefused)
{
    LoadEnglish("Of=%2 of %1\n");
    char out[16];
    DebugClearLogs(0);
    // The 8 characters of the text must stay below the size less both arguments.
    EXPECT_FALSE(EngLanguagesSetStringFromTokenWith2Args("Of", "ab", "cde", out, 13));
    EXPECT_TRUE(LogHas("Lengths not ok (8 > 13 - 2 - 3)")) << LogAll();
    EXPECT_TRUE(EngLanguagesSetStringFromTokenWith2Args("Of", "ab", "cde", out, 14));
    EXPECT_STREQ(out, "cde of ab");

    DebugClearLogs(0);
    EXPECT_FALSE(EngLanguagesSetStringFromTokenWith3Args("Of", "ab", "cd", "e", out, 12));
    EXPECT_EQ(DebugGetNumMessages(), 0) << "the three-argument form is silent";

    EXPECT_FALSE(EngLanguagesSetStringFromTokenWith2Args("Of", nullptr, "x", out, 12));
    EXPECT_FALSE(EngLanguagesSetStringFromTokenWith2Args("Of", "x", "y", nullptr, 12));
    EXPECT_EQ(EngLanguagesAllocAndSetStringFromTokenWith1Arg(nullptr, "x"), nullptr);
    EXPECT_TRUE(LogHas("Bad parameters."));
}

// --- Folders and set-up ---

TEST_F(LanguagesTest, ExtraFoldersAddTextsAfterTheMainFolder)
{
    Write(m_texts, "English.txt", kHeader + "Main=main\nShared=from main\n");
    Write(m_extra, "English.txt", "Extra=extra\nShared=from extra\n");
    ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), nullptr, true));
    ASSERT_TRUE(EngLanguagesInitAddExtraTextsPath(m_extra.c_str()));
    EXPECT_FALSE(EngLanguagesInitAddExtraTextsPath(m_extra.c_str()));
    EXPECT_TRUE(LogHas("Path already present <" + m_extra + ">"));
    std::string same_with_backslashes = m_extra;
    std::replace(same_with_backslashes.begin(), same_with_backslashes.end(), '/', '\\');
    EXPECT_FALSE(EngLanguagesInitAddExtraTextsPath(same_with_backslashes.c_str()));
    EXPECT_FALSE(EngLanguagesInitAddExtraTextsPath((m_dir + "/none").c_str()));
    EXPECT_TRUE(LogHas("Languages directory does not exists <" + m_dir + "/none>"));
    ASSERT_TRUE(EngLanguagesInitFinished());
    EXPECT_STREQ(EngLanguagesGetText("Main"), "main");
    EXPECT_STREQ(EngLanguagesGetText("Extra"), "extra");
    EXPECT_STREQ(EngLanguagesGetText("Shared"), "from main") << "the first entry wins";

    DebugClearLogs(0);
    EXPECT_FALSE(EngLanguagesInitAddExtraTextsPath(m_dir.c_str()));
    EXPECT_TRUE(LogHas("Not setup."));
}

TEST_F(LanguagesTest, CommonAndCardsFoldersAreFoundInTheDataFolder)
{
    for (const char *folder :
         {"/Data", "/Data/Texts", "/Data/Common", "/Data/Common/CommonTexts", "/Data/Common/CardsTexts"})
        mkdir((m_dir + folder).c_str(), 0700);
    Write(m_dir + "/Data/Texts", "English.txt", kUtf8Mark + kHeader + "Main=m\n");
    Write(m_dir + "/Data/Common/CommonTexts", "English.txt", kUtf8Mark + "Common=c\n");
    Write(m_dir + "/Data/Common/CardsTexts", "English.txt", kUtf8Mark + "Cards=k\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    EXPECT_TRUE(EngLanguagesInit("Data\\Texts", "English", true));
    EXPECT_TRUE(EngLanguagesInitAddCommonTextsPath());
    EXPECT_TRUE(EngLanguagesInitAddCardsTextsPath());
    EXPECT_TRUE(EngLanguagesInitFinished());
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_STREQ(EngLanguagesGetText("Main"), "m");
    EXPECT_STREQ(EngLanguagesGetText("Common"), "c");
    EXPECT_STREQ(EngLanguagesGetText("Cards"), "k");
}

TEST_F(LanguagesTest, MissingFileInAnExtraFolderFailsTheLoad)
{
    Write(m_texts, "English.txt", kHeader + "Main=main\n");
    ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), nullptr, true));
    ASSERT_TRUE(EngLanguagesInitAddExtraTextsPath(m_extra.c_str()));
    EXPECT_FALSE(EngLanguagesInitFinished());
    EXPECT_TRUE(LogHas("Could not open file <" + m_extra + "\\English.txt>"));
    EXPECT_STREQ(EngLanguagesGetText("Main"), "main") << "what was read stays";
}

TEST_F(LanguagesTest, SetUpFailures)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files;
        const char *folder;
        char english_only;
        const char *message;
    };
    const Case cases[] = {
        {"missing folder", {}, "/none", true, "Languages directory does not exists <"},
        {"no language file",
         {{"readme.md", "x"}, {".txt", "x"}},
         "",
         false,
         "No language files found in directory <"},
        {"english only skips other languages",
         {{"French.txt", kHeader}},
         "",
         true,
         "No language files found in directory <"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugClearLogs(0);
        for (const auto &f : c.files)
            Write(m_texts, f.first, f.second);
        std::string folder = *c.folder ? m_dir + c.folder : m_texts;
        EXPECT_FALSE(EngLanguagesInit(folder.c_str(), nullptr, c.english_only));
        EXPECT_TRUE(LogHas(c.message)) << LogAll();
        EXPECT_FALSE(EngLanguagesHaveLanguages());
        for (const auto &f : c.files)
            std::remove((m_texts + "/" + f.first).c_str());
    }
}

TEST_F(LanguagesTest, HeaderGivesNamesAndAMissingKeyIsReported)
{
    Write(m_texts, "English.txt", kHeader + "A=a\n");
    Write(m_texts, "German.txt", "Language=Deutsch\nA=a\n");
    ASSERT_TRUE(EngLanguagesInit(m_texts.c_str(), "Spanish", false));
    EXPECT_TRUE(LogHas("Could not find default language <Spanish> - using language 0 <English>"));
    EXPECT_TRUE(LogHas("No FlagCountryCode entry."));
    ASSERT_EQ(EngLanguagesGetNumLanguages(), 2);
    EXPECT_STREQ(EngLanguagesGetLanguageName(0), "English");
    EXPECT_STREQ(EngLanguagesGetLanguageName(1), "German");
    EXPECT_STREQ(EngLanguagesGetLanguageNativeName(1), "");
    EXPECT_STREQ(EngLanguagesGetLanguageFlagCountryCode(1), "");
    EXPECT_STREQ(EngLanguagesGetLanguageName(2), "");
    EXPECT_TRUE(EngLangCheckIfCurrentLangEnglish());
}

TEST_F(LanguagesTest, ProjectTextsLoad)
{
    const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
    ASSERT_TRUE(EngLanguagesInit((root + "Texts").c_str(), nullptr, true));
    ASSERT_TRUE(EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()));
    ASSERT_TRUE(EngLanguagesInitAddExtraTextsPath((root + "CardsTexts").c_str()));
    ASSERT_TRUE(EngLanguagesInitFinished());
    EXPECT_TRUE(EngLangCheckIfCurrentLangEnglish());
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageFlagCountryCode(), "GB");
    for (const char *token : {"Main_ExitMsg", "Decks_PleaseWait", "Game_SelectDrawCard"})
    {
        SCOPED_TRACE(token);
        EXPECT_STRNE(EngLanguagesGetText(token), "");
    }
    // Every token stands once in the three files together (the header keys excepted).
    DebugClearLogs(0);
    EngLangCheckTranslation();
    int heading = -1;
    for (int i = 0; i < DebugGetNumMessages(); i++)
        if (strstr(DebugGetMessage(i), "Duplicate texts in English file:"))
            heading = i;
    ASSERT_GE(heading, 0) << LogAll();
    ASSERT_LT(heading + 1, DebugGetNumMessages());
    EXPECT_TRUE(strstr(DebugGetMessage(heading + 1), "Check complete.")) << LogAll();
}

// --- Conversions ---

TEST_F(LanguagesTest, Utf8ToIsoLatin1)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xC2\xA1\xC3\xBF", "\xA1\xFF"},
        {"a\xC2\xA0z", "az"},   // no-break space: no byte
        {"a\xC2\xADz", "az"},   // soft hyphen: no byte
        {"a\xC2\x85z", "az"},   // C1 control
        {"1\xE2\x82\xAC", "1"}, // the euro sign has no byte
        {"\xC3"
         "A",
         "A"},              // a lead byte alone is dropped, the next byte read on its own
        {"\xE9t\xE9", "t"}, // latin-1 bytes are not UTF-8
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.out);
        char converted = false;
        const char *out = ConvertUtf8ToExtendedAscii(c.in.c_str(), &converted);
        EXPECT_TRUE(converted);
        EXPECT_EQ(std::string(out), c.out);
        if (converted)
            EngFree(const_cast<char *>(out), true, "ConvertUtf8ToExtendedAscii");
    }
    char converted = true;
    const char *plain = "plain ascii";
    EXPECT_EQ(ConvertUtf8ToExtendedAscii(plain, &converted), plain);
    EXPECT_FALSE(converted);

    int length = 0;
    EXPECT_EQ(EngLangGetExtendedAsciiIndexForUtf8Char("\xC3\xA9", &length), 0xE9 - 128);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(EngLangGetExtendedAsciiIndexForUtf8Char("\xC2\xA0", &length), -1);
    EXPECT_EQ(length, 1);
}

TEST_F(LanguagesTest, NewLinesBecomeBackslashN)
{
    char *out = EngLangChangeNewLinesToSlashNsInString("a\r\nb \"q\"", true);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "a\\nb 'q'");
    EngFree(out, true, "EngLangChangeNewLinesToSlashNsInString");
    out = EngLangChangeNewLinesToSlashNsInString("\"\n\"", false);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "\"\\n\"");
    EngFree(out, true, "EngLangChangeNewLinesToSlashNsInString");
    EXPECT_EQ(EngLangChangeNewLinesToSlashNsInString(nullptr, false), nullptr);
}
