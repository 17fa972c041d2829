// Deck settings records and their text form: the 56 lines in their fixed order, exact bytes,
// reading lines back, and the element-type lists.

#include "cards/DeckSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Checks that deck settings turn into text and back without loss, and that the element-type lists
// behind the named choices are ordered and bounded. This struct holds a ready set of those lists,
// which formatting uses to turn a choice number into a name and reading uses to find the number
// again. Most tests start from Defaults, change or apply a few values and compare fields or the
// whole formatted text. The lists have to be reset, filled and sorted in that order before use,
// since a choice is an index into the sorted list.
struct Lists
{
    _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES];
    Lists()
    {
        DeckSettingsResetTypeLists(lists);
        // Each pair is a list number and a name. Aces (4) and courts (5) also get a leading entry
        // not given here, "Use Suits" and "None", so Velmarche and Emblem end up at index 2.
        const std::vector<std::pair<int, const char *>> names = {
            {0, "Normal"}, {0, "Round"},  {1, "Plain"},  {1, "Ivory"},     {2, "Type 1"},  {2, "Type 2"},
            {3, "Type 1"}, {3, "Type 2"}, {4, "Polish"}, {4, "Velmarche"}, {5, "Classic"}, {5, "Emblem"}};
        for (auto &n : names)
            DeckSettingsAddTypeEntry(&lists[n.first], n.first, n.second);
        for (auto &l : lists)
            DeckSettingsSortTypeList(&l);
    }
};

// Cuts the text at each CR LF and returns the lines without it. For "a\r\nb\r\n" it returns a and
// b and ends with start at 6, the text's size; a last line without its CR LF is not returned but
// fails the check.
std::vector<std::string> SplitCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Moves on by 2 to step over both characters of the line end.
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// Fills both records, returning one by value and the other through dg, so that a test can declare
// the pair in two lines.
_CardsMcgSettings Defaults(_CardsDgSettings *dg)
{
    _CardsMcgSettings mcg;
    DeckSettingsSetDefaults(&mcg, dg);
    return mcg;
}

} // namespace

TEST(DeckSettingsFile, DefaultsGiveTheFiftySixLinesInOrderWithExactBytes)
{
    Lists l;
    _CardsDgSettings dg;
    _CardsMcgSettings mcg = Defaults(&dg);
    // Numbers with a fraction have five decimals, whole numbers have none, and the last line ends
    // in CR LF too. The choices, all at their defaults, appear as names taken from the lists.
    const std::string expected =
        "MCG_FADE_LEVEL: 0.00000\r\nMCG_USE_BASE_COL: 0\r\nMCG_BASE_COL: 1.00000 1.00000 1.00000\r\n"
        "MCG_COURT_CARDS_MIRRORED: 0\r\nMCG_COURT_CARDS_WIDTH: 0.50000\r\nMCG_COURT_CARDS_HEIGHT: 0.74200\r\n"
        "MCG_COURT_CARDS_X: 0.00000\r\nMCG_COURT_CARDS_Y: 0.00000\r\nMCG_COURT_CARDS_TRANS: 0\r\n"
        "MCG_ADD_PIPS_TO_COURT_CARDS: 1\r\nMCG_COURT_PIPS_X: 0.10000\r\nMCG_COURT_PIPS_Y: 0.10000\r\n"
        "MCG_COURT_PIPS_W: 1.00000\r\nMCG_COURT_PIPS_H: 1.00000\r\nMCG_NUM_ACES_PICS: 0\r\n"
        "MCG_ADD_ACES_CENTER_PIP: 0\r\nMCG_HEARTS_COL: 1.00000 0.30000 0.20000\r\n"
        "MCG_SPADES_COL: 0.10000 0.13000 0.13000\r\nMCG_DIAMONDS_COL: 0.23000 0.45000 0.16000\r\n"
        "MCG_CLUBS_COL: 0.20000 0.24000 0.43000\r\nMCG_SUITS_TRANS: 0\r\nMCG_SUITS_NO_COLOURS: 0\r\n"
        "MCG_RANKS_ON: 1\r\nMCG_RANK_X: 0.10000\r\nMCG_RANK_Y: 0.05000\r\nMCG_RANK_W: 1.00000\r\n"
        "MCG_RANK_H: 1.00000\r\nMCG_RANK_TRANS: 0\r\nMCG_MAIN_PIPS_ON: 1\r\nMCG_MAIN_PIP_W: 1.00000\r\n"
        "MCG_MAIN_PIP_H: 1.00000\r\nMCG_MAIN_PIPS_W: 0.85000\r\nMCG_MAIN_PIPS_H: 1.00000\r\n"
        "MCG_MAIN_PIPS_X: 0.00000\r\nMCG_MAIN_PIPS_Y: 0.00000\r\nMCG_SIDE_PIPS_ON: 2\r\n"
        "MCG_SIDE_PIPS_X: 0.16000\r\nMCG_SIDE_PIPS_Y: 0.15000\r\nMCG_SIDE_PIPS_W: 1.00000\r\n"
        "MCG_SIDE_PIPS_H: 1.00000\r\nDG_BASE_TYPE: 0\r\nDG_SUITS_TYPE: 0\r\nDG_RANKS_TYPE: 0\r\n"
        "DG_ACES_TYPE: 0\r\nDG_KINGS_TYPE: 0\r\nDG_QUEENS_TYPE: 0\r\nDG_JACKS_TYPE: 0\r\n"
        "DG_DEFAULT_SHAPE_STR: Normal\r\nDG_DEFAULT_BASE_STR: Plain\r\nDG_DEFAULT_SUITS_STR: Type 1\r\n"
        "DG_DEFAULT_RANKS_STR: Type 1\r\nDG_DEFAULT_ACES_STR: Use Suits\r\nDG_DEFAULT_JACKS_STR: None\r\n"
        "DG_DEFAULT_QUEENS_STR: None\r\nDG_DEFAULT_KINGS_STR: None\r\nDG_ACES_HAVE_CENTER_PIP: 0\r\n";
    const std::string text = DeckSettingsFormat(&mcg, &dg, l.lists);
    EXPECT_EQ(text, expected);
    // Counted separately so that a line added to or dropped from both the format and the text
    // above is still noticed.
    EXPECT_EQ(SplitCrLf(text).size(), 56u);
}

TEST(DeckSettingsFile, EveryFieldSurvivesWritingAndReadingBack)
{
    Lists l;
    _CardsDgSettings dg;
    _CardsMcgSettings mcg = Defaults(&dg);
    // A value of its own for every keyed field, so that two keys mixed up show.
    mcg.fade_level = 0.25f;
    mcg.use_base_col = 1;
    mcg.base_col[0] = 0.5f, mcg.base_col[1] = 0.25f, mcg.base_col[2] = 0.125f;
    mcg.court_cards_width = 0.61f, mcg.court_cards_height = 0.77f, mcg.court_cards_x = 0.03f;
    mcg.court_cards_y = -0.04f, mcg.court_cards_mirrored = 1, mcg.court_cards_trans = 2;
    mcg.add_pips_to_court_cards = 2, mcg.court_pips_x = 0.11f, mcg.court_pips_y = 0.12f;
    mcg.court_pips_w = 0.9f, mcg.court_pips_h = 0.8f, mcg.num_aces_pics = 4, mcg.add_aces_center_pip = 2;
    // One component of each suit colour changes and the other two keep their defaults, so mixed-up
    // colours or components give different text.
    mcg.hearts_col[1] = 0.01f, mcg.spades_col[2] = 0.02f, mcg.diamonds_col[0] = 0.03f,
    mcg.clubs_col[1] = 0.04f;
    mcg.suits_trans = 1, mcg.suits_no_colours = 1, mcg.ranks_on = 2, mcg.rank_x = 0.13f, mcg.rank_y = 0.14f;
    mcg.rank_w = 0.7f, mcg.rank_h = 0.6f, mcg.rank_trans = 1, mcg.main_pips_on = 0, mcg.main_pip_w = 0.95f;
    mcg.main_pip_h = 0.93f, mcg.main_pips_w = 0.81f, mcg.main_pips_h = 0.79f, mcg.main_pips_x = 0.02f;
    mcg.main_pips_y = -0.01f, mcg.side_pips_on = 3, mcg.side_pips_x = 0.17f, mcg.side_pips_y = 0.18f;
    mcg.side_pips_w = 0.5f, mcg.side_pips_h = 0.45f;
    // The seven type numbers come first, then the eight choices and the centre pip flag. The
    // choices must lie inside their lists, because they are written as names and one without a
    // name could not be read back.
    dg = {1, 2, 3, 4, 5, 6, 7, 1, 1, 1, 1, 2, 1, 2, 0, 1};

    const std::string text = DeckSettingsFormat(&mcg, &dg, l.lists);
    _CardsDgSettings dg2;
    // Reading starts from defaults, so a key that is not applied leaves a default value that
    // differs from the one written.
    _CardsMcgSettings mcg2 = Defaults(&dg2);
    for (const std::string &line : SplitCrLf(text))
        DeckSettingsApplyLine(line.c_str(), &mcg2, &dg2, l.lists);
    // Covers every key at once, but would still pass if writing and reading swapped the same two
    // keys; the direct field checks below catch that.
    EXPECT_EQ(DeckSettingsFormat(&mcg2, &dg2, l.lists), text);
    // Reads the fifteen 32-bit numbers from base_type onwards as a row, so the count has to follow
    // the record's layout.
    const EngInt32 *a = &dg.base_type, *b = &dg2.base_type;
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(a[i], b[i]) << "choice or type field " << i;
    EXPECT_EQ(dg2.aces_have_center_pip, 1);
    // The fields checked from here on have keys that differ by a letter or share their beginning,
    // such as MCG_MAIN_PIP_W and MCG_MAIN_PIPS_W.
    EXPECT_EQ(mcg2.ranks_on, 2);
    EXPECT_FLOAT_EQ(mcg2.rank_x, 0.13f);
    EXPECT_FLOAT_EQ(mcg2.main_pip_w, 0.95f);
    EXPECT_FLOAT_EQ(mcg2.main_pips_w, 0.81f);
    EXPECT_EQ(mcg2.court_cards_mirrored, 1);
}

TEST(DeckSettingsFile, ChoiceOutsideItsListIsWrittenAsUnknownAndNotFoundAgain)
{
    Lists l;
    _CardsDgSettings dg;
    _CardsMcgSettings mcg = Defaults(&dg);
    dg.suits_choice = 7;
    const std::string text = DeckSettingsFormat(&mcg, &dg, l.lists);
    EXPECT_NE(text.find("DG_DEFAULT_SUITS_STR: ???\r\n"), std::string::npos);
    // Set to a valid value other than the default 0, so that a reset by the unknown name would be
    // noticed.
    dg.suits_choice = 1;
    DeckSettingsApplyLine("DG_DEFAULT_SUITS_STR: ???", &mcg, &dg, l.lists);
    EXPECT_EQ(dg.suits_choice, 1);
}

TEST(DeckSettingsLines, EachLineSetsOnlyTheFieldOfItsKey)
{
    Lists l;
    struct Case
    {
        const char *line;
        // The field read back and the value it must hold afterwards.
        std::function<float(const _CardsMcgSettings &, const _CardsDgSettings &)> get;
        float want;
    };
    // Several rows apply one key and read the field of a similar one, which must keep its default:
    // MCG_MAIN_PIP_W leaves main_pips_w at 0.85. A colour with only two of its three numbers
    // changes nothing. A choice name needs the space after the colon and must be in its list;
    // otherwise the old choice stays.
    const Case cases[] = {
        {"MCG_RANKS_ON: 0", [](auto &m, auto &) { return (float)m.ranks_on; }, 0},
        {"MCG_RANK_X: 0.3", [](auto &m, auto &) { return (float)m.ranks_on; }, 1},
        {"MCG_RANK_X: 0.3", [](auto &m, auto &) { return m.rank_x; }, 0.3f},
        {"MCG_MAIN_PIPS_W: 0.5", [](auto &m, auto &) { return m.main_pip_w; }, 1.0f},
        {"MCG_MAIN_PIPS_W: 0.5", [](auto &m, auto &) { return m.main_pips_w; }, 0.5f},
        {"MCG_MAIN_PIP_W: 0.5", [](auto &m, auto &) { return m.main_pips_w; }, 0.85f},
        {"MCG_USE_BASE_COL: 257", [](auto &m, auto &) { return (float)m.use_base_col; }, 1},
        {"MCG_FADE_LEVEL: nothing", [](auto &m, auto &) { return m.fade_level; }, 0},
        {"MCG_HEARTS_COL: 0.1 0.2", [](auto &m, auto &) { return m.hearts_col[0]; }, 1.0f},
        {"MCG_CLUBS_COL: 0.1 0.2 0.3", [](auto &m, auto &) { return m.clubs_col[2]; }, 0.3f},
        {"DG_DEFAULT_ACES_STR: Use Suits", [](auto &, auto &d) { return (float)d.aces_choice; }, 0},
        {"DG_DEFAULT_ACES_STR:Velmarche", [](auto &, auto &d) { return (float)d.aces_choice; }, -5},
        {"DG_DEFAULT_ACES_STR: Velmarche", [](auto &, auto &d) { return (float)d.aces_choice; }, 2},
        {"DG_DEFAULT_KINGS_STR: Emblem", [](auto &, auto &d) { return (float)d.kings_choice; }, 2},
        {"DG_DEFAULT_KINGS_STR: ", [](auto &, auto &d) { return (float)d.kings_choice; }, -5},
        {"DG_KINGS_TYPE: 3", [](auto &, auto &d) { return (float)d.kings_type; }, 3},
    };
    for (const Case &c : cases)
    {
        _CardsDgSettings dg;
        _CardsMcgSettings mcg = Defaults(&dg);
        // No list has an index of -5, so a name found at index 0, such as Use Suits, can be told
        // from a line that was ignored.
        dg.aces_choice = dg.kings_choice = -5; // marks "left as it was"
        DeckSettingsApplyLine(c.line, &mcg, &dg, l.lists);
        EXPECT_FLOAT_EQ(c.get(mcg, dg), c.want) << c.line;
    }
}

TEST(DeckSettingsLines, OnlyLineSettingRanksOffLeavesEverythingElseAtDefaults)
{
    Lists l;
    _CardsDgSettings dg, dg_default;
    // Two separate pairs of defaults: one goes through the line reader, the other has the field
    // set by hand.
    _CardsMcgSettings mcg = Defaults(&dg), expected = Defaults(&dg_default);
    DeckSettingsApplyLine("MCG_RANKS_ON: 0", &mcg, &dg, l.lists);
    expected.ranks_on = 0;
    // Comparing the full text shows a side effect on any written field, not just on ranks_on.
    EXPECT_EQ(DeckSettingsFormat(&mcg, &dg, l.lists), DeckSettingsFormat(&expected, &dg_default, l.lists));
}

TEST(DeckSettingsTypeLists, SortPutsTheListsFirstNameAheadThenTypeNames)
{
    struct Case
    {
        int type;
        std::vector<const char *> names, sorted;
    };
    // Each list has a fixed name that leads it: Normal, Type 1, None or Use Suits. Other names
    // starting with "Type" come next and the rest follow alphabetically, so Type 2 precedes Alpha.
    // Courts and aces expect three entries from two added names because their leading name is
    // supplied for them.
    const Case cases[] = {
        {CARDS_ELEMENT_TYPE_SHAPES, {"Square", "Round", "Normal"}, {"Normal", "Round", "Square"}},
        {CARDS_ELEMENT_TYPE_SUITS,
         {"Big", "Type 2", "Alpha", "Type 1"},
         {"Type 1", "Type 2", "Alpha", "Big"}},
        {CARDS_ELEMENT_TYPE_COURTS, {"Emblem", "Classic"}, {"None", "Classic", "Emblem"}},
        {CARDS_ELEMENT_TYPE_ACES, {"Polish", "English 2"}, {"Use Suits", "English 2", "Polish"}},
    };
    for (const Case &c : cases)
    {
        _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES];
        DeckSettingsResetTypeLists(lists);
        for (const char *n : c.names)
            DeckSettingsAddTypeEntry(&lists[c.type], c.type, n);
        DeckSettingsSortTypeList(&lists[c.type]);
        // Stops the test on a wrong count, since the loop below would otherwise compare entries
        // that were never filled.
        ASSERT_EQ(lists[c.type].count, (int)c.sorted.size());
        for (size_t i = 0; i < c.sorted.size(); i++)
            EXPECT_STREQ(lists[c.type].entries[i].name, c.sorted[i]) << c.type << " " << i;
    }
}

TEST(DeckSettingsTypeLists, AListHoldsAtMostFiftyEntries)
{
    _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES];
    DeckSettingsResetTypeLists(lists);
    int added = 0;
    for (int i = 0; i < 60; i++)
        added += DeckSettingsAddTypeEntry(&lists[0], 0, ("Shape " + std::to_string(i)).c_str());
    EXPECT_EQ(added, 50);
    EXPECT_EQ(lists[0].count, 50);
}
