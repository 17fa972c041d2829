// The deck list, settings files of standard and player decks, element paths, and creating and
// deleting player decks, on the generated Data folder and a scratch home.

#include "cards/DeckOptions.h"
#include "cards/CardsDecks.h"

#include "DecksTestSupport.h"
#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Puts a scratch home and a folder for generated pictures around one CardsDecks. home comes before
// decks so that it is in place when decks is built, and the log is emptied because tests search it
// with LogHas. SetUp leaves the paths unset: two tests need that state, and the others call
// SetPaths first.
class DecksTest : public ::testing::Test
{
protected:
    DecksScratchHome home;
    CardsDecks decks;
    std::string gen;

    void SetUp() override
    {
        DebugClearLogs(0);
        gen = home.Dir() + "/DeckGen";
        fs::create_directories(gen);
        decks.GenerateInit();
    }
    void TearDown() override { DebugClearLogs(0); }
    bool SetPaths()
    {
        // The third argument is the custom decks path, which has to stay null: a path there is
        // refused as not implemented.
        return decks.DecksSetPaths("Data\\DeckSettings", "Data\\Elements", nullptr, gen.c_str());
    }
    // A player deck folder made by hand in the common decks folder.
    void MakeUserFolder(const std::string &name) { fs::create_directories(home.CommonDecks() + "/" + name); }
};

} // namespace

TEST_F(DecksTest, PathsListTheStandardDecksThenTheElementTypes)
{
    ASSERT_TRUE(SetPaths()) << DebugGetMessage(0);
    ASSERT_EQ(decks.DecksGetNumStandardDecks(), 4);
    EXPECT_EQ(decks.DecksGetNumDecks(), 4);
    const char *names[] = {"Classic", "Emblem", "Folk", "Large Index"};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(decks.DecksGetDeckNameDesktop(i), names[i]);
        EXPECT_EQ(decks.DecksGetDeckLocation(i), DECKS_LOCATION_STANDARD);
    }
    // Four decks have indexes 0 to 3; one past either end gives a placeholder name instead of
    // reading outside the list.
    EXPECT_STREQ(decks.DecksGetDeckNameDesktop(4), "???");
    EXPECT_STREQ(decks.DecksGetDeckNameDesktop(-1), "???");
    struct Case
    {
        int type;
        const char *first;
        int count;
    };
    // Print pictures are not choices; the aces and courts lists keep their fixed first entries.
    const Case cases[] = {{CARDS_ELEMENT_TYPE_SHAPES, "Normal", 3},  {CARDS_ELEMENT_TYPE_BASES, "Plain", 3},
                          {CARDS_ELEMENT_TYPE_SUITS, "Type 1", 2},   {CARDS_ELEMENT_TYPE_RANKS, "Type 1", 2},
                          {CARDS_ELEMENT_TYPE_ACES, "Use Suits", 6}, {CARDS_ELEMENT_TYPE_COURTS, "None", 3}};
    for (const Case &c : cases)
    {
        const _CardsElementTypeList *list = decks.DecksGetElementTypeList(c.type);
        EXPECT_EQ(list->count, c.count) << c.type;
        EXPECT_STREQ(list->entries[0].name, c.first) << c.type;
    }
    EXPECT_EQ(std::string(decks.DecksGetDeckGenPath()), gen + "/2Cols");
    EXPECT_TRUE(fs::is_directory(gen + "/2Cols") && fs::is_directory(gen + "/4Cols"));
}

TEST_F(DecksTest, EveryOperationNeedsThePathsSet)
{
    EXPECT_FALSE(decks.DecksLoadDeckSettings(0));
    EXPECT_TRUE(LogHas("Decks paths not setup"));
    EXPECT_FALSE(decks.DecksGetDecksDesktop());
    EXPECT_STREQ(decks.DecksGetDeckGenPath(), "");
    // 0 means that the call could not run at all. The other results are 1 for a deck made, -1 for
    // a name already taken and -2 for a name refused.
    EXPECT_EQ(decks.DecksCreateUserDeck("Mine"), 0);
    EXPECT_FALSE(decks.DecksSetPaths("Data\\DeckSettings", "Data\\Elements", "Custom", gen.c_str()));
    EXPECT_TRUE(LogHas("Custom decks path not implemented yet"));
}

TEST_F(DecksTest, FourColourFlagSwitchesTheGeneratedPathsEnding)
{
    ASSERT_TRUE(SetPaths());
    EXPECT_TRUE(decks.DecksSetUseFourColours(1));
    EXPECT_EQ(std::string(decks.DecksGetDeckGenPath()), gen + "/4Cols");
    // The result tells whether the flag changed, so setting 1 again gives false and leaves the
    // path as it was.
    EXPECT_FALSE(decks.DecksSetUseFourColours(1));
    EXPECT_EQ(std::string(decks.DecksGetDeckGenPath()), gen + "/4Cols");
    EXPECT_TRUE(decks.DecksSetUseFourColours(0));
    EXPECT_EQ(std::string(decks.DecksGetDeckGenPath()), gen + "/2Cols");
}

TEST_F(DecksTest, StandardDeckSettingsReadAndWriteBackToTheSameBytes)
{
    ASSERT_TRUE(SetPaths());
    for (int deck = 0; deck < decks.DecksGetNumStandardDecks(); deck++)
    {
        ASSERT_TRUE(decks.DecksLoadDeckSettings(deck)) << deck;
        const std::string file =
            std::string("Data/DeckSettings/") + decks.DecksGetDeckNameDesktop(deck) + ".dat";
        // Loading fills the two settings blocks, and formatting them must give back the file byte
        // for byte, line ends included, so a changed field order or number format in the writer
        // shows up here. The path is relative: the tests have to run from the folder that holds
        // Data.
        EXPECT_EQ(DeckSettingsFormat(decks.DecksGetMcgSettings(), decks.DecksGetDgSettings(),
                                     decks.DecksGetElementTypeList(0)),
                  DecksReadFile(file))
            << file;
    }
    EXPECT_FALSE(decks.DecksSaveDeckSettings(0));
    EXPECT_TRUE(LogHas("Cannot change standard deck (0)"));
}

TEST_F(DecksTest, ElementPathsOfAStandardDeckNameTheChosenPictures)
{
    ASSERT_TRUE(SetPaths());
    ASSERT_TRUE(decks.DecksLoadDeckSettings(0)); // Classic
    // The paths name the choices in the settings just loaded, so the load has to come first.
    ASSERT_TRUE(decks.DecksSetupElementPathsForDeck(0, 0));
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_SHAPE),
                 "Data\\Elements/Element Shapes\\Normal Shape");
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_SUITS), "Data\\Elements/Element Suits\\Type 1 Suits");
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_KINGS),
                 "Data\\Elements/Element Courts\\Classic Kings");
    // With 2 the same deck gets print pictures in place of its own shape and base, without another
    // load.
    ASSERT_TRUE(decks.DecksSetupElementPathsForDeck(0, 2));
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_SHAPE), "Data\\Elements/Element Shapes\\Print Shape");
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_BASE), "Data\\Elements/Element Bases\\Print2 Base");
}

TEST_F(DecksTest, AcesChoiceSetsTheAcePicturesAndCentrePip)
{
    ASSERT_TRUE(SetPaths());
    // With aces_type 0 the chosen entry decides: Velmarche brings 4 pictures, pip value 2 and a
    // hearts shift of -0.09. Types 1 and 2 set the number of pictures themselves: Polish has 4
    // under type 0 but 1 under type 1.
    struct Case
    {
        int aces_type;
        const char *choice;
        int pics, centre_pip;
        float hearts_shift;
    };
    const Case cases[] = {{0, "Use Suits", 0, 1, 0},    {0, "Velmarche", 4, 2, -0.09f},
                          {0, "Indonesian 1", 1, 0, 0}, {0, "Polish", 4, 0, 0},
                          {1, "Polish", 1, 7, 0},       {2, "Use Suits", 4, 7, 0}};
    for (const Case &c : cases)
    {
        _CardsDgSettings *dg = decks.DecksGetDgSettings();
        dg->aces_type = c.aces_type;
        // A marker that no row of type 0 expects. Type 0 replaces it with the entry's own value;
        // types 1 and 2 carry it through to add_aces_center_pip.
        dg->aces_have_center_pip = 7;
        dg->aces_choice =
            DeckSettingsFindTypeEntry(decks.DecksGetElementTypeList(CARDS_ELEMENT_TYPE_ACES), c.choice);
        // The settings stay in place from row to row, so the Indonesian row also checks that the
        // shift of -0.09 from the row before goes back to 0.
        decks.DecksApplyAcesSettings();
        EXPECT_EQ(decks.DecksGetMcgSettings()->num_aces_pics, c.pics) << c.choice;
        EXPECT_EQ(decks.DecksGetMcgSettings()->add_aces_center_pip, c.centre_pip) << c.choice;
        EXPECT_FLOAT_EQ(decks.DecksGetMcgSettings()->aces_pip_shift[0], c.hearts_shift) << c.choice;
    }
}

TEST_F(DecksTest, NewPlayerDeckIsMadeFromTheTemplatesSavedAndDeletedAgain)
{
    ASSERT_TRUE(SetPaths());
    ASSERT_EQ(decks.DecksCreateUserDeck("My Deck"), 1);
    const std::string folder = home.CommonDecks() + "/My Deck";
    for (const char *f : {"Settings.dat", "Base.jpg", "Suits.jpg", "Ranks.jpg", "Aces.jpg", "Kings.jpg",
                          "Queens.jpg", "Jacks.jpg"})
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + f)) << f;
    EXPECT_EQ(decks.DecksCreateUserDeck("My Deck"), -1);

    // Reads the folders again. Player decks come after the four standard ones, so the new deck
    // gets index 4.
    ASSERT_TRUE(decks.DecksGetDecksDesktop());
    ASSERT_EQ(decks.DecksGetNumDecks(), 5);
    EXPECT_STREQ(decks.DecksGetDeckNameDesktop(4), "My Deck");
    EXPECT_EQ(decks.DecksGetDeckLocation(4), DECKS_LOCATION_COMMON);

    ASSERT_TRUE(decks.DecksLoadDeckSettings(4));
    decks.DecksGetMcgSettings()->ranks_on = 2;
    ASSERT_TRUE(decks.DecksSaveDeckSettings(4));
    const std::string saved = DecksReadFile(folder + "/Settings.dat");
    EXPECT_NE(saved.find("MCG_RANKS_ON: 2\r\n"), std::string::npos);
    EXPECT_EQ(saved, DeckSettingsFormat(decks.DecksGetMcgSettings(), decks.DecksGetDgSettings(),
                                        decks.DecksGetElementTypeList(0)));
    ASSERT_TRUE(decks.DecksLoadDeckSettings(4));
    EXPECT_EQ(decks.DecksGetMcgSettings()->ranks_on, 2);

    // Its generated pictures go with it.
    ASSERT_TRUE(decks.DecksUpdateGeneratedPathForDeck(4));
    DecksWriteFile(gen + "/2Cols/My Deck/ah.tga", "x");
    _DeckOptionsOld options;
    DecksSetDefaultOptions(&options, 1);
    options.cur_deck_desktop = 4;
    EXPECT_TRUE(DeckGenDeleteCurrentDeck(&decks, &options));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(gen + "/2Cols/My Deck"));
    EXPECT_EQ(decks.DecksGetNumDecks(), 4);
    // Index 4 went with the deck, so the current deck moves back to 3, the last one left.
    EXPECT_EQ(options.cur_deck_desktop, 3);
}

TEST_F(DecksTest, HostileDeckNamesAreRefusedAndNothingIsMade)
{
    ASSERT_TRUE(SetPaths());
    // These names are empty or null, climb out of the decks folder, name a subfolder, start with a
    // dot or a space, or hold characters that some file systems refuse. The digits ending in X
    // make 32 characters, one more than the 31 accepted at the end of the test.
    const char *names[] = {"",
                           "..",
                           "../Outside",
                           "a/b",
                           "a\\b",
                           ".hidden",
                           "a..b",
                           " lead",
                           "tab\tin",
                           "colon:",
                           "star*",
                           "x\ny",
                           "0123456789012345678901234567890X",
                           nullptr};
    for (const char *name : names)
    {
        EXPECT_EQ(decks.DecksCreateUserDeck(name), -2) << (name ? name : "(null)");
        EXPECT_FALSE(CardsDecks::DecksIsPermittedDeckName(name));
    }
    EXPECT_FALSE(fs::exists(home.CommonDecks() + "/../Outside"));
    // is_empty reports an error for a folder that does not exist, so exists is asked first.
    EXPECT_TRUE(!fs::exists(home.CommonDecks()) || fs::is_empty(home.CommonDecks()));
    // Ordinary names pass.
    for (const char *name : {"Mine", "Jo's deck (2)", "A-b_c.d", "0123456789012345678901234567890"})
        EXPECT_TRUE(CardsDecks::DecksIsPermittedDeckName(name)) << name;
}

TEST_F(DecksTest, DeletingNeverReachesOutsideTheDecksFolder)
{
    ASSERT_TRUE(SetPaths());
    // A deck folder that is a link to a folder elsewhere: its files must survive.
    const std::string outside = home.Dir() + "/precious";
    fs::create_directories(outside);
    DecksWriteFile(outside + "/letter.txt", "keep me");
    fs::create_directories(home.CommonDecks());
    // The link is listed as a deck like a real folder, at index 4, so the delete call does reach
    // it and has to refuse; following it would remove letter.txt.
    fs::create_directory_symlink(outside, home.CommonDecks() + "/Linked");
    ASSERT_TRUE(decks.DecksGetDecksDesktop());
    ASSERT_EQ(decks.DecksGetNumDecks(), 5);
    _DeckOptionsOld options;
    DecksSetDefaultOptions(&options, 1);
    options.cur_deck_desktop = 4;
    EXPECT_FALSE(DeckGenDeleteCurrentDeck(&decks, &options));
    EXPECT_TRUE(fs::exists(outside + "/letter.txt"));
    // A standard deck is never deleted.
    options.cur_deck_desktop = 0;
    EXPECT_FALSE(DeckGenDeleteCurrentDeck(&decks, &options));
    EXPECT_TRUE(fs::exists("Data/DeckSettings/Classic.dat"));
}

TEST_F(DecksTest, TheListStopsAtFiftyDecksAndSkipsLongFolderNames)
{
    ASSERT_TRUE(SetPaths());
    // 31 letters are still listed while the folder with 32 is passed over, which gives 4 + 1 = 5
    // decks.
    MakeUserFolder(std::string(31, 'a'));
    MakeUserFolder(std::string(32, 'b'));
    ASSERT_TRUE(decks.DecksGetDecksDesktop());
    EXPECT_EQ(decks.DecksGetNumDecks(), 5);
    EXPECT_EQ(std::string(decks.DecksGetDeckNameDesktop(4)), std::string(31, 'a'));
    for (int i = 0; i < 50; i++)
        MakeUserFolder("Deck " + std::to_string(100 + i));
    ASSERT_TRUE(decks.DecksGetDecksDesktop());
    EXPECT_EQ(decks.DecksGetNumDecks(), DECKS_MAX_DECKS);
    // Of 4 + 1 + 50 = 55 decks, 50 are kept. Deck 100 gets index 5, so Deck 144 takes 49, the last
    // index, and Deck 145 is left out.
    EXPECT_EQ(DecksFindDeckByName(&decks, "Deck 144"), 49);
    EXPECT_EQ(DecksFindDeckByName(&decks, "Deck 145"), -1);
}

TEST_F(DecksTest, ADeckFilterDropsStandardDecks)
{
    // Non-zero keeps a deck. The filter is set before SetPaths because that call builds the list
    // of standard decks.
    decks.DecksSetDeckFilter([](void *, const char *name) -> char { return strcmp(name, "Folk") != 0; },
                             nullptr);
    ASSERT_TRUE(SetPaths());
    EXPECT_EQ(decks.DecksGetNumStandardDecks(), 3);
    EXPECT_EQ(DecksFindDeckByName(&decks, "Folk"), -1);
}

TEST_F(DecksTest, TheCurrentDecksBackAndSideReplaceThoseOfTheOtherDecks)
{
    ASSERT_TRUE(SetPaths());
    // The paths are set but no deck is current yet; DecksUpdateGeneratedPathForDeck below makes
    // one current.
    EXPECT_FALSE(decks.DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack());
    EXPECT_TRUE(LogHas("Deck not set"));
    ASSERT_TRUE(decks.DecksUpdateGeneratedPathForDeck(1)); // Emblem, two colours
    const std::string two = gen + "/2Cols/", four = gen + "/4Cols/";
    // ba.tga is the back and ds.tga the side. The current deck's pair is the source; the other
    // decks' folders under both 2Cols and 4Cols are the targets.
    DecksWriteFile(two + "Emblem/ba.tga", "new back");
    DecksWriteFile(two + "Emblem/ds.tga", "new side");
    fs::create_directories(two + "Classic");
    fs::create_directories(four + "Folk");
    DecksWriteFile(two + "Classic/ba.tga", "old back");
    DecksWriteFile(four + "Folk/ds.tga", "old side");
    ASSERT_TRUE(decks.DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack());
    EXPECT_EQ(DecksReadFile(two + "Classic/ba.tga"), "new back");
    EXPECT_EQ(DecksReadFile(four + "Folk/ds.tga"), "new side");
    // Only pictures that were there are replaced.
    EXPECT_FALSE(fs::exists(two + "Classic/ds.tga"));
    EXPECT_FALSE(fs::exists(two + "Large Index/ba.tga"));
    // substr drops the closing slash, because the expected path joins the deck name with a
    // backslash.
    EXPECT_EQ(std::string(decks.GenerateGetGeneratedCardsPath()), two.substr(0, two.size() - 1) + "\\Emblem");
    // Going through the other decks and the four-colour folder must leave the colour flag and the
    // current deck as they were.
    EXPECT_FALSE(decks.DecksGetUseFourColours());
    EXPECT_EQ(decks.DecksGetCurrentGeneratedDeck(), 1);

    // Both source pictures are needed: with the side gone the call fails, although the back is
    // still there.
    fs::remove(two + "Emblem/ds.tga");
    EXPECT_FALSE(decks.DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack());
    EXPECT_TRUE(LogHas("Deck side does not exist"));
}
