// The print sheets' geometry, names and cards.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screens/decks/Print.h"

// Checks the arithmetic behind the printed deck: where the nine places of a 3 by 3 sheet lie,
// which card goes in each place, and what the files are called. Sheet type 0 is an A4 page with
// margins and type 1 is just the grid. Front sheets count from 1 and places from 0, row by row.
TEST(PrintSheets, A4PagesCentreTheGridAndCardsOnlySheetsHoldItAlone)
{
    int w, h, left, top;
    PrintGetSheetGeometry(0, &w, &h, &left, &top);
    EXPECT_EQ(w, 2480);
    EXPECT_EQ(h, 3508);
    // Half of what the grid leaves free: (2480 - 2196) / 2 = 142, and (3508 - 3117) / 2 = 195.5,
    // cut to 195.
    EXPECT_EQ(left, 142);
    EXPECT_EQ(top, 195);
    PrintGetSheetGeometry(1, &w, &h, &left, &top);
    EXPECT_EQ(w, 2196);
    EXPECT_EQ(h, 3117);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(PRINT_CARD_W, 732);
    EXPECT_EQ(PRINT_CARD_H, 1039);
    EXPECT_EQ(3 * PRINT_CARD_W, 2196);
    EXPECT_EQ(3 * PRINT_CARD_H, 3117);
    EXPECT_EQ(PRINT_JPEG_QUALITY, 100);
    EXPECT_EQ(PRINT_JPEG_DPI, 300);
    int x, y;
    PrintGetPlaceOrigin(0, 0, &x, &y);
    EXPECT_EQ(x, 142);
    EXPECT_EQ(y, 195);
    // Place 5 is column 2 of row 1, and place 8 below is column 2 of row 2.
    PrintGetPlaceOrigin(0, 5, &x, &y);
    EXPECT_EQ(x, 142 + 2 * 732);
    EXPECT_EQ(y, 195 + 1039);
    PrintGetPlaceOrigin(1, 8, &x, &y);
    EXPECT_EQ(x, 1464);
    EXPECT_EQ(y, 2078);
}

TEST(PrintSheets, SixFrontSheetsHoldEveryCardOnceWithTwoEmptyCentres)
{
    std::set<std::string> seen;
    for (int s = 1; s <= 6; s++)
        for (int j = 0; j < 9; j++)
        {
            const std::string card = PrintGetFrontCard(s, j);
            // Six sheets of nine give 54 places, two more than the deck, so the centres of sheets
            // 2 and 5 stay empty.
            if ((s == 2 || s == 5) && j == 4)
            {
                EXPECT_EQ(card, "") << s;
                continue;
            }
            ASSERT_EQ(card.size(), 2u) << s << " " << j;
            EXPECT_TRUE(seen.insert(card).second) << card;
        }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_STREQ(PrintGetFrontCard(1, 0), "ah");
    EXPECT_STREQ(PrintGetFrontCard(2, 3), "kh");
    EXPECT_STREQ(PrintGetFrontCard(2, 5), "as");
    EXPECT_STREQ(PrintGetFrontCard(6, 8), "kc");
    // A sheet past the last gives an empty string, not null.
    EXPECT_STREQ(PrintGetFrontCard(7, 0), "");
}

TEST(PrintSheets, FileAndFolderNames)
{
    EXPECT_EQ(PrintBackSheetPath("/d/Corvella Printing"), "/d/Corvella Printing/Card Backs.jpg");
    EXPECT_EQ(PrintFrontSheetPath("/d/F", 3), "/d/F/Card Fronts 3.jpg");
    EXPECT_EQ(PrintOutputFolderName("Corvella"), "Corvella Printing");
    // The apostrophe is dropped from the folder name.
    EXPECT_EQ(PrintOutputFolderName("Corvella's Solitaire"), "Corvellas Solitaire Printing");
}
