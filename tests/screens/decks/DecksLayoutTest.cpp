// The chooser's back grid and sample cards, the designer's sample sets and pages, and the
// custom back's file name.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "cards/DeckSettings.h"
#include "screens/decks/DeckGen.h"
#include "screens/decks/DeckGenPages.h"
#include "screens/decks/Decks.h"
#include "tests/support/TestFolders.h"

// Pins down, with fixed numbers and names, what the deck chooser and the deck designer compute
// without a window: grid cells, sample cards, file lookup and control tables. The tests share no
// state; each calls the functions directly and compares plain results. Two of them walk the
// designer's pages, first for the sample cards and the controls that show them, then for the table
// of controls behind each page and the record field that each control edits.
TEST(DecksBackGrid, CellsFollowTheBackgroundAndThePageChoice)
{
    _DecksBackGrid grid;
    // The background is the page inset by 10, starting 10 below the second rectangle: x = 88 + 10,
    // y = 20 + 27 + 10, width = 465 - 20, and the bottom stays 10 above 322, so height = 312 - 57
    // = 255.
    DecksComputeBackGrid({88, 10, 465, 312}, {99, 20, 443, 27}, &grid);
    EXPECT_FLOAT_EQ(grid.back_bg.x, 98);
    EXPECT_FLOAT_EQ(grid.back_bg.y, 57);
    EXPECT_FLOAT_EQ(grid.back_bg.width, 445);
    EXPECT_FLOAT_EQ(grid.back_bg.height, 255);
    // The numbers fit a margin of 12.5 and gaps of 5: across, (445 - 25 - 7 * 5) / 8 = 48.125, and
    // down four rows, (255 - 25 - 3 * 5) / 4 = 53.75.
    EXPECT_FLOAT_EQ(grid.cell_w, 48.125f);
    EXPECT_FLOAT_EQ(grid.cell_h, 53.75f);
    EXPECT_FLOAT_EQ(grid.cells[0].x, 110.5f);
    EXPECT_FLOAT_EQ(grid.cells[0].y, 69.5f);
    EXPECT_FLOAT_EQ(grid.cells[0].width, 48.125f);
    EXPECT_FLOAT_EQ(grid.cells[0].height, 53.75f);
    // Rows of eight; the custom slots start in the fifth place of row 2.
    EXPECT_FLOAT_EQ(grid.cells[9].x, 110.5f + 53.125f);
    // One step is a cell plus its gap, 53.125 across and 58.75 down. Cell 9 is column 1 of row 1,
    // and cell 20 is column 4 of row 2, both counted from zero.
    EXPECT_FLOAT_EQ(grid.cells[9].y, 69.5f + 58.75f);
    EXPECT_FLOAT_EQ(grid.cells[20].x, 110.5f + 4 * 53.125f);
    EXPECT_FLOAT_EQ(grid.cells[20].y, 69.5f + 2 * 58.75f);
    const _Dimension &slot = grid.slot_buttons[0];
    // The slot button is a square whose side is a third of the cell's width, set flush into the
    // cell's lower right corner.
    const float e = 48.125f / 3;
    EXPECT_FLOAT_EQ(slot.width, e);
    EXPECT_FLOAT_EQ(slot.x, grid.cells[20].x + 48.125f - e);
    EXPECT_FLOAT_EQ(slot.y, grid.cells[20].y + 53.75f - e);
}

TEST(DecksPreview, SevenCardsInAFanFromTheAceOfSpades)
{
    const char *names[] = {"as", "3d", "5h", "tc", "jd", "qh", "ks"};
    // The names array has seven entries, so it must grow together with DECKS_NUM_PREVIEWS or this
    // loop reads past its end.
    for (int i = 0; i < DECKS_NUM_PREVIEWS; i++)
    {
        EXPECT_STREQ(DecksPreviewCardName(i), names[i]);
        const _Dimension menu = DecksPreviewCardArea(i, false), game = DecksPreviewCardArea(i, true);
        // Each card is 90 wide but moves only 15 to the right, so neighbours overlap by 75; card 6
        // starts at 460. During a game the fan sits 10 lower.
        EXPECT_FLOAT_EQ(menu.x, 370.0f + 15 * i);
        EXPECT_FLOAT_EQ(menu.y, 150);
        EXPECT_FLOAT_EQ(game.y, 160);
        EXPECT_FLOAT_EQ(menu.width, 90);
        EXPECT_FLOAT_EQ(menu.height, 80);
    }
}

TEST(DecksCustomBack, TheChosenFileLoadsByItsWholeName)
{
    TempFolder folder("decks-backs");
    const std::string png = folder.File("photo.png"), tga = folder.File("photo.tga");
    // Each temporary stream closes at the end of its statement, so both files are on disk before
    // the lookups. One byte is enough because the lookup goes by name and not by picture content.
    std::ofstream(png) << "p";
    std::ofstream(tga) << "t";
    // The whole name is kept: photo.png is the file, even with a photo.tga beside it.
    EXPECT_EQ(DecksFindCustomBackFile(png.c_str()), png);
    // A path of an older record, kept without its extension, still finds its picture.
    EXPECT_EQ(DecksFindCustomBackFile(folder.File("photo").c_str()), tga);
    // Not found is reported as an empty string, the same answer as for an empty path, so callers
    // need one test for both.
    EXPECT_EQ(DecksFindCustomBackFile(folder.File("missing.png").c_str()), "");
    EXPECT_EQ(DecksFindCustomBackFile(""), "");
    // Length decides here, not the extension: 4 characters are refused and 5 accepted, and 511
    // letters without any extension still pass while 512 do not.
    EXPECT_FALSE(DecksIsUsableBackPath("a.pn"));
    EXPECT_TRUE(DecksIsUsableBackPath("a.png"));
    EXPECT_FALSE(DecksIsUsableBackPath(std::string(512, 'a').c_str()));
    EXPECT_TRUE(DecksIsUsableBackPath(std::string(511, 'a').c_str()));
}

TEST(DeckGenSamples, EachPageShowsItsCardsInItsControls)
{
    struct Case
    {
        int page;
        std::vector<std::string> cards;
        const char *first_control;
    };
    // The order of the cards matters, since the sample index also picks the control that shows the
    // card.
    const Case cases[] = {
        {0, {"4s", "5d", "9c", "kh"}, "CardBigPic1"},
        {1, {"2c", "qh"}, "CardBiggestPic1"},
        {2, {"3h", "5s", "8d", "jc", "qh", "as"}, "CardPic1"},
        {3, {"2h", "7s", "jd", "kc"}, "CardBigPic1"},
        {4, {"as", "2h", "3c", "4d", "5s", "6h", "7c", "8d", "9s", "th", "jc", "qd", "ks"}, "CardPic1"},
        {5, {"ah", "as", "ac", "ad"}, "CardBigPic1"},
        {6, {"kh", "ks", "kc", "kd"}, "CardBigPic1"},
        {7, {"qh", "qs", "qc", "qd"}, "CardBigPic1"},
        {8, {"jh", "js", "jc", "jd"}, "CardBigPic1"},
    };
    for (const Case &c : cases)
    {
        // Stops the test on a wrong count, so the loop below does not ask for samples the page
        // lacks.
        ASSERT_EQ(DeckGenGetNumSamples(c.page), (int)c.cards.size()) << c.page;
        for (size_t i = 0; i < c.cards.size(); i++)
            EXPECT_EQ(DeckGenGetSampleName(c.page, (int)i), c.cards[i]) << c.page;
        EXPECT_STREQ(DeckGenGetSampleControlId(c.page, 0), c.first_control) << c.page;
        // Elements are numbered one below their pages, so page 0 gives -1 and page 8 gives 7.
        EXPECT_EQ(DeckGenGetPageElement(c.page), c.page - 1);
    }
    // Control names count from one and sample indexes from zero, so index 12 ends in 13.
    EXPECT_STREQ(DeckGenGetSampleControlId(4, 12), "CardPic13");
    int suit = -1, rank = -1;
    // The rank letter comes first and the suit letter second: 't' is 10 and 'k' is 13, with hearts
    // as suit 0 and clubs as suit 3.
    ASSERT_TRUE(DeckGenParseCardName("th", &suit, &rank));
    EXPECT_EQ(suit, 0);
    EXPECT_EQ(rank, 10);
    ASSERT_TRUE(DeckGenParseCardName("kc", &suit, &rank));
    EXPECT_EQ(suit, 3);
    EXPECT_EQ(rank, 13);
    // An unknown rank letter and a name that is too short are both refused.
    EXPECT_FALSE(DeckGenParseCardName("x1", &suit, &rank));
    EXPECT_FALSE(DeckGenParseCardName("a", &suit, &rank));
}

TEST(DeckGenPages, TablesHoldEveryControlWithItsBinding)
{
    // Indexed by page kind, so adding or removing a control in a table means changing the matching
    // count here.
    const int counts[DECKGEN_NUM_PAGE_KINDS] = {12, 3, 7, 18, 10, 5, 19};
    for (int kind = 0; kind < DECKGEN_NUM_PAGE_KINDS; kind++)
    {
        int n = 0;
        DeckGenPageTable(kind, &n);
        EXPECT_EQ(n, counts[kind]) << kind;
    }
    for (int page = 0; page < 9; page++)
        EXPECT_EQ(DeckGenPageKindOfPage(page), page < 6 ? page : DECKGEN_PAGE_COURTS);
    // Each court control edits its own record field; the kings' type is the kings'.
    _CardsMcgSettings mcg{};
    _CardsDgSettings dg{};
    int n = 0;
    const _DeckGenPageControl *courts = DeckGenPageTable(DECKGEN_PAGE_COURTS, &n);
    for (int i = 0; i < n; i++)
    {
        // The result is an address inside the records passed in, not a copy, so the checks compare
        // pointers and the zeroed contents do not matter.
        void *value = DeckGenControlValue(courts[i], &mcg, &dg);
        if (!strcmp(courts[i].id, "Kings"))
        {
            EXPECT_EQ(value, &dg.kings_type);
        }
        else if (!strcmp(courts[i].id, "CourtPipsH"))
        {
            EXPECT_EQ(value, &mcg.court_pips_h);
        }
        else if (!strcmp(courts[i].id, "KingsText"))
        {
            // A control that edits no field gives null, so a caller must check before it reads or
            // writes through the pointer.
            EXPECT_EQ(value, nullptr);
        }
    }
    const _DeckGenPageControl *pips = DeckGenPageTable(DECKGEN_PAGE_PIPS, &n);
    EXPECT_STREQ(pips[0].id, "MainPipsType");
    EXPECT_EQ(DeckGenControlValue(pips[0], &mcg, &dg), &mcg.main_pips_on);
    EXPECT_STREQ(pips[0].token, "DeckGen_MainPipsList");
    EXPECT_EQ(pips[0].count, 2);
}
