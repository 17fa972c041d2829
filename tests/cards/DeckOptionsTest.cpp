// The player's deck options, the standard card backs and their deck sides, noticing a changed
// deck, and copying the current deck's back and side to the other decks.

#include "cards/DeckOptions.h"
#include "cards/CardsDecks.h"

#include "tests/support/FakeCardsHost.h"
#include "DecksTestSupport.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Records what the change check asked for.
struct Reloads
{
    // The tests compare this list as a whole, so a hook called twice, out of order or not at all
    // shows up.
    std::vector<std::string> calls;
    // What the generate hook returns: 0 lets the check succeed, -1 makes it report failure.
    signed char generate_result = 0;
    // Lambdas without captures convert to plain function pointers, so the recorder reaches them
    // through h.value instead. The table therefore holds a pointer to this object, which must
    // outlive every use of the hooks. decks may stay null where regeneration is not examined.
    _DecksReloadHooks Hooks(CardsDecks *decks = nullptr)
    {
        _DecksReloadHooks h;
        h.decks = decks;
        h.value = this;
        h.show_wait = [](void *v, const char *token)
        { ((Reloads *)v)->calls.push_back(std::string("wait ") + token); };
        h.generate_deck_if_needed = [](void *v) -> signed char
        {
            ((Reloads *)v)->calls.push_back("generate");
            return ((Reloads *)v)->generate_result;
        };
        h.reload_pictures = [](void *v) -> char
        {
            ((Reloads *)v)->calls.push_back("reload");
            return true;
        };
        h.close_wait = [](void *v) { ((Reloads *)v)->calls.push_back("close"); };
        return h;
    }
};

} // namespace

TEST(DeckOptions, DefaultsWithAndWithoutClearingTheCustomBacks)
{
    _DeckOptionsOld options;
    // A non-zero fill makes a field that the defaults fail to write stand out from one that was
    // set to 0.
    memset(&options, 0x55, sizeof(options));
    strcpy(options.custom_backs[3], "/home/me/back.png");
    // The second argument 0 keeps the custom back paths; 1, further down, empties them.
    DecksSetDefaultOptions(&options, 0);
    EXPECT_EQ(options.cur_deck_desktop, 1);
    EXPECT_EQ(options.cur_back_desktop, 0);
    EXPECT_EQ(options.cur_deck_sheet, 0);
    EXPECT_EQ(options.cur_back_mobile, 0);
    EXPECT_STREQ(options.custom_backs[3], "/home/me/back.png");
    DecksSetDefaultOptions(&options, 1);
    EXPECT_EQ(options.cur_deck_desktop, 1);
    EXPECT_EQ(options.four_colour_decks, 0);
    for (auto &path : options.custom_backs)
        EXPECT_STREQ(path, "");
    DebugClearLogs(0);
    // Null options must be reported and survived; the logs were cleared just before so that the
    // message can only come from this call.
    DecksSetDefaultOptions(nullptr, 1);
    EXPECT_TRUE(LogHas("No deck options"));
    DebugClearLogs(0);
}

TEST(DeckOptions, BacksChooseTheirPictureAndDeckSide)
{
    DecksScratchHome home;
    CardsDecks decks;
    decks.GenerateInit();
    _DeckOptionsOld options;
    DecksSetDefaultOptions(&options, 1);
    const std::string custom = home.Dir() + "/My Back";
    ASSERT_TRUE(DecksWriteTga(custom + ".tga", 8, 8, 0xFF112233u));
    // The option holds the path without an extension, while the picture on disk ends in .tga.
    strcpy(options.custom_backs[0], custom.c_str());
    struct Case
    {
        int back;
        std::string picture, side;
    };
    // Backs 0 to 19 are the standard ones and 20 is the first custom back, custom_backs[0], with a
    // side of its own. The out-of-range -3 falls back to 0 and so expects the same paths as the
    // first row.
    const Case cases[] = {{0, "Data\\CardBacks\\Back Indo Black", "Data\\CardBacks\\Side Dark Gray"},
                          {15, "Data\\CardBacks\\Back Quillfen", "Data\\CardBacks\\Side Dark Gray"},
                          {19, "Data\\CardBacks\\Back Blue Squares", "Data\\CardBacks\\Side Dark Blue 2"},
                          {20, custom, "Data\\CardBacks\\Side Dark Gray 2"},
                          {-3, "Data\\CardBacks\\Back Indo Black", "Data\\CardBacks\\Side Dark Gray"}};
    for (const Case &c : cases)
    {
        // Cleared for each row, so after the loop the log holds only what the last row reported.
        DebugClearLogs(0);
        options.cur_back_desktop = (EngInt16)c.back;
        EXPECT_TRUE(DecksSetupElementPathsForCardBackAndDeckSide(&decks, &options, 0)) << c.back;
        EXPECT_EQ(decks.GenerateGetElementPath(CARDS_GEN_BACK), c.picture) << c.back;
        EXPECT_EQ(decks.GenerateGetElementPath(CARDS_GEN_SIDE), c.side) << c.back;
        EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_BACK_OVERLAY), "Data\\CardBacks\\Back Overlay");
    }
    // Relies on the -3 row being the last: a later row would overwrite the reset value and clear
    // its message.
    EXPECT_EQ(options.cur_back_desktop, 0); // the bad back was reset
    EXPECT_TRUE(LogHas("Bad cur back desktop -3."));
    // With 1 as the last argument the overlay path is left empty, where the 0 used in the loop
    // names the overlay picture.
    ASSERT_TRUE(DecksSetupElementPathsForCardBackAndDeckSide(&decks, &options, 1));
    EXPECT_STREQ(decks.GenerateGetElementPath(CARDS_GEN_BACK_OVERLAY), "");
    EXPECT_EQ(DecksGetNumStandardCardBacks(), 20);
    // Every standard back and side is in the data folder.
    for (int back = 0; back < 20; back++)
    {
        options.cur_back_desktop = (EngInt16)back;
        EXPECT_TRUE(DecksSetupElementPathsForCardBackAndDeckSide(&decks, &options, 0)) << back;
    }
    DebugClearLogs(0);
}

TEST(DeckOptions, ADeckOrQualityChangeMakesAndReloadsThePictures)
{
    struct Case
    {
        int deck, quality;
        char reason;
        bool acts, forced;
    };
    // The pictures of deck 2 at quality 1 are loaded.
    const Case cases[] = {
        {2, 1, 0, false, false}, // nothing changed
        {3, 1, 0, true, false},  // another deck
        {2, 2, 0, true, true},   // only the quality: same-sized pictures must not pass as made
        {2, 1, 1, true, false},  // a new deck always acts
        {2, 1, 2, true, true},   // a new back: the generated back must be made again
    };
    for (const Case &c : cases)
    {
        // Fresh objects for each row: a forced regeneration or an updated state left by one case
        // would change the outcome of the next.
        CardsDecks decks;
        DecksLoadedState state;
        state.deck = 2;
        state.quality = 1;
        Reloads r;
        const _DecksReloadHooks hooks = r.Hooks(&decks);
        EXPECT_EQ(DecksCheckIfDeckChanged(&state, c.deck, c.quality, c.reason, 0, &hooks) != 0, c.acts)
            << c.deck;
        // Generating has to come before reloading, or the old pictures would be loaded again. No
        // wait or close appears because the popup argument is 0.
        const std::vector<std::string> want =
            c.acts ? std::vector<std::string>{"generate", "reload"} : std::vector<std::string>{};
        EXPECT_EQ(r.calls, want);
        // Row {2, 2} forces regeneration and row {3, 1} does not, although both act.
        EXPECT_EQ(decks.GenerateIsRegenerationForced() != 0, c.forced) << c.deck << " " << c.quality;
        EXPECT_EQ(state.deck, c.deck);
        EXPECT_EQ(state.quality, c.quality);
    }
    // The first check after start-up leaves the judgement to the pictures on disk.
    CardsDecks decks;
    // The state keeps its default values, so deck 1 at quality 2 counts as a change, yet nothing
    // is forced.
    DecksLoadedState fresh;
    Reloads r;
    const _DecksReloadHooks hooks = r.Hooks(&decks);
    EXPECT_TRUE(DecksCheckIfDeckChanged(&fresh, 1, 2, 0, 0, &hooks));
    EXPECT_FALSE(decks.GenerateIsRegenerationForced());
}

TEST(DeckOptions, TheWaitPopupNamesWhatIsHappening)
{
    struct Case
    {
        char reason;
        const char *token;
    };
    // The reason code picks the text: 0 is the general wait, 1 a new deck and 2 a new card back.
    const Case cases[] = {
        {0, "wait Decks_PleaseWait"}, {1, "wait Decks_ApplyingNewDeck"}, {2, "wait Decks_ChangingCardBack"}};
    for (const Case &c : cases)
    {
        DecksLoadedState state; // nothing loaded yet: the first check always acts
        Reloads r;
        const _DecksReloadHooks hooks = r.Hooks();
        ASSERT_TRUE(DecksCheckIfDeckChanged(&state, 0, 1, c.reason, 1, &hooks));
        // The popup has to open before the slow work and close only after the reload.
        const std::vector<std::string> want = {c.token, "generate", "reload", "close"};
        EXPECT_EQ(r.calls, want);
    }
    DecksLoadedState state;
    Reloads r;
    r.generate_result = -1;
    // No decks object is passed here, so the hooks alone decide the result.
    const _DecksReloadHooks hooks = r.Hooks();
    EXPECT_FALSE(DecksCheckIfDeckChanged(&state, 0, 1, 0, 0, &hooks));
}

// --- On the running game ---

namespace
{

// A fake host with the player's options at their deck defaults; the references are short names for
// the host's own members, so a change through either is seen by the card code.
struct GameDecksWorld
{
    // Must stay the first member: the references below are bound to its parts in declaration
    // order.
    FakeCardsHost game;
    _UserOptions &options = game.options;
    _ResolutionSettings &resolution = game.resolution;
    DecksLoadedState &state = game.deckState;
    std::unique_ptr<Cards> &cards = game.cards;
    std::unique_ptr<LoadCards> &loader = game.loadCards;
    GameDecksWorld()
    {
        // Zeroing comes first; after the defaults it would wipe the deck number 1 they set.
        memset(&options, 0, sizeof(options));
        DecksSetDefaultOptions(DecksGetPlayerDeckOptions(&game), 1);
    }
    // Messages logged by one test must not satisfy a LogHas check in another.
    ~GameDecksWorld() { DebugClearLogs(0); }
};

} // namespace

TEST(DeckOptionsOnTheGame, ThePlayersOptionsHoldTheDeckRecords)
{
    GameDecksWorld w;
    // The records lie inside the player's options and are not copies, so the addresses must be
    // equal; the casts only make the differing pointer types comparable.
    EXPECT_EQ((void *)DecksGetPlayerDeckOptions(&w.game), (void *)w.options.deckOptions);
    EXPECT_EQ((void *)DeckGenGetPlayerOptions(&w.game), (void *)w.options.deckGenOptions);
    EXPECT_EQ(DecksGetCurrentDeckNum(DecksGetPlayerDeckOptions(&w.game)), 1);
    EXPECT_EQ(w.options.deckOptions[0], 1); // the deck number leads the record
    // Without a player there is no record to point to, and the getter answers null.
    w.game.hasPlayer = false;
    EXPECT_EQ(DecksGetPlayerDeckOptions(&w.game), nullptr);
}

TEST(DeckOptionsOnTheGame, OnlyAChangedDeckOrQualityReachesTheLoader)
{
    GameDecksWorld w;
    // Matches the default deck 1 and the quality set below, so the first check finds nothing to
    // do.
    w.state.deck = 1;
    w.state.quality = 2;
    w.resolution.card_texture_quality = 2;
    EXPECT_FALSE(DecksCheckIfDeckChanged(&w.game, 0, 0));
    EXPECT_FALSE(w.cards->GenerateIsRegenerationForced());
    // The quality changed: the state follows and new pictures are asked for (the loader has
    // no deck folders here, so making them fails and is reported).
    w.resolution.card_texture_quality = 3;
    // Also false, but for another reason than above: the work was tried and failed. The updated
    // quality and the forced flag tell the two apart.
    EXPECT_FALSE(DecksCheckIfDeckChanged(&w.game, 0, 0));
    EXPECT_EQ(w.state.quality, 3);
    EXPECT_TRUE(w.cards->GenerateIsRegenerationForced());
    EXPECT_EQ(DecksEnsureUsingCorrectDeck(&w.game), -1);
}
