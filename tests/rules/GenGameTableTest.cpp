// The game table, the games list and the texts every game needs.

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngList.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// Checks how the engine finds, names and sorts its games and composes their rule texts. Two
// numberings meet here: a game's fixed position in FullGameList, which also indexes
// GameRulesTexts, and its number in the current games list, which depends on sorting and is looked
// up by the four-letter code. The first fixture makes a new engine for each test and empties the
// log, so message counts start from zero. The second loads the project's texts before the engine
// is made and frees them afterwards, which separates English fall-backs from translated texts.
class GenGameTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        DebugClearLogs(0);
    }
    RulesWorld world;
    GenClass *g = nullptr;
};

// The texts are loaded first, so the engine is made with them present. If loading fails,
// ASSERT_TRUE leaves SetUp with g still null; GoogleTest then skips the test body but still calls
// TearDown.
class GenGameTextsTest : public GenGameTableTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RulesLoadProjectTexts());
        GenGameTableTest::SetUp();
    }
    // The texts live outside the fixture. If they stayed loaded, a later test that expects the
    // English fall-back and its log message would find a translation instead.
    void TearDown() override { RulesFreeTexts(); }
};
} // namespace

TEST_F(GenGameTableTest, LookupsByCodeAndFileName)
{
    // Codes must match in case, so klon gives -1, while the file name lookup below accepts
    // KLONDIKE for Klondike.
    struct Case
    {
        const char *code;
        int num;
    } cases[] = {{"KLON", 54},  {"FRCE", 41}, {"SPID", 86}, {"ACCO", 0},
                 {"YUKO", 115}, {"klon", -1}, {"", -1}};
    for (auto &c : cases)
        EXPECT_EQ(g->GetFullListGameNumFromGameCode(c.code), c.num) << c.code;
    EXPECT_EQ(g->GetFullListGameNumFromGameCode(nullptr), -1);
    EXPECT_EQ(g->GamesGetFullListGameNumFromFilenameCaseInsensitive("KLONDIKE"), 54);
    EXPECT_EQ(g->GamesGetFullListGameNumFromFilenameCaseInsensitive("spiderscrossingtd"), 97);
    EXPECT_EQ(g->GamesGetFullListGameNumFromFilenameCaseInsensitive("Klondike3"), -1);
    DebugClearLogs(0);
    // The last table entry is 115 (YUKO), so 116 is the first number past the end, and -1 lies
    // just before the start. Each bad call logs once, which gives the count of 2.
    EXPECT_STREQ(g->GetFullListGameFilenameFromNum(116), "?");
    EXPECT_STREQ(g->GetFullListGameCodeFromNum(-1), "?");
    EXPECT_EQ(LogCount("Invalid full game num"), 2);
    EXPECT_STREQ(g->GetFullListGameNameFromGameCode("NOPE"), "(Invalid Game)");
}

TEST_F(GenGameTableTest, TableIsConsistent)
{
    std::set<std::string> codes, names;
    for (int i = 0; i < GEN_NUM_GAMES; i++)
    {
        const _FullGameListEntry &e = FullGameList[i];
        SCOPED_TRACE(e.filename);
        EXPECT_TRUE(codes.insert(e.code).second);
        // Names are compared in lower case because the file name lookup ignores case: two names
        // that differ only in case could not be told apart.
        std::string lower = e.filename;
        for (char &ch : lower)
            ch = (char)tolower((unsigned char)ch);
        EXPECT_TRUE(names.insert(lower).second);
        EXPECT_EQ(strlen(e.code), 4u);
        EXPECT_GE(e.numDecks, 1);
        EXPECT_LE(e.numDecks, 3);
        // The autoplay flag has to agree with the three levels: levels 0, 0, 1 need it set, and 0,
        // 0, 0 need it clear.
        const bool anyLevel =
            e.autoplayLevelAllowed[0] || e.autoplayLevelAllowed[1] || e.autoplayLevelAllowed[2];
        EXPECT_EQ((bool)e.autoplay, anyLevel);
        // The rule texts are read with the table's own index, so a game inserted in one array
        // needs a row at the same position in the other.
        EXPECT_NE(GameRulesTexts[i].englishName[0], 0);
        EXPECT_NE(GameRulesTexts[i].sections[0].titleToken[0], 0);
    }
}

TEST_F(GenGameTableTest, CodesNameTheirGames)
{
    struct Entry
    {
        int entry;
        const char *code;
    };
    // The entries the rules name by constant, and those of the families' games by number.
    const Entry named[] = {
        {GEN_CODE_ACCO, "ACCO"}, {GEN_CODE_BLAL, "BLAL"}, {GEN_CODE_CANF, "CANF"}, {GEN_CODE_CHSO, "CHSO"},
        {GEN_CODE_DEHN, "DEHN"}, {GEN_CODE_DOKL, "DOKL"}, {GEN_CODE_EHVN, "EHVN"}, {GEN_CODE_FRTO, "FRTO"},
        {GEN_CODE_FOR8, "FOR8"}, {GEN_CODE_FOTH, "FOTH"}, {GEN_CODE_FOTE, "FOTE"}, {GEN_CODE_GIZA, "GIZA"},
        {GEN_CODE_KLON, "KLON"}, {GEN_CODE_KLO2, "KLO2"}, {GEN_CODE_LAVE, "LAVE"}, {GEN_CODE_LAV2, "LAV2"},
        {GEN_CODE_MEMO, "MEMO"}, {GEN_CODE_MEM2, "MEM2"}, {GEN_CODE_PYRA, "PYRA"}, {GEN_CODE_QOIT, "QOIT"},
        {GEN_CODE_RENO, "RENO"}, {GEN_CODE_SP3S, "SP3S"}, {GEN_CODE_SP2S, "SP2S"}, {GEN_CODE_SP1S, "SP1S"},
        {GEN_CODE_SPT3, "SPT3"}, {GEN_CODE_SPT2, "SPT2"}, {GEN_CODE_SPT1, "SPT1"}, {GEN_CODE_SPIR, "SPIR"},
        {GEN_CODE_TAPO, "TAPO"}, {GEN_CODE_TRPE, "TRPE"}, {GEN_CODE_TUTO, "TUTO"}, {GEN_CODE_WCLF, "WCLF"}};
    const Entry numbered[] = {
        {1, "ACUP"},   {5, "BADO"},   {7, "BARO"},  {8, "BECA"},  {9, "BLHO"},  {11, "BLBR"}, {13, "BRIS"},
        {15, "CALC"},  {17, "CAIS"},  {20, "CICY"}, {26, "CRUL"}, {27, "CUWH"}, {35, "FANN"}, {44, "GIAN"},
        {46, "GOLF"},  {47, "GDMS"},  {50, "INTE"}, {52, "KING"}, {53, "KDN8"}, {56, "LBLU"}, {57, "LNIV"},
        {63, "MIMI"},  {65, "NEYO"},  {69, "PENG"}, {70, "PERS"}, {74, "QOIT"}, {82, "SHAM"}, {85, "SIRT"},
        {101, "STRA"}, {105, "TSAD"}, {107, "TOUR"}};
    for (const Entry &e : named)
        EXPECT_STREQ(GenGetCodeOfCodeEntry(e.entry), e.code) << e.entry;
    for (const Entry &e : numbered)
        EXPECT_STREQ(GenGetCodeOfCodeEntry(e.entry), e.code) << e.entry;
    // Every game of the table has its entry: the entries follow the table but for Fourteen Out,
    // which comes before the Forty Thieves games.
    std::vector<std::string> order;
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        order.push_back(FullGameList[i].code);
    const auto fourteenOut = std::find(order.begin(), order.end(), "FRTO");
    ASSERT_NE(fourteenOut, order.end());
    // FRTO is taken out before the place of FOR8 is searched, because erase invalidates the
    // iterators from that point on. A table order of FOR8, FOTH, FRTO would turn into FRTO, FOR8,
    // FOTH.
    order.erase(fourteenOut);
    order.insert(std::find(order.begin(), order.end(), "FOR8"), "FRTO");
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        EXPECT_EQ(GenGetCodeOfCodeEntry(i), order[i]) << i;
    EXPECT_STREQ(GenGetCodeOfCodeEntry(-1), "?");
    EXPECT_STREQ(GenGetCodeOfCodeEntry(GEN_NUM_GAMES), "?");
}

TEST_F(GenGameTableTest, SortedListWithoutTextsRunsFromAccordionToYukon)
{
    EXPECT_EQ(g->numCurrentGames, GEN_NUM_GAMES);
    EXPECT_STREQ(g->GamesGetGameNameCode(0), "ACCO");
    EXPECT_STREQ(g->GamesGetGameNameCode(115), "YUKO");
    for (int i = 0; i < GEN_NUM_GAMES; i++)
    {
        // gameNumByCode is indexed by code entry and holds numbers in the sorted list; -1 would
        // mean that a game did not get into the list.
        EXPECT_NE(g->gameNumByCode[i], -1) << i;
        EXPECT_EQ(g->GamesGetGameNumFromNameCode(g->GamesGetGameNameCode(i), 0), i);
    }
    // The code order puts Fourteen Out before the Forty Thieves games.
    EXPECT_EQ(g->gameNumByCode[GEN_CODE_FRTO], g->GamesGetGameNumFromNameCode("FRTO", 0));
    EXPECT_EQ(g->gameNumByCode[GEN_CODE_FOTH], g->GamesGetGameNumFromNameCode("FOTH", 0));
    // Display names compare byte by byte.
    EXPECT_LT(g->GamesGetGameNumFromNameCode("BLAL", 0), g->GamesGetGameNumFromNameCode("BLBR", 0));
}

TEST_F(GenGameTableTest, ListOperationsAndTheirRefusals)
{
    g->ResetAll();
    DebugClearLogs(0);
    EXPECT_STREQ(g->GamesGetGameNameCode(0), "?");
    EXPECT_EQ(LogCount("Games list not setup"), 1);
    g->currentGameNum = -1;
    EXPECT_STREQ(g->GetGameFilename(-1), "XXX");

    EngIndexedList list(0);
    g->GamesAddGameCodeToGameCodeList(&list, "KLON");
    // The log is emptied between the two additions, so the check for no messages covers just the
    // duplicate: it is ignored silently and the list keeps one entry.
    DebugClearLogs(0);
    g->GamesAddGameCodeToGameCodeList(&list, "KLON");
    EXPECT_EQ(list.GetNumEntries(), 1);
    EXPECT_EQ(DebugGetNumMessages(), 0);

    // The count bounds the list numbers: with 3 games, 0 to 2 are valid, so 5 is refused and 2
    // accepted. At a valid number an unknown code is still refused.
    g->numCurrentGames = 3;
    EXPECT_FALSE(g->GamesSetupGameFromList(5, "KLON"));
    EXPECT_EQ(LogCount("Invalid game number 5 [3]"), 1);
    EXPECT_TRUE(g->GamesSetupGameFromList(2, "KLON"));
    EXPECT_FALSE(g->GamesSetupGameFromList(2, "NOPE"));

    g->GamesSetupAllGames();
    EXPECT_EQ(g->GamesGetGameNumFromNameCode("FRTO", 0), 40);
}

TEST_F(GenGameTableTest, NamesFallBackToTheEnglishName)
{
    EXPECT_STREQ(g->GetFullListGameName(54), "Klondike");
    EXPECT_STREQ(g->GetFullListGameName(54), "Klondike");
    EXPECT_EQ(LogCount("No translation for <GN_Klondike>"), 2);
    DebugClearLogs(0);
    const int klondike = g->GamesGetGameNumFromNameCode("KLON", 0);
    for (int i = 0; i < 30; i++)
        EXPECT_STREQ(g->GetGameName(klondike), "Klondike");
    EXPECT_LE(LogCount("No translation for"), 25);
    EXPECT_STREQ(g->GetGameName(200), "(Invalid Game Name)");
}

TEST_F(GenGameTableTest, RuleStringRefusals)
{
    // The first argument picks the kind of string: 1 the name, 3 a section's title, 4 its rules; 9
    // is no kind and gives XXX. Then come the table position and the section, and a title request
    // with section -1 is refused with a message.
    EXPECT_STREQ(g->GetFullListGameString(3, 54, -1, 0), "");
    EXPECT_EQ(LogCount("Invalid parameters"), 1);
    EXPECT_STREQ(g->GetFullListGameString(3, 116, 0, 0), "");
    EXPECT_STREQ(g->GetFullListGameString(9, 54, 0, 0), "XXX");
    // Klondike has four sections; the fifth is empty.
    EXPECT_STREQ(g->GetFullListGameString(3, 54, 4, 0), "");
    EXPECT_STREQ(g->GetFullListGameString(4, 54, 4, 0), "");
}

TEST_F(GenGameTextsTest, TitlesAndRulesAreComposed)
{
    EXPECT_STREQ(g->GetFullListGameString(1, 54, -5, 0), "Klondike");
    EXPECT_STREQ(g->GetFullListGameString(3, 54, 0, 0), "4 Foundation Piles (top right)");
    EXPECT_STREQ(g->GetFullListGameString(3, 54, 2, 0), "Stock (top left)");
    EXPECT_STREQ(g->GetFullListGameString(4, 54, 0, 0), "Build up in suit from ace to king.");
    const std::string rules = g->GetFullListGameString(4, 54, 2, 0);
    EXPECT_EQ(rules, std::string(EngLanguagesGetText("Rule_ClickTurn3ToWaste")) + " " +
                         EngLanguagesGetText("Rule_ClickEmptyMoveWasteToStock") + " " +
                         EngLanguagesGetText("Rule_CanBeDoneUnlimtedTimes"));
    // FreeCell's note has no count and no place: the plain title.
    EXPECT_STREQ(g->GetFullListGameString(3, 41, 3, 0), "Note");
    // GetGameString takes the number in the current list, not the table position 54, so the number
    // is looked up by code.
    EXPECT_STREQ(g->GetGameString(2, g->GamesGetGameNumFromNameCode("KLON", 0), 0),
                 EngLanguagesGetText("Obj_MoveAllCardsToFoundations"));
}

TEST_F(GenGameTextsTest, EveryGameHasItsNameAndEveryRuleText)
{
    DebugClearLogs(0);
    for (int i = 0; i < GEN_NUM_GAMES; i++)
    {
        const _GameRulesText &t = GameRulesTexts[i];
        SCOPED_TRACE(FullGameList[i].filename);
        EXPECT_TRUE(EngLanguagesDoesTokenExist((std::string("GN_") + FullGameList[i].filename).c_str()));
        EXPECT_TRUE(EngLanguagesDoesTokenExist(t.objectiveToken)) << t.objectiveToken;
        for (const _GameRulesSection &s : t.sections)
        {
            if (!s.titleToken[0])
                continue;
            EXPECT_TRUE(EngLanguagesDoesTokenExist(s.titleToken)) << s.titleToken;
            EXPECT_TRUE(!s.placeToken[0] || EngLanguagesDoesTokenExist(s.placeToken)) << s.placeToken;
            for (const auto &rule : s.ruleTokens)
                EXPECT_TRUE(!rule[0] || EngLanguagesDoesTokenExist(rule)) << rule;
        }
        // Id 0 marks an unused slot; for other ids the first character must not be 0, which means
        // the title is not empty.
        for (int id : FullGameList[i].glossaryIds)
            EXPECT_TRUE(!id || EngLanguagesGetString("Help_GlossaryTitleList", id)[0]) << id;
    }
    EXPECT_EQ(LogCount("No translation"), 0);
    // With the texts loaded the list is sorted by the texts.
    g->GamesSetupCurrentGames();
    EXPECT_STREQ(g->GamesGetGameNameCode(0), "ACCO");
    EXPECT_STREQ(g->GamesGetGameNameCode(115), "YUKO");
}
