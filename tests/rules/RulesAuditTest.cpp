// The rules audit: every game of the table played through the engine's pointer, deal after deal,
// by a player that makes progress (cards to the foundations first, then moves that turn a card
// or free a pile, that lengthen a run in suit, the stock when nothing else helps) mixed with
// random moves the engine allows; in the games with redeals one more deal takes the stock before
// every step, up to the rules' bound; and one deal of each game is played to its win by a line
// the recordings' solver found, on a shuffled deal or, where no shuffled deal is won, on a deal
// laid in a chosen order (kept as data below). So the deals reach their late events: a
// foundation filled, a run finished, the first, second and third redeal (Crescent's rotations
// among them), a reshuffle, a win, Three Shuffles and a Draw's draw.
//
// After every step what holds in every game is checked: each card of the game's decks is there
// exactly once; no press lifted a face-down card, and no face-down card left its pile but by the
// stock or a redeal; every foundation builds by one step and one suit pattern from its first
// card, and in the won deals every move the engine offers onto a foundation keeps it so; every
// pile is within its capacity; a game is declared won only when its own win holds; no game
// redeals more often than its rules allow. At the end of each random deal the whole game is
// undone back to the deal, which must give the deal again, each card with its deck. The pick-up
// codes of the games listed below are compared with the engine's on the deal and after every
// step, and every run the engine offers from such a pile must fit the pile's code.
//
// Each game reports how often each event was reached, and fails when it does not reach an event
// its rules have (the table below). CORVELLA_RULES_AUDIT_DEALS (1) and
// CORVELLA_RULES_AUDIT_STEPS (220) set the random deals per game and the steps per deal, for a
// longer run by hand; CORVELLA_RULES_AUDIT_REPORT names a file the table of events is appended to.

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "rules/GenClassUndo.h"
#include "tests/rules/RulesPiles.h"
#include "tests/rules/RulesTestDoubles.h"
#include "game/Anim.h"
#include "tools/datagen/DgSolver.h"

namespace
{
enum AuditEvent
{
    EV_FILLED,  // a foundation holds a whole suit
    EV_RUN,     // a complete run went to a foundation in one move
    EV_REDEAL1, // the stock was made up again once in a deal
    EV_REDEAL2,
    EV_REDEAL3,
    EV_RESHUFFLE, // the cards were gathered and shuffled again
    EV_WIN,
    EV_DRAW, // Three Shuffles and a Draw's draw of a buried card
    EV_COUNT
};
const char *const event_names[EV_COUNT] = {"filled",  "run",       "redeal1", "redeal2",
                                           "redeal3", "reshuffle", "win",     "draw"};

// What a game's rules say, as far as the audit checks them: the events its rules have, each of
// which the audit must reach ("f" a foundation filled, "r" a run finished and put on a
// foundation whole, "1" "2" "3" the first three redeals up to the rules' bound, Crescent's
// rotations counted as redeals, "s" a reshuffle, "w" a win, "d" Three Shuffles and a Draw's draw),
// and how its foundations build ('s' by one rank in suit or in alternating colours, 'a' by one
// rank in any suit, 'u' one rank up or down in any suit, 'k' in suit in any rank order, 'd' a
// discard pile, '-' none). "h" among the events: its rules move face-down cards from one pile
// to another; "c": its redeals gather the cards in one flight of the card set, which only the
// game's own animations run (a deal there takes the stock up to the bound); "n": its deals are
// not undone here (Clock offers no undo; Memory's rules say
// nothing of undo after a played deal). A game without "w" has no won line yet (the solver
// finds none within its budget: see the won deals below).
struct GameRules
{
    const char *code;
    int redeals; // the redeals its rules allow in a deal, -1 any number
    const char *events;
    char foundations;
    bool Has(char e) const { return strchr(events, e) != nullptr; }
};
// The pick-up codes the rules give the piles of some games, compared with the engine's on the
// deal and after every step (-1: not compared).
struct GamePickups
{
    const char *code;
    int tableau, fan, cell, waste;
};
const GamePickups game_pickups[] = {
    {"SPID", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1}, {"SP3S", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1},
    {"SP2S", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1}, {"SP1S", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1},
    {"SPTD", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1}, {"SPTT", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1},
    {"SPT3", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1}, {"SPT2", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1},
    {"SPT1", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1}, {"FOTH", GEN_RULE_ONE_CARD, -1, -1, -1},
    {"FOTE", GEN_RULE_ONE_CARD, -1, -1, -1},     {"NUTE", GEN_RULE_DOWN_ALT_COLOUR, -1, -1, -1},
    {"STRE", GEN_RULE_ONE_CARD, -1, -1, -1},     {"FOR8", GEN_RULE_ANY, -1, -1, -1},
    {"WAMO", GEN_RULE_ONE_CARD, -1, -1, -1},     {"RENO", GEN_RULE_DOWN_ALT_COLOUR, -1, -1, -1},
    {"LBLU", -1, GEN_RULE_ONE_CARD, -1, -1},     {"TSAD", -1, GEN_RULE_ONE_CARD, -1, -1},
    {"FANN", -1, GEN_RULE_ONE_CARD, -1, -1},     {"INTE", -1, GEN_RULE_ONE_CARD, -1, -1},
    {"SHAM", -1, GEN_RULE_ONE_CARD, -1, -1},     {"COLE", GEN_RULE_DOWN_IN_SUIT, -1, -1, -1},
};

const GameRules game_rules[] = {
    {"ACCO", -1, "w", '-'},       {"ACUP", -1, "w", 'd'},       {"AGBE", -1, "fw", 's'},      {"AGSO", -1, "fw", 's'},
    {"ALTE", 0, "fw", 's'},       {"BADO", -1, "fw", 's'},      {"BAGA", -1, "fw", 's'},      {"BARO", -1, "w", 'd'},
    {"BECA", -1, "fw", 's'},      {"BLHO", -1, "fw", 'u'},      {"BLAL", 1, "f1w", 's'},      {"BLBR", -1, "fw", 's'},
    {"BRIG", -1, "fw", 's'},      {"BRIS", 0, "fw", 'a'},       {"BUBI", -1, "fw", 's'},      {"CALC", -1, "fw", 'a'},
    {"CANF", -1, "f123w", 's'},   {"CAIS", -1, "fw", 's'},      {"CHSO", -1, "f123w", 's'},   {"CHS2", -1, "f123w", 's'},
    {"CICY", -1, "fw", 's'},      {"CLOC", -1, "whn", 's'},     {"COLE", 0, "fw", 's'},       {"COLR", -1, "fw", 's'},
    {"CRQU", 1, "f1w", 's'},      {"CRES", 3, "f123wc", 's'},   {"CRUL", -1, "f123wc", 's'},  {"CUWH", -1, "w", 's'},
    {"DEHN", 0, "fw", 's'},       {"DOKL", -1, "f123w", 's'},   {"DSCR", -1, "frw", 's'},     {"DSC2", -1, "frw", 's'},
    {"DOYU", -1, "fw", 's'},      {"EHVN", 0, "fw", 's'},       {"EIOF", -1, "fw", 's'},      {"FANN", -1, "fw", 's'},
    {"FLGA", -1, "fw", 's'},      {"FOR8", 0, "fw", 's'},       {"FOTH", 1, "f1w", 's'},      {"FOTE", 0, "fw", 's'},
    {"FRTO", -1, "w", 'd'},       {"FRCE", -1, "fw", 's'},      {"GAPS", 3, "123sw", '-'},    {"GARG", 1, "f1w", 's'},
    {"GIAN", -1, "fw", 's'},      {"GIZA", -1, "w", 'd'},       {"GOLF", -1, "w", 'd'},       {"GDMS", -1, "fw", 's'},
    {"GRCL", -1, "w", 's'},       {"HARP", 3, "f123w", 's'},    {"INTE", 2, "f12sw", 's'},    {"INCH", 0, "fw", 's'},
    {"KING", -1, "fw", 'a'},      {"KDN8", -1, "fw", 's'},      {"KLON", -1, "f123w", 's'},   {"KLO2", -1, "f123w", 's'},
    {"LBLU", 2, "f12sw", 's'},    {"LNIV", 2, "f12wc", 's'},    {"LAVE", 0, "fw", 's'},       {"LAV2", -1, "f123w", 's'},
    {"MART", -1, "fw", 's'},      {"MEMO", -1, "hnw", 'd'},     {"MEM2", -1, "hnw", 'd'},     {"MIMI", -1, "fw", 's'},
    {"MOCA", -1, "w", 'd'},       {"NEYO", 0, "fw", 's'},       {"NUTE", 0, "fw", 's'},       {"OSMO", -1, "f123w", 'k'},
    {"PEEK", -1, "f123w", 'k'},   {"PENG", -1, "fw", 's'},      {"PERS", 2, "f12wc", 's'},    {"POSH", -1, "w", 's'},
    {"POSQ", -1, "w", 's'},       {"PYRA", 2, "12w", 'd'},      {"QOIT", -1, "fw", 's'},      {"RENO", -1, "frw", 'a'},
    {"RUSO", -1, "fw", 's'},      {"SCOR", -1, "frw", 's'},     {"SCR2", -1, "frw", 's'},     {"SCII", -1, "frw", 's'},
    {"SCI2", -1, "frw", 's'},     {"SEAT", -1, "fw", 's'},      {"SHAM", -1, "fw", 's'},      {"SIMJ", -1, "w", 's'},
    {"SIMO", -1, "w", 's'},       {"SIRT", -1, "fw", 'a'},      {"SPID", -1, "frw", 's'},     {"SP3S", -1, "frw", 's'},
    {"SP2S", -1, "frw", 's'},     {"SP1S", -1, "frw", 's'},     {"SPTR", -1, "fw", 's'},      {"SPTD", -1, "frw", 's'},
    {"SPTT", -1, "frw", 's'},     {"SPT3", -1, "frw", 's'},     {"SPT2", -1, "frw", 's'},     {"SPT1", -1, "frw", 's'},
    {"SPCO", -1, "frw", 's'},     {"SCTD", -1, "frw", 's'},     {"SPIR", -1, "w", '-'},       {"STEP", 1, "f1w", 's'},
    {"STON", -1, "fw", 's'},      {"STRA", -1, "fw", 's'},      {"STRE", 0, "fw", 's'},       {"TBMI", -1, "frw", 's'},
    {"THCE", -1, "fw", 's'},      {"TSAD", 2, "f12swd", 's'},   {"TAPO", 0, "fw", 's'},       {"TOUR", 2, "f12wc", 's'},
    {"TRPE", -1, "hw", '-'},      {"TUTO", -1, "123w", 'd'},    {"TWEN", -1, "fw", 's'},      {"UNLI", -1, "f123w", 's'},
    {"WAMO", 0, "fw", 's'},       {"WASP", -1, "frw", 's'},     {"WCLF", 0, "fw", 's'},       {"YUKO", -1, "fw", 's'},
};

// A deal of each game won through the pointer: the seed and the won line the solver
// (tools/datagen/DgSolver.h) found for it, as moves "from.index>to" (a press on card index of
// pile from, the release on pile to) and "from.index" (a click). The lines were searched once:
// the audit run with CORVELLA_RULES_AUDIT_SEARCH=N tries the seeds from
// CORVELLA_RULES_AUDIT_SEARCH_FROM (1) to N in turn, each within CORVELLA_RULES_AUDIT_BUDGET
// (3000) positions, moves ordered by lookahead under CORVELLA_RULES_AUDIT_LOOKAHEAD=1, every card
// pressed for the moves a click alone makes (Aces Up's discard) under CORVELLA_RULES_AUDIT_PRESS=1,
// the top card of every pile and of the stock clicked, and the stock's card dragged, under
// CORVELLA_RULES_AUDIT_CLICK=1 (Memory's face-down cards, Strategy's piles, Poker's grid),
// the budget shared among CORVELLA_RULES_AUDIT_RESTARTS more searches in orders shaken by up to
// CORVELLA_RULES_AUDIT_JITTER (400), the moves from one build to a like one kept under
// CORVELLA_RULES_AUDIT_AIMLESS=1, and appends the row of the first won seed to the file CORVELLA_RULES_AUDIT_WON names; the search is
// deterministic, so the same sources give the same rows. Strategy's line is planned instead, the
// budget counting its placements (PlanStrategy below). Replaying a stored line costs far
// less than searching it again under the sanitizers.
//
// A row may also give the deck's order (a chosen deal): the cards from the bottom of the deck
// up, two characters a card, its rank (A 2-9 T J Q K) and its suit (h s d c, capitals for the
// cards the set-up deck marks as of a second deck). The game's own deal steps deal that order
// as they deal a shuffled deck (GenClass::SetChosenDeckOrder), and a chosen deal is also undone
// back to its deal. The games whose shuffled deals the solver does not win are won that way,
// their rows made by one of three switches, each writing to CORVELLA_RULES_AUDIT_WON:
// - CORVELLA_RULES_AUDIT_CHOOSE=CODE (Spider, Spider 3 and 2 Suits, Spiderette): the won line of
//   game CODE, whose deal is the same but whose suits are fewer (Spider One Suit for Spider), is
//   played again while each card is followed; every run the line moves together, and every run
//   it finishes, is given one suit of the game under audit, and the deck is laid so that the
//   same ranks come where the line found them (ChosenDeal below);
// - CORVELLA_RULES_AUDIT_LAID_OUT (Spider Triple Deck, the Spiders Crossings, Simon Jester,
//   Coleopter, Gaps; Crescent, Harp): a deal laid out card by card to be won by a line written
//   with it, or by the line that plays to the foundations first (LaidOutFor below); for Baroness,
//   Giza and Monte Carlo a deal laid out in pairs, its line planned from the table (PairLayoutFor
//   below);
// - CORVELLA_RULES_AUDIT_ORDERS=N: the solver searches N orders made from the set-up deck, upside
//   down or not, with a few cards swapped (SearchChosenOrders below).
// The Spider lines get one move more and its way back (WithAMixedRunDetour). Each row is
// written only after its line has won with every check on its deal.
struct WonDeal
{
    const char *code;
    unsigned seed;
    const char *line;
    const char *order = nullptr; // the chosen deck order, or none: the seed's shuffle
};
const WonDeal won_deals[] = {
#include "tests/rules/RulesAuditWonDeals.inc"
};

std::string EncodeLine(const std::vector<DgMove> &line)
{
    std::string out;
    for (const DgMove &m : line)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(m.from) + "." + std::to_string(m.index);
        if (!m.click)
            out += ">" + std::to_string(m.to);
    }
    return out;
}
std::vector<DgMove> DecodeLine(const char *text)
{
    std::vector<DgMove> out;
    const char *p = text;
    while (*p)
    {
        while (*p == ' ')
            p++;
        if (!*p)
            break;
        char *end = nullptr;
        DgMove m;
        m.from = (int)strtol(p, &end, 10);
        m.index = (int)strtol(end + 1, &end, 10);
        m.click = *end != '>';
        m.to = m.click ? m.from : (int)strtol(end + 1, &end, 10);
        out.push_back(m);
        p = end;
    }
    return out;
}
const char order_ranks[] = "A23456789TJQK";
const char order_suits[] = "hsdc"; // CARDS_SUIT_HEARTS, _SPADES, _DIAMONDS, _CLUBS

std::string EncodeOrder(const std::vector<_CardTiny> &order)
{
    std::string out;
    for (const _CardTiny &c : order)
    {
        out += order_ranks[c.rank - 1];
        out += c.second_deck ? (char)toupper(order_suits[c.suit]) : order_suits[c.suit];
    }
    return out;
}
// The cards of an order's text; none when the text is not an order.
std::vector<_CardTiny> DecodeOrder(const char *text)
{
    std::vector<_CardTiny> out;
    for (const char *p = text; p && p[0] && p[1]; p += 2)
    {
        const char *rank = strchr(order_ranks, p[0]), *suit = strchr(order_suits, tolower(p[1]));
        if (!rank || !suit)
            return {};
        out.push_back({(EngInt8)(suit - order_suits), (EngInt8)(rank - order_ranks + 1),
                       (EngUInt8)(isupper(p[1]) ? 1 : 0)});
    }
    return text && strlen(text) % 2 == 0 ? out : std::vector<_CardTiny>{};
}

// A text cut into quoted pieces of a readable width, at the places cut allows.
std::string QuotedPieces(const std::string &text, bool (*cut)(const std::string &, size_t))
{
    std::string out;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = std::min(text.size(), at + 96);
        while (end < text.size() && !cut(text, end))
            end++;
        out += "\n     \"" + text.substr(at, end - at) + "\"";
        at = end;
    }
    return out;
}
// The row of a won deal as it stands in the table, its line (and order) cut into pieces of a
// readable width.
std::string WonDealRow(const char *code, unsigned seed, const std::vector<DgMove> &line,
                       const std::vector<_CardTiny> &order = {})
{
    std::string row = std::string("    {\"") + code + "\", " + std::to_string(seed) + ",";
    row += QuotedPieces(EncodeLine(line), [](const std::string &t, size_t at) { return t[at] == ' '; });
    if (!order.empty())
        row += "," +
               QuotedPieces(EncodeOrder(order), [](const std::string &, size_t at) { return at % 2 == 0; });
    return row + "},";
}

int EnvInt(const char *name, int fallback)
{
    const char *v = getenv(name);
    return v && *v ? atoi(v) : fallback;
}

// A move as the player makes it: a press on a card (index) of a pile and a release on another,
// or a click (press and release) on a pile.
struct AuditMove
{
    int from = -1, index = -1, to = -1;
    bool click = false;
    int score = 0;
};

bool IsRed(int suit)
{
    return suit == CARDS_SUIT_HEARTS || suit == CARDS_SUIT_DIAMONDS;
}

// Card moves counting the moves that make up the stock again: the waste turned back, the fans
// gathered, a new deal of the gathered cards. Over the rules tests' instant moves, or over the
// game's own card animations for the redeals that gather the cards in one flight of the card
// set (the instant moves do not run those).
template <class Moves> class Counting : public Moves
{
public:
    using Moves::Moves;
    void SetupMoveNCardsFromWasteToDeck(int n, char block, float speed) override
    {
        toDeck++;
        Moves::SetupMoveNCardsFromWasteToDeck(n, block, speed);
    }
    void SetupMoveAllCardsFromFansToDeck(float speed) override
    {
        toDeck++;
        Moves::SetupMoveAllCardsFromFansToDeck(speed);
    }
    void SetupFromDeal(char newDeal) override
    {
        deals++;
        Moves::SetupFromDeal(newDeal);
    }
    int toDeck = 0, deals = 0;
};
using CountingAnim = Counting<InstantAnim>;
using CountingGameAnim = Counting<Anim>;

class RulesAuditTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        entry = &FullGameList[GetParam()];
        memset(&world.userInfo, 0, sizeof(world.userInfo));
        strcpy(world.userInfo.name, "Ann");
        world.options.undoLevel = 2; // every move may be taken back
        world.SetAnim(&anim);
    }
    void TearDown() override { GenClass::SetLayoutFilePath(nullptr); }

    // --- The player's hands: presses and releases as the pointer code delivers them ---

    // Lands every pending move, watching the stock grow, and runs the step after the last.
    void Settle()
    {
        auto land = [&]()
        {
            bool any = false;
            for (int i = 0; i < 1000 && anim.FinishAnimation(); i++)
            {
                any = true;
                deckHigh = std::max(deckHigh, (int)g->gen.deck.num_cards);
            }
            return any;
        };
        land();
        for (int i = 0; i < 50 && !g->gen.gameOver; i++)
        {
            g->RunAutoplayNow();
            if (!land())
                break;
        }
    }
    void Button(int place, int index, int pressed)
    {
        RulesPointerButton(g, place, index, pressed);
        Settle();
    }
    CardGroup *Pile(int place) { return RulesPileAt(g, place); }
    int TopIndex(int place)
    {
        CardGroup *p = Pile(place);
        return p && p->num_cards > 0 ? p->num_cards - 1 : -1;
    }
    std::vector<int> Places() { return RulesPilesInUse(g, false); }

    // Plays a move: the press, then (for a drag) the release over the target the pointer code
    // offers; the held cards go back when the release was refused. The undo point follows.
    void Play(const AuditMove &m)
    {
        PressChecked(m.from, m.index);
        if (m.click)
            Button(m.from, m.index, 0);
        else if (g->gen.selection.group.num_cards > 0)
        {
            g->UpdateDropTargetsList();
            g->chosenDropTarget = -1;
            for (int j = 0; j < g->dropTargetCount; j++)
                if (RulesPlaceOf(g->dropTargets[j]) == m.to)
                    g->chosenDropTarget = j;
            Button(m.to, TopIndex(m.to), 0);
        }
        if (g->gen.selection.group.num_cards > 0)
            g->RestoreTrialState();
        Settle();
        g->UndoAddPoint(0, 0, 0);
    }
    // A press; a face-down card is never lifted: the cards a press takes are face-up ones.
    void PressChecked(int place, int index)
    {
        CardGroup *source = Pile(place);
        auto hidden = [&]()
        {
            int n = 0;
            for (int i = 0; source && i < source->num_cards; i++)
                n += !source->card[i].face_up;
            return n;
        };
        const int hiddenBefore = hidden(), countBefore = source ? source->num_cards : 0;
        Button(place, index, 1);
        const int held = g->gen.selection.group.num_cards;
        if (held > 0 && source && source->num_cards == countBefore - held && hidden() < hiddenBefore)
            liftedHidden = "a face-down card lifted from " + std::to_string(place);
    }

    // --- The moves on offer, from the engine's own pointer lists ---

    // The moves the standard rules allow, asked without lifting the cards.
    std::vector<AuditMove> CheckedMoves()
    {
        std::vector<AuditMove> out;
        g->UpdatePickableCardsList();
        const std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
        const std::vector<int> places = Places();
        for (const _GenPointerEntry &p : pickables)
        {
            // The stock's own card is a move of its own where its rules let it be picked up (Poker
            // places it on the grid); elsewhere the stock is played by its click.
            if (p.emptyPile || (p.groupSet == GEN_SET_DECK && g->gen.vars.pickupDeck == GEN_RULE_NEVER))
                continue;
            const int from = RulesPlaceOf(p);
            g->currentPlace = from;
            g->currentCardIndex = p.cardIndex;
            if (!g->StdSelectionPickup(0, 1, 1, p.groupSet))
                continue;
            for (int to : places)
            {
                if (to == from || to == GEN_SET_DECK)
                    continue;
                g->currentPlace = to;
                if (g->StdSelectionDrop(0, 0, 2, g->GetGroupSetFromPlace(to), 0) != 1)
                    continue;
                AuditMove m;
                m.from = from;
                m.index = p.cardIndex;
                m.to = to;
                out.push_back(m);
            }
        }
        memset(&g->gen.selection.block, 0, sizeof(g->gen.selection.block));
        return out;
    }
    // The moves found by pressing: the targets the pointer code offers for the lifted cards.
    // A press that acts by itself is played there and then (true).
    bool PressedMoves(std::vector<AuditMove> *out, std::mt19937 *rng)
    {
        g->UpdatePickableCardsList();
        std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
        // A few of them, in random order: each press copies the whole game.
        std::shuffle(pickables.begin(), pickables.end(), *rng);
        if (pickables.size() > 4)
            pickables.resize(4);
        const std::vector<int> before = Snapshot();
        for (const _GenPointerEntry &p : pickables)
        {
            if (p.emptyPile || p.groupSet == GEN_SET_DECK)
                continue;
            const int from = RulesPlaceOf(p);
            Button(from, p.cardIndex, 1);
            if (g->gen.selection.group.num_cards > 0)
            {
                for (int j = 0; j < (g->UpdateDropTargetsList(), g->dropTargetCount); j++)
                {
                    AuditMove m;
                    m.from = from;
                    m.index = p.cardIndex;
                    m.to = RulesPlaceOf(g->dropTargets[j]);
                    if (m.to != from)
                        out->push_back(m);
                }
                g->RestoreTrialState();
            }
            else if (Snapshot() != before)
            {
                Button(from, p.cardIndex, 0);
                g->UndoAddPoint(0, 0, 0);
                return true;
            }
        }
        return false;
    }
    // How much a move helps: to the foundations above all, then turning a card or freeing a
    // pile, lengthening a run in suit; breaking a run or filling a space costs.
    int Score(const AuditMove &m)
    {
        CardGroup *source = Pile(m.from), *target = Pile(m.to);
        if (!source || !target || m.index < 0 || m.index >= source->num_cards)
            return -200;
        const int fromSet = g->GetGroupSetFromPlace(m.from), toSet = g->GetGroupSetFromPlace(m.to);
        if (fromSet == GEN_SET_FOUNDATION)
            return -150; // taking cards back from the foundations
        if (toSet == GEN_SET_FOUNDATION)
            return 300;
        const Card &card = source->card[m.index];
        int score = 0;
        if (m.index > 0)
        {
            const Card &below = source->card[m.index - 1];
            if (!below.face_up)
                score += 80;
            else if (below.rank == card.rank + 1)
                score -= below.suit == card.suit ? 60 : 25;
        }
        else if (target->num_cards > 0)
            score += 50;
        if (target->num_cards == 0)
            score -= 20;
        else if (target->card[target->num_cards - 1].suit == card.suit)
            score += 30 + 2 * (source->num_cards - m.index);
        if (fromSet == GEN_SET_WASTE || fromSet == GEN_SET_DECK)
            score += 25;
        if (fromSet == GEN_SET_CELL || fromSet == GEN_SET_RESERVE)
            score += 20;
        if (toSet == GEN_SET_CELL)
            score -= fromSet == GEN_SET_CELL ? 100 : 30;
        return score;
    }

    // One step of the player; false when nothing could be done.
    bool Step(std::mt19937 &rng)
    {
        const std::vector<int> before = Snapshot();
        std::vector<AuditMove> moves = CheckedMoves();
        // A move that takes back the last one is left out.
        moves.erase(std::remove_if(moves.begin(), moves.end(),
                                   [&](const AuditMove &m)
                                   { return m.from == last.to && m.to == last.from; }),
                    moves.end());
        const bool progress = rng() % 100 < 75;
        if (forceStock && (stockDeal || g->gen.deck.num_cards > 0 || g->gen.vars.deckInPlay))
        {
            Play({GEN_SET_DECK, -1, GEN_SET_DECK, true});
            if (Snapshot() != before)
                return true;
        }
        if (moves.empty() && progress && PressedMoves(&moves, &rng))
            return true;
        for (AuditMove &m : moves)
            m.score = Score(m) + (int)(rng() % 8);
        AuditMove chosen;
        const bool stock = g->gen.deck.num_cards > 0 || g->gen.vars.deckInPlay;
        if (progress && !moves.empty())
        {
            chosen =
                *std::max_element(moves.begin(), moves.end(),
                                  [](const AuditMove &a, const AuditMove &b) { return a.score < b.score; });
            // Shuffling cards between piles helps less than the stock.
            if (chosen.score < 40 && stock && rng() % 3)
                chosen = {GEN_SET_DECK, -1, GEN_SET_DECK, true};
        }
        else if (!moves.empty() && rng() % 3)
            chosen = moves[rng() % moves.size()];
        else if (stock && rng() % 2)
            chosen = {GEN_SET_DECK, -1, GEN_SET_DECK, true};
        else
        {
            // A click on some card of some pile (a buried one too: some games act on those).
            const std::vector<int> places = Places();
            const int place = places[rng() % places.size()];
            const int top = TopIndex(place);
            chosen = {place, top > 0 && rng() % 2 ? (int)(rng() % (top + 1)) : top, place, true};
        }
        if (!chosen.click)
            NoteRun(chosen);
        Play(chosen);
        if (Snapshot() == before)
        {
            // Nothing came of it: the stock, then a click on some pile.
            const std::vector<int> places = Places();
            const int place = places[rng() % places.size()];
            const int top = TopIndex(place);
            Play({GEN_SET_DECK, -1, GEN_SET_DECK, true});
            if (Snapshot() == before)
                Play({place, top > 0 && rng() % 2 ? (int)(rng() % (top + 1)) : top, place, true});
            return Snapshot() != before;
        }
        if (!chosen.click)
            last = chosen;
        return true;
    }

    // --- What must hold ---

    // Every pile's cards with their faces and decks, and the counters.
    std::vector<int> Snapshot()
    {
        std::vector<int> out;
        const _GenVars &v = g->gen.vars;
        out.insert(out.end(), {v.numFoundations, v.numCells, v.numTableaus, v.numFans, v.numReserves,
                               v.familyCounter, g->gen.gameOver});
        for (int place : Places())
        {
            CardGroup *p = Pile(place);
            out.push_back(p ? p->num_cards : -1);
            for (int i = 0; p && i < p->num_cards; i++)
                out.push_back(p->card[i].suit * 1000 + p->card[i].rank * 10 + p->card[i].face_up * 2 +
                              p->card[i].second_deck);
        }
        return out;
    }
    // The pick-up code the rules give a pile, or -1 when the table does not say.
    int RulesPickup(int place)
    {
        if (!pickups)
            return -1;
        switch (g->GetGroupSetFromPlace(place))
        {
            case GEN_SET_TABLEAU:
                return pickups->tableau;
            case GEN_SET_FAN:
                return pickups->fan;
            case GEN_SET_CELL:
                return pickups->cell;
            case GEN_SET_WASTE:
                return pickups->waste;
            default:
                return -1;
        }
    }
    // Before a drag: the run the player lifts must fit the pile's pick-up code by the rules.
    void NoteRun(const AuditMove &m)
    {
        CardGroup *p = Pile(m.from);
        const int code = RulesPickup(m.from);
        if (!p || code < 0 || m.index < 0 || m.index >= p->num_cards)
            return;
        const int run = p->num_cards - m.index;
        bool fits = true;
        for (int i = m.index + 1; i < p->num_cards && fits; i++)
        {
            const Card &a = p->card[i - 1], &b = p->card[i];
            switch (code)
            {
                case GEN_RULE_ONE_CARD:
                    fits = false;
                    break;
                case GEN_RULE_DOWN_ALT_COLOUR:
                    fits = b.rank == a.rank - 1 && IsRed(a.suit) != IsRed(b.suit);
                    break;
                case GEN_RULE_DOWN_IN_SUIT:
                    fits = b.rank == a.rank - 1 && a.suit == b.suit;
                    break;
                default:
                    break;
            }
        }
        pendingRunCheck = fits ? ""
                               : "a run of " + std::to_string(run) + " from " + std::to_string(m.from) +
                                     " offered against its pick-up code " + std::to_string(code);
    }
    void ExpectCodesAsRules(const std::string &stage)
    {
        if (!pickups)
            return;
        const _GenVars &v = g->gen.vars;
        auto expect = [&](int want, int have, const char *what)
        {
            if (want >= 0)
            {
                EXPECT_EQ(have, want) << what << " " << stage;
            }
        };
        expect(pickups->tableau, v.pickupTableau, "tableau pick-up code");
        expect(pickups->fan, v.pickupFan, "fan pick-up code");
        expect(pickups->cell, v.pickupCell, "cell pick-up code");
        expect(pickups->waste, v.pickupWaste, "waste pick-up code");
    }
    // Every card of the decks once; faces; foundations; capacities; the win.
    void ExpectSound(const std::string &stage, bool stockOrRedeal)
    {
        ASSERT_TRUE(g->CardsDoIntegrityCheck(stage.c_str())) << stage;
        ASSERT_EQ(g->gen.selection.group.num_cards, 0) << stage;
        const _GenVars &v = g->gen.vars;
        std::map<int, int> seen;
        int total = 0;
        for (int place : Places())
        {
            CardGroup *p = Pile(place);
            ASSERT_NE(p, nullptr) << place;
            EXPECT_LE(p->num_cards, p->GetMaxCards()) << "pile " << place << " over its capacity " << stage;
            for (int i = 0; i < p->num_cards; i++)
                seen[p->card[i].suit * 100 + p->card[i].rank]++, total++;
        }
        (void)v;
        // The cards of the decks are those dealt: each suit and rank as often as the decks have
        // it (a one-suit game has its one suit eight times).
        if (dealtCards.empty())
            dealtCards = seen;
        EXPECT_EQ(seen, dealtCards) << stage;
        ExpectFoundationsInOrder(stage);
        if (!stockOrRedeal && !(rules && rules->Has('h')))
            ExpectHiddenCardsStayed(stage);
        // A playback (the solver's and the won lines' world) notes the win instead of ending the
        // game: a win declared there must hold too, wherever in the line it comes.
        if (DgIsWon(g))
        {
            EXPECT_TRUE(WinHolds()) << "declared won " << stage;
        }
        ExpectCodesAsRules(stage);
    }
    // Each foundation: the ranks go by one step (the same all the way, wrapping past the king),
    // the suits in suit, in alternating colours or (where its rules let any suit follow) as
    // they come. Discard piles are not built.
    void ExpectFoundationsInOrder(const std::string &stage)
    {
        if (discardFoundations || !rules)
            return;
        for (int f = 0; f < g->gen.vars.numFoundations; f++)
        {
            const CardGroup &p = g->gen.foundations[f];
            const std::string fault = FoundationFault(std::vector<Card>(p.card, p.card + p.num_cards));
            EXPECT_EQ(fault, "") << "foundation " << f << " " << stage;
        }
    }
    // What is wrong with a foundation of these cards (bottom first), or "".
    std::string FoundationFault(const std::vector<Card> &cards)
    {
        if (cards.size() < 2)
            return "";
        const int step = (cards[1].rank - cards[0].rank + 13) % 13;
        bool sameSuit = true, alternating = true, ranks = step != 0 || rules->foundations == 'k';
        for (size_t i = 1; i < cards.size(); i++)
        {
            const int d = (cards[i].rank - cards[i - 1].rank + 13) % 13;
            if (rules->foundations == 'u')
                ranks = ranks && (d == 1 || d == 12);
            else if (rules->foundations != 'k')
                ranks = ranks && d == step;
            sameSuit = sameSuit && cards[i].suit == cards[i - 1].suit;
            alternating = alternating && IsRed(cards[i].suit) != IsRed(cards[i - 1].suit);
        }
        if (!ranks)
            return "out of rank order";
        if (!sameSuit && !alternating && rules->foundations == 's')
            return "out of suit order";
        return "";
    }
    // Every move the engine offers onto a foundation keeps it in order: the moves there are
    // checked in every position of a won line, where foundations are long, and not only the
    // ones the line plays.
    void ExpectOfferedFoundationMovesInOrder(const std::string &stage)
    {
        if (discardFoundations || !rules)
            return;
        for (const AuditMove &m : CheckedMoves())
        {
            if (g->GetGroupSetFromPlace(m.to) != GEN_SET_FOUNDATION)
                continue;
            CardGroup *source = Pile(m.from), *target = Pile(m.to);
            if (!source || !target || m.index < 0 || m.index >= source->num_cards)
                continue;
            std::vector<Card> cards(target->card, target->card + target->num_cards);
            cards.insert(cards.end(), source->card + m.index, source->card + source->num_cards);
            const std::string fault = FoundationFault(cards);
            EXPECT_EQ(fault, "") << "a move from " << m.from << " card " << m.index << " onto foundation "
                                 << m.to - GEN_SET_FOUNDATION << " offered " << stage;
        }
    }
    // A face-down card of the table (not the stock or the waste) is where it was, or turned
    // there.
    void ExpectHiddenCardsStayed(const std::string &stage)
    {
        for (const HiddenCard &h : hidden)
        {
            CardGroup *p = Pile(h.place);
            const bool there = p && h.index < p->num_cards && p->card[h.index].suit == h.suit &&
                               p->card[h.index].rank == h.rank;
            EXPECT_TRUE(there) << "the face-down card " << h.suit << "/" << h.rank << " left pile " << h.place
                               << " " << stage;
        }
    }
    struct HiddenCard
    {
        int place, index, suit, rank;
    };
    void NoteHiddenCards()
    {
        hidden.clear();
        for (int place : Places())
        {
            const int set = g->GetGroupSetFromPlace(place);
            if (set == GEN_SET_DECK || set == GEN_SET_WASTE)
                continue;
            CardGroup *p = Pile(place);
            for (int i = 0; p && i < p->num_cards; i++)
                if (!p->card[i].face_up)
                    hidden.push_back({place, i, p->card[i].suit, p->card[i].rank});
        }
    }
    int OnFoundations()
    {
        int n = 0;
        for (int f = 0; f < g->gen.vars.numFoundations; f++)
            n += g->gen.foundations[f].num_cards;
        return n;
    }
    // The game's own win: every card on the foundations, unless its rules end otherwise (the
    // pyramid or the peaks cleared, Golf's columns cleared, Aces Up's four aces left alone and swept,
    // Clock's hours all turned, Simple Simon's suits built on the table, Curds and Whey's
    // columns of thirteen, Accordion's one pile, Gaps' rows in suit from their 2s).
    bool WinHolds()
    {
        const std::string code = entry->code;
        const _GenVars &v = g->gen.vars;
        int onTable = 0;
        for (int i = 0; i < v.numTableaus; i++)
            onTable += g->gen.tableaus[i].num_cards;
        int inPyramid = 0;
        for (int i = 0; i < v.numFans; i++)
            inPyramid += g->gen.fans[i].num_cards;
        for (int i = 0; i < v.numReserves; i++)
            inPyramid += g->gen.reserves[i].num_cards;
        if (code == "PYRA" || code == "TUTO" || code == "GIZA" || code == "TRPE")
            return inPyramid == 0;
        if (code == "GOLF")
            return onTable == 0;
        if (code == "SIMO" || code == "SIMJ")
        {
            // Every suit built king to ace on a pile of its own, and nothing else on the table.
            int suits = 0;
            for (int i = 0; i < v.numTableaus; i++)
            {
                const CardGroup &t = g->gen.tableaus[i];
                if (t.num_cards == 0)
                    continue;
                for (int c = 0; c < t.num_cards; c++)
                    if (t.num_cards != 13 || t.card[c].rank != 13 - c || t.card[c].suit != t.card[0].suit)
                        return false;
                suits++;
            }
            return suits == v.numCards / 13;
        }
        if (code == "ACCO" || code == "SPIR")
        {
            // One pile left of all the cards.
            int piles = 0;
            for (int i = 0; i < v.numTableaus; i++)
                piles += g->gen.tableaus[i].num_cards > 0;
            return piles == 1 && onTable == v.numCards;
        }
        if (code == "CUWH")
        {
            // Every column of thirteen cards or none.
            for (int i = 0; i < v.numTableaus; i++)
                if (g->gen.tableaus[i].num_cards != 0 && g->gen.tableaus[i].num_cards != 13)
                    return false;
            return true;
        }
        if (code == "CLOC")
        {
            // Every hour's pile holds its four cards of that rank, all turned.
            for (int i = 0; i < 12; i++)
            {
                const CardGroup &fan = g->gen.fans[i];
                bool full = fan.num_cards >= 4;
                for (int c = 0; c < fan.num_cards && full; c++)
                    full = fan.card[c].face_up && fan.card[c].rank == i + 1;
                if (!full)
                    return false;
            }
            return true;
        }
        if (code == "ACUP")
        {
            // The four aces left alone are swept onto the discard pile after the other cards.
            const CardGroup &discard = g->gen.foundations[0];
            bool acesLast = discard.num_cards == v.numCards;
            for (int c = discard.num_cards - 4; acesLast && c < discard.num_cards; c++)
                acesLast = c >= 0 && discard.card[c].rank == 1;
            return acesLast && onTable == 0;
        }
        if (code == "POSQ" || code == "POSH")
        {
            // Every square of the grid holds a card.
            for (int i = 0; i < v.numReserves; i++)
                if (g->gen.reserves[i].num_cards != 1)
                    return false;
            return v.numReserves == 25;
        }
        if (code == "BARO" || code == "MOCA")
            // Every card on the discard pile.
            return onTable == 0 && v.numReserves > 0 && g->gen.reserves[0].num_cards == v.numCards;
        if (code == "GAPS")
            return GapsRowsInOrder();
        if (code == "MEMO" || code == "MEM2")
            // Every pair found: the grid is empty, its cards all on the pile of found pairs.
            return onTable == 0 && g->gen.reserves[0].num_cards == v.numTableaus;
        return OnFoundations() == v.numCards;
    }

    // Gaps' win: each row of thirteen holds its suit's 2 to king, one card a place from its
    // first column, its last place left empty.
    bool GapsRowsInOrder()
    {
        if (g->gen.vars.numTableaus != 52)
            return false;
        for (int r = 0; r < 4; r++)
        {
            const CardGroup *row = &g->gen.tableaus[r * 13];
            for (int c = 0; c < 12; c++)
                if (row[c].num_cards != 1 || row[c].card[0].rank != c + 2 ||
                    row[c].card[0].suit != row[0].card[0].suit)
                    return false;
            if (row[12].num_cards != 0)
                return false;
        }
        return true;
    }

    void Count(AuditEvent e) { reached[e]++; }
    void CountReached(const bool reachedHere[EV_COUNT])
    {
        for (int e = 0; e < EV_COUNT; e++)
            if (reachedHere[e])
                Count((AuditEvent)e);
    }
    // The recordings' world runs its card animations on a 1/60 s frame clock.
    struct FrameClock
    {
        float was = eng_main_frame_period;
        FrameClock() { eng_main_frame_period = 1.0f / 60; }
        ~FrameClock() { eng_main_frame_period = was; }
    };

    // The solver's search for a won line of the deal, in a world of its own (the recordings'
    // world: the game's card animations with no window). Autoplay is left at its lowest level,
    // as in the random deals: every card the line moves is a move of its own, and a face-down
    // card never leaves its pile within one.
    static DgSolveResult Solve(DgPlayWorld &w, const char *code, unsigned seed, long positions, bool lookahead)
    {
        w.gameOptions.autoplayLevel = 0;
        DgSolver solver(w);
        DgSolverLimits limits;
        limits.maxPositions = positions;
        limits.lookahead = lookahead;
        limits.pressEvery = EnvInt("CORVELLA_RULES_AUDIT_PRESS", 0) != 0;
        limits.clickPiles = EnvInt("CORVELLA_RULES_AUDIT_CLICK", 0) != 0;
        limits.restarts = EnvInt("CORVELLA_RULES_AUDIT_RESTARTS", 0);
        limits.keepAimless = EnvInt("CORVELLA_RULES_AUDIT_AIMLESS", 0) != 0;
        limits.jitter = EnvInt("CORVELLA_RULES_AUDIT_JITTER", limits.jitter);
        limits.safetySeconds = 600;
        return solver.Solve(code, seed, limits);
    }
    // Strategy's line, planned rather than searched (the solver's search does not find one):
    // with the order of the stock known, each card the stock shows is clicked onto one of the
    // eight piles so that, once the stock is used up, the piles play off to the foundations in
    // suit order: no card may end up needed, through its suit and the cards above it, before a
    // card it lies on. The piles are played off in an order chosen first; each card goes on
    // the pile whose top card comes next after it in that order, else on a free pile (the
    // fewest piles that order allows), and where that fails other piles are tried, depth
    // first, within a budget of placements.
    static DgSolveResult PlanStrategy(DgPlayWorld &w, unsigned seed, long budget)
    {
        DgSolveResult r;
        w.gameOptions.autoplayLevel = 0;
        if (!w.Deal("STRA", seed))
            return r;
        GenClass *g = w.gen.get();
        const CardGroup &stock = g->gen.waste;
        const int piles = g->gen.vars.numTableaus;
        // The cards in the order the stock shows them; its aces go to the foundations by themselves.
        std::vector<int> order;
        for (int i = stock.num_cards - 1; i >= 0; i--)
            if (stock.card[i].rank != 1)
                order.push_back(stock.card[i].suit * 13 + stock.card[i].rank - 1);
        // needs[x]: the cards that must be played before card x, its suit's lower card and the
        // cards laid on it.
        std::vector<std::vector<int>> needs(52);
        for (int c = 0; c < 52; c++)
            if (c % 13 > 1)
                needs[c].push_back(c - 1);
        // The order the piles will be played off in, worked out from its end: of each suit's
        // highest card not yet given a turn, the one the stock shows first goes last.
        std::vector<int> shown(52, 0), turn(52, 0);
        for (size_t k = 0; k < order.size(); k++)
            shown[order[k]] = (int)k;
        int highest[4] = {12, 12, 12, 12};
        for (int t = (int)order.size() - 1; t >= 0; t--)
        {
            int best = -1;
            for (int suit = 0; suit < 4; suit++)
                if (highest[suit] >= 1 &&
                    (best < 0 || shown[suit * 13 + highest[suit]] < shown[best * 13 + highest[best]]))
                    best = suit;
            turn[best * 13 + highest[best]--] = t;
        }
        std::vector<std::vector<int>> pile(piles);
        auto needsBefore = [&](int from, int card)
        {
            std::vector<char> seen(52, 0);
            std::vector<int> todo = {from};
            while (!todo.empty())
            {
                const int x = todo.back();
                todo.pop_back();
                if (x == card)
                    return true;
                if (seen[x])
                    continue;
                seen[x] = 1;
                for (int y : needs[x])
                    todo.push_back(y);
            }
            return false;
        };
        std::vector<int> chosen;
        long tried = 0;
        std::function<bool(size_t)> place = [&](size_t k)
        {
            if (k == order.size())
                return true;
            if (++tried > budget)
                return false;
            const int c = order[k];
            struct Choice
            {
                int pile, cost;
            };
            std::vector<Choice> choices;
            bool free = false;
            for (int p = 0; p < piles; p++)
            {
                if (pile[p].empty())
                {
                    if (!free)
                        choices.push_back({p, 100});
                    free = true;
                    continue;
                }
                const int t = pile[p].back();
                if (needsBefore(c, t))
                    continue;
                // Best on the card played next after it, a free pile when none is played later.
                const int gap = turn[t] - turn[c];
                choices.push_back({p, gap > 0 ? gap : 200 - gap});
            }
            std::stable_sort(choices.begin(), choices.end(),
                             [](const Choice &a, const Choice &b) { return a.cost < b.cost; });
            for (const Choice &ch : choices)
            {
                const int p = ch.pile;
                if (!pile[p].empty())
                    needs[pile[p].back()].push_back(c);
                pile[p].push_back(c);
                chosen.push_back(p);
                if (place(k + 1))
                    return true;
                chosen.pop_back();
                pile[p].pop_back();
                if (!pile[p].empty())
                    needs[pile[p].back()].pop_back();
            }
            return false;
        };
        r.positions = 0;
        if (!place(0))
            return r;
        std::vector<int> height(piles, 0);
        for (int p : chosen)
        {
            DgMove m;
            m.from = m.to = GEN_SET_TABLEAU + p;
            m.index = height[p] - 1;
            m.click = true;
            height[p]++;
            r.line.push_back(m);
        }
        r.positions = tried;
        r.won = true;
        return r;
    }
    // Points the checks at the engine of another world, from its deal on, for a scope.
    struct AuditedIn
    {
        AuditedIn(RulesAuditTest &test, GenClass *other) : t(test), was(test.g)
        {
            t.g = other;
            t.dealtCards.clear();
        }
        ~AuditedIn() { t.g = was; }
        AuditedIn(const AuditedIn &) = delete;
        AuditedIn &operator=(const AuditedIn &) = delete;
        RulesAuditTest &t;
        GenClass *was;
    };
    // Plays a won line on a fresh deal through the same pointer steps as the solver (and, as it
    // found them, to the same tables), with what must hold checked after every move, and notes
    // the events it reached.
    void PlayWonLine(DgPlayWorld &w, unsigned seed, const std::vector<DgMove> &line,
                     const std::vector<uint64_t> &prints, bool reachedHere[EV_COUNT],
                     const std::vector<_CardTiny> &order = {})
    {
        w.gen->SetChosenDeckOrder(order);
        ASSERT_TRUE(w.Deal(entry->code, seed));
        ASSERT_TRUE(order.empty() || w.gen->ChosenDeckOrderLaid()) << "the chosen order was not laid";
        const AuditedIn audited(*this, w.gen.get());
        const std::string deal =
            std::string(order.empty() ? "won deal " : "chosen deal ") + std::to_string(seed);
        ASSERT_NO_FATAL_FAILURE(ExpectSound(deal + " dealt", true));
        int redeals = 0;
        for (size_t i = 0; i < line.size(); i++)
        {
            const std::string stage = deal + " move " + std::to_string(i + 1);
            const int deckBefore = g->gen.deck.num_cards, counterBefore = g->gen.vars.familyCounter;
            int foundBefore[GEN_MAX_FOUNDATIONS];
            for (int f = 0; f < g->gen.vars.numFoundations; f++)
                foundBefore[f] = g->gen.foundations[f].num_cards;
            NoteHiddenCards();
            if (getenv("AUDIT_DEBUG"))
            {
                const DgMove &m = line[i];
                printf("move %zu: %d/%d -> %d click %d\n", i + 1, m.from, m.index, m.to, m.click);
                for (int place : Places())
                {
                    CardGroup *p = Pile(place);
                    printf("  %d:", place);
                    for (int c = 0; p && c < p->num_cards; c++)
                        printf(" %d.%d%s", p->card[c].suit, p->card[c].rank, p->card[c].face_up ? "" : "d");
                    printf("\n");
                }
            }
            const uint64_t before = DgPositionPrint(g);
            ASSERT_TRUE(DgPlayMove(w, line[i], true)) << stage;
            ASSERT_NE(before, DgPositionPrint(g)) << stage << " changed nothing";
            if (i < prints.size())
            {
                ASSERT_EQ(prints[i], DgPositionPrint(g)) << stage << " came to another table";
            }
            const bool redeal = g->gen.deck.num_cards > deckBefore;
            ASSERT_NO_FATAL_FAILURE(ExpectSound(stage, redeal || deckBefore != g->gen.deck.num_cards ||
                                                           counterBefore != g->gen.vars.familyCounter));
            ExpectOfferedFoundationMovesInOrder(stage);
            if (::testing::Test::HasFailure())
                return;
            if (redeal && ++redeals <= 3)
                reachedHere[EV_REDEAL1 + redeals - 1] = true;
            NoteFoundationEvents(foundBefore, reachedHere);
        }
        if (getenv("AUDIT_DEBUG"))
            for (int place : Places())
            {
                CardGroup *p = Pile(place);
                printf("  end %d:", place);
                for (int c = 0; p && c < p->num_cards; c++)
                    printf(" %d.%d%s", p->card[c].suit, p->card[c].rank, p->card[c].face_up ? "" : "d");
                printf("\n");
            }
        EXPECT_TRUE(DgIsWon(g)) << deal << " not won at the end of its line";
        if (DgIsWon(g))
        {
            EXPECT_TRUE(WinHolds()) << deal << " declared won";
            reachedHere[EV_WIN] = true;
        }
    }
    // A deal in the recordings' world (the game's own animations) where the stock is taken
    // whenever it does something, else the best move the engine offers: the redeals that gather
    // the cards in one flight of the card set. A redeal is a new deal of the gathered cards,
    // cards made up into the stock, or the rules' count of redeals going down.
    void PlayStockLine(unsigned seed, bool reachedHere[EV_COUNT])
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        auto counting = std::make_unique<CountingGameAnim>(&w);
        CountingGameAnim *counted = counting.get();
        w.anim = std::move(counting);
        w.anim->Reset();
        ASSERT_TRUE(w.Deal(entry->code, seed));
        const AuditedIn audited(*this, w.gen.get());
        const std::string deal = "stock deal " + std::to_string(seed);
        ASSERT_NO_FATAL_FAILURE(ExpectSound(deal + " dealt", true));
        int redeals = 0;
        for (int step = 0; step < 200 && !DgIsWon(g) && redeals < 3; step++)
        {
            const std::string stage = deal + " step " + std::to_string(step);
            const int counterBefore = g->gen.vars.familyCounter, deckBefore = g->gen.deck.num_cards;
            const int toDeckBefore = counted->toDeck, dealsBefore = counted->deals;
            const uint64_t before = DgPositionPrint(g);
            NoteHiddenCards();
            DgMove stock;
            stock.from = stock.to = GEN_SET_DECK;
            stock.click = true;
            DgPlayMove(w, stock, true);
            if (DgPositionPrint(g) == before)
            {
                std::vector<AuditMove> moves = CheckedMoves();
                if (moves.empty())
                    break;
                for (AuditMove &m : moves)
                    m.score = Score(m);
                const AuditMove best = *std::max_element(moves.begin(), moves.end(),
                                                         [](const AuditMove &a, const AuditMove &b)
                                                         { return a.score < b.score; });
                DgMove m;
                m.from = best.from;
                m.index = best.index;
                m.to = best.to;
                ASSERT_TRUE(DgPlayMove(w, m, true)) << stage;
            }
            const bool redeal = counted->toDeck > toDeckBefore || counted->deals > dealsBefore ||
                                g->gen.vars.familyCounter < counterBefore;
            ASSERT_NO_FATAL_FAILURE(ExpectSound(stage, redeal || deckBefore != g->gen.deck.num_cards ||
                                                           counterBefore != g->gen.vars.familyCounter));
            if (redeal)
            {
                redeals++;
                maxRedeals = std::max(maxRedeals, redeals);
                reachedHere[EV_REDEAL1 + redeals - 1] = true;
            }
        }
        if (rules->redeals >= 0 && redeals == rules->redeals)
        {
            // Taken once more, the stock does nothing past the bound.
            const int before = counted->toDeck + counted->deals, counterBefore = g->gen.vars.familyCounter;
            DgMove stock;
            stock.from = stock.to = GEN_SET_DECK;
            stock.click = true;
            DgPlayMove(w, stock, true);
            EXPECT_EQ(counted->toDeck + counted->deals, before) << deal << ": a redeal past the rules' bound";
            EXPECT_EQ(g->gen.vars.familyCounter, counterBefore) << deal << ": a redeal past the rules' bound";
        }
    }
    // --- Chosen deals: a deck order laid in place of the shuffle ---

    // A chosen deal undone back to its deal: the line's first moves (80, enough for its stock
    // and its first builds, and short of the undo list's length), then every undo, give back
    // the deal as the chosen order laid it, each card with its deck.
    void ExpectChosenDealUndoneToItsDeal(unsigned seed, const std::vector<DgMove> &line,
                                         const std::vector<_CardTiny> &order)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        w.options.undoLevel = 2;
        w.gen->SetChosenDeckOrder(order);
        ASSERT_TRUE(w.Deal(entry->code, seed));
        ASSERT_TRUE(w.gen->ChosenDeckOrderLaid());
        const AuditedIn audited(*this, w.gen.get());
        const std::vector<int> dealt = Snapshot();
        const size_t moves = std::min(line.size() - 1, (size_t)80);
        for (size_t i = 0; i < moves; i++)
        {
            ASSERT_TRUE(DgPlayMove(w, line[i], true)) << "chosen deal " << seed << " move " << i + 1;
            g->UndoAddPoint(0, 0, 0);
        }
        int undos = 0;
        for (; undos < GEN_UNDO_MAX_POINTS + 10 && g->CanUndo(nullptr); undos++)
        {
            g->Undo();
            w.SettleAtOnce();
        }
        EXPECT_GT(undos, 0) << "chosen deal " << seed;
        EXPECT_EQ(Snapshot(), dealt) << "chosen deal " << seed << " undone to the deal after " << moves
                                     << " moves";
    }

    // Every place of a game's table with its cards' ids, as a won line is followed card by card.
    using FollowedTable = std::map<int, std::vector<int>>;
    static int Root(std::vector<int> &joined, int id)
    {
        while (joined[(size_t)id] != id)
            id = joined[(size_t)id] = joined[(size_t)joined[(size_t)id]];
        return id;
    }
    // The set-up deck of this game's deal from a seed: its cards in the order the shuffle
    // starts from (the world is left with that deal).
    std::vector<_CardTiny> SetUpDeck(DgPlayWorld &w, unsigned seed)
    {
        EXPECT_TRUE(w.Deal(entry->code, seed));
        GenClass *t = w.gen.get();
        t->gen.deck.num_cards = (short)t->gen.vars.numCards;
        t->SetupDeck();
        std::vector<_CardTiny> setup;
        for (int i = 0; i < t->gen.deck.num_cards; i++)
            setup.push_back({(EngInt8)t->gen.deck.card[i].suit, (EngInt8)t->gen.deck.card[i].rank,
                             (EngUInt8)t->gen.deck.card[i].second_deck});
        EXPECT_TRUE(w.Deal(entry->code, seed));
        return setup;
    }
    // A search for a chosen deal the solver wins: the set-up deck of seed 1, upside down for odd
    // tries, with k of its cards swapped at random (k from 0 up, four tries each), each searched
    // within the budget; the row of the first won one is appended to the file
    // CORVELLA_RULES_AUDIT_WON names.
    void SearchChosenOrders(int tries, long budget, bool lookahead, bool reachedHere[EV_COUNT])
    {
        DgPlayWorld setupWorld;
        const std::vector<_CardTiny> setup = SetUpDeck(setupWorld, 1);
        for (int attempt = 0; attempt < tries; attempt++)
        {
            const int swaps = attempt / 4;
            std::vector<_CardTiny> order = setup;
            if (attempt % 2)
                std::reverse(order.begin(), order.end());
            std::mt19937 rng(9000 + attempt);
            for (int k = 0; k < swaps; k++)
                std::swap(order[rng() % order.size()], order[rng() % order.size()]);
            printf("[ search   ] %s chosen order %d (%d swaps%s)\n", entry->code, attempt, swaps,
                   attempt % 2 ? ", upside down" : "");
            if (SearchChosenOrder(order, budget, lookahead, reachedHere) || ::testing::Test::HasFailure())
                return;
        }
    }
    // The solver's search on a deal of seed 1 laid in the order; true when won, its line then
    // played with every check, and its row appended to the file CORVELLA_RULES_AUDIT_WON names.
    bool SearchChosenOrder(const std::vector<_CardTiny> &order, long budget, bool lookahead,
                           bool reachedHere[EV_COUNT])
    {
        if (order.empty())
            return false;
        DgPlayWorld w;
        w.gen->SetChosenDeckOrder(order);
        const DgSolveResult r = Solve(w, entry->code, 1, budget, lookahead);
        printf("[ search   ] %s chosen order: %s, %ld positions, %.1f s\n", entry->code, r.won ? "won" : "not won",
               r.positions, r.seconds);
        fflush(stdout);
        if (!r.won)
            return false;
        DgPlayWorld fresh;
        PlayWonLine(fresh, 1, r.line, r.prints, reachedHere, order);
        if (::testing::Test::HasFailure())
            return false;
        ExpectChosenDealUndoneToItsDeal(1, r.line, order);
        if (const char *report = getenv("CORVELLA_RULES_AUDIT_WON"))
            if (FILE *f = fopen(report, "a"))
            {
                fprintf(f, "%s\n", WonDealRow(entry->code, 1, r.line, order).c_str());
                fclose(f);
            }
        return true;
    }

    // Plays the won line of another game whose deal deals the same places (a Spider with fewer
    // suits), following every card: the ids of the cards at each place of its deal, and, for
    // every card, the card it is joined with (run moved together or finished together). Empty
    // (with a failure) when the table stops matching what the line is followed by.
    bool FollowLine(const WonDeal &source, FollowedTable *dealtIds, std::vector<int> *ranks,
                    std::vector<int> *joined)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        EXPECT_TRUE(w.Deal(source.code, source.seed)) << source.code;
        GenClass *s = w.gen.get();
        FollowedTable table;
        for (int place : RulesPilesInUse(s, true))
        {
            CardGroup *p = RulesPileAt(s, place);
            for (int i = 0; p && i < p->num_cards; i++)
            {
                table[place].push_back((int)ranks->size());
                ranks->push_back(p->card[i].rank);
            }
            if (p)
                table[place];
        }
        *dealtIds = table;
        joined->resize(ranks->size());
        for (size_t i = 0; i < joined->size(); i++)
            (*joined)[i] = (int)i;
        auto join = [&](const std::vector<int> &ids)
        {
            for (size_t i = 1; i < ids.size(); i++)
                (*joined)[(size_t)Root(*joined, ids[i])] = Root(*joined, ids[0]);
        };
        const std::vector<DgMove> line = DecodeLine(source.line);
        for (size_t m = 0; m < line.size(); m++)
        {
            const DgMove &move = line[m];
            const std::string stage = std::string(source.code) + " move " + std::to_string(m + 1);
            std::map<int, int> before;
            for (auto &[place, ids] : table)
                before[place] = (int)ids.size();
            EXPECT_TRUE(DgPlayMove(w, move, true)) << stage;
            if (move.click && move.from == GEN_SET_DECK)
            {
                // The stock deals its top card onto the first tableau, the next onto the second...
                std::vector<int> &deck = table[GEN_SET_DECK];
                for (int t = 0; t < s->gen.vars.numTableaus && !deck.empty(); t++)
                {
                    if (s->gen.tableaus[t].num_cards == before[GEN_SET_TABLEAU + t])
                        continue;
                    table[GEN_SET_TABLEAU + t].push_back(deck.back());
                    deck.pop_back();
                }
            }
            else if (!move.click)
            {
                std::vector<int> &from = table[move.from];
                const std::vector<int> run(from.begin() + move.index, from.end());
                from.resize((size_t)move.index);
                table[move.to].insert(table[move.to].end(), run.begin(), run.end());
                join(run);
            }
            // A finished run leaves its tableau for a foundation by itself.
            for (int t = 0; t < s->gen.vars.numTableaus; t++)
            {
                std::vector<int> &tab = table[GEN_SET_TABLEAU + t];
                if ((int)tab.size() - s->gen.tableaus[t].num_cards != 13)
                    continue;
                for (int f = 0; f < s->gen.vars.numFoundations; f++)
                    if (table[GEN_SET_FOUNDATION + f].empty() && s->gen.foundations[f].num_cards == 13)
                    {
                        // Card by card from the top, or the run whole.
                        std::vector<int> &found = table[GEN_SET_FOUNDATION + f];
                        found.assign(tab.end() - 13, tab.end());
                        if (s->gen.foundations[f].card[0].rank != (*ranks)[(size_t)found[0]])
                            std::reverse(found.begin(), found.end());
                        tab.resize(tab.size() - 13);
                        join(table[GEN_SET_FOUNDATION + f]);
                        break;
                    }
            }
            for (auto &[place, ids] : table)
            {
                CardGroup *p = RulesPileAt(s, place);
                bool same = p && p->num_cards == (int)ids.size();
                for (int i = 0; same && i < p->num_cards; i++)
                    same = p->card[i].rank == (*ranks)[(size_t)ids[(size_t)i]];
                if (!same)
                {
                    ADD_FAILURE() << stage << ": place " << place << " is not as the line was followed";
                    return false;
                }
            }
        }
        EXPECT_TRUE(DgIsWon(s)) << source.code << " not won at the end of its line";
        return DgIsWon(s);
    }
    // The deck order that deals card id (rank ranks[id], suit suitOf[id]) to its place of the
    // deal dealtIds: which deck place each place of the deal comes from is found by dealing
    // the set-up deck in turned orders (laid turned by r places, deck place i deals
    // setup[(i + r) % n]) until each place of the deal is known by one deck place. The deck
    // marks go as the set-up deck has them, each suit and rank's in turn. Empty (with a
    // failure) when no such order is found.
    std::vector<_CardTiny> OrderDealing(DgPlayWorld &w, unsigned seed, const std::vector<_CardTiny> &setup,
                                        const FollowedTable &dealtIds, const std::vector<int> &ranks,
                                        const std::vector<int> &suitOf)
    {
        GenClass *t = w.gen.get();
        const size_t n = setup.size();
        auto same = [](const _CardTiny &a, const Card &b)
        { return a.suit == b.suit && a.rank == b.rank && a.second_deck == b.second_deck; };
        std::vector<std::vector<int>> from(n);
        for (size_t i = 0; i < n; i++)
            for (size_t id = 0; id < n; id++)
                from[id].push_back((int)i);
        for (size_t r : {0, 1, 13, 26, 52, 2, 3, 5, 7, 11, 17, 39, 78})
        {
            std::vector<_CardTiny> turned;
            for (size_t i = 0; i < n; i++)
                turned.push_back(setup[(i + r) % n]);
            t->SetChosenDeckOrder(turned);
            EXPECT_TRUE(w.Deal(entry->code, seed));
            EXPECT_TRUE(t->ChosenDeckOrderLaid());
            for (auto &[place, ids] : dealtIds)
            {
                CardGroup *p = RulesPileAt(t, place);
                if (!p || p->num_cards != (int)ids.size())
                {
                    ADD_FAILURE() << entry->code << " deals place " << place << " otherwise than the cards followed";
                    return {};
                }
                for (size_t i = 0; i < ids.size(); i++)
                {
                    std::vector<int> &can = from[(size_t)ids[i]];
                    can.erase(std::remove_if(can.begin(), can.end(),
                                             [&](int k) { return !same(turned[(size_t)k], p->card[i]); }),
                              can.end());
                }
            }
            if (std::all_of(from.begin(), from.end(),
                            [](const std::vector<int> &c) { return c.size() == 1; }))
                break;
        }
        std::vector<_CardTiny> order(n);
        std::vector<bool> laid(n, false);
        for (size_t id = 0; id < n; id++)
        {
            if (from[id].size() != 1 || laid[(size_t)from[id][0]])
            {
                ADD_FAILURE() << "the deck place of card " << id << " of the deal is not found";
                return {};
            }
            laid[(size_t)from[id][0]] = true;
            order[(size_t)from[id][0]] = {(EngInt8)suitOf[id], (EngInt8)ranks[id], 0};
        }
        t->SetChosenDeckOrder({});
        if (!GiveDeckMarks(order, setup))
            return {};
        return order;
    }
    // The deck marks of the set-up deck given to the cards of an order, each suit and rank's in
    // turn. False (with a failure) when the order holds a card more often than the decks do.
    static bool GiveDeckMarks(std::vector<_CardTiny> &order, const std::vector<_CardTiny> &setup)
    {
        std::map<int, std::vector<int>> marks;
        for (const _CardTiny &c : setup)
            marks[c.suit * 16 + c.rank].push_back(c.second_deck);
        for (_CardTiny &c : order)
        {
            std::vector<int> &m = marks[c.suit * 16 + c.rank];
            if (m.empty())
            {
                ADD_FAILURE() << "too many cards of suit " << (int)c.suit << " rank " << (int)c.rank;
                return false;
            }
            c.second_deck = (EngUInt8)m.front();
            m.erase(m.begin());
        }
        return true;
    }

    // A deal laid out card by card: runAndRank gives the run (of suit run % 4) and the rank of
    // the card for each place of the game's deal and each index there (the stock's from its
    // bottom). Empty (with a failure) when the deal is not as the layout expects.
    std::vector<_CardTiny> LaidOutDeal(unsigned seed, int tableaus, int stock,
                                       const std::function<std::pair<int, int>(int place, int index)> &runAndRank)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        const std::vector<_CardTiny> setup = SetUpDeck(w, seed);
        GenClass *t = w.gen.get();
        if (t->gen.vars.numTableaus != tableaus || t->gen.deck.num_cards != stock)
        {
            ADD_FAILURE() << entry->code << " deals " << t->gen.vars.numTableaus << " tableaus and a stock of "
                          << t->gen.deck.num_cards << ", not as laid out";
            return {};
        }
        FollowedTable dealtIds;
        std::vector<int> ranks, suitOf;
        for (int place : RulesPilesInUse(t, true))
        {
            CardGroup *p = RulesPileAt(t, place);
            for (int i = 0; p && i < p->num_cards; i++)
            {
                const auto [run, rank] = runAndRank(place, i);
                dealtIds[place].push_back((int)ranks.size());
                ranks.push_back(rank);
                suitOf.push_back(run % 4);
            }
        }
        return OrderDealing(w, seed, setup, dealtIds, ranks, suitOf);
    }
    // A line written move by move: a laid-out deal's, or a detour put into a line.
    struct LaidOutLine
    {
        std::vector<DgMove> moves;
        void Move(int from, int index, int to)
        {
            DgMove m;
            m.from = from;
            m.index = index;
            m.to = to;
            moves.push_back(m);
        }
        void Tableau(int from, int index, int to) { Move(GEN_SET_TABLEAU + from, index, GEN_SET_TABLEAU + to); }
        void Cell(int c, int to) { Move(GEN_SET_CELL + c, 0, GEN_SET_TABLEAU + to); }
        void Stock()
        {
            DgMove m;
            m.from = m.to = GEN_SET_DECK;
            m.click = true;
            moves.push_back(m);
        }
        // The cards of tableau last, the top first, onto tableau onto; then the face-down cards
        // of tableaus 0 to turned - 1 (hidden(t) under each one's face-up run) turned one by one
        // by taking the face-up run into that space and back onto the card turned.
        void EmptyAndTurn(int last, int cards, int onto, int turned, int (*hidden)(int))
        {
            for (int i = cards - 1; i >= 0; i--)
                Tableau(last, i, onto);
            for (int t = 0; t < turned; t++)
                for (int h = hidden(t); h > 0; h--)
                {
                    Tableau(t, h, last);
                    Tableau(last, 0, t);
                }
        }
    };
    // A deal of Spider Triple Deck laid out to be won: twelve runs, run r of suit r % 4. The
    // first six tableaus hold a king to nine of their own run (the nine face up) and the stock
    // brings them the eight to the ace; the next five a king to ten and the nine to the two; the
    // last tableau the nine down to the six of run 6 face down under the nine, so that it can be
    // emptied onto tableau 6's ten and every tableau's face-down run turned by taking its face-up
    // run there and back. Then tableau 6 finishes its run and takes run 11's five to three, the
    // last one run 11's king to six, and the stock's last six cards run 11's two and ace and the
    // aces of runs 7 to 10, each dealt onto a tableau whose run has left.
    std::vector<_CardTiny> SpiderTripleDeckDeal(unsigned seed)
    {
        return LaidOutDeal(seed, 12, 102,
                           [](int place, int i) -> std::pair<int, int>
                           {
                               const int tab = place - GEN_SET_TABLEAU;
                               if (place == GEN_SET_DECK)
                               {
                                   // The stock deals from its top, one card a tableau in turn.
                                   const int k = 101 - i, round = k / 12 + 1, c = k % 12;
                                   if (round == 9)
                                       return {c < 2 ? 11 : c + 5, c == 0 ? 2 : 1};
                                   if (c < 6)
                                       return {c, 9 - round};
                                   if (c == 6)
                                       return {round <= 5 ? 6 : 11, round <= 5 ? 6 - round : 11 - round};
                                   if (c < 11)
                                       return {c, 10 - round};
                                   return {11, 14 - round};
                               }
                               if (tab == 11)
                                   return {6, 6 + i};
                               return {tab, 13 - i};
                           });
    }
    // A deal of Spiders Crossing laid out to be won: eight runs, run r of suit r % 4. Tableaus
    // 0 to 7 hold a king down of their own run; the last tableau run 7's two to seven face down
    // under the seven, so that it empties onto tableau 7's eight and every tableau's face-down
    // run can be turned through that space. The cells bring each run its next cards, tableau c's
    // from cell c, and the last two cells the other cards a run lacks: run 7's ace and run 5's
    // six at the deal, run 6's two and ace at the last refill, and the aces of runs 0 to 5
    // between, which the refills put down on the empty tableaus 7 and 8 to be played last.
    std::vector<_CardTiny> SpidersCrossingDeal(unsigned seed)
    {
        return LaidOutDeal(seed, 9, 36,
                           [](int place, int i) -> std::pair<int, int>
                           {
                               const int tab = place - GEN_SET_TABLEAU, cell = place - GEN_SET_CELL;
                               if (place == GEN_SET_DECK)
                               {
                                   // The stock refills the cells from its top, one card a cell in turn.
                                   const int k = 35 - i, round = k / 9 + 1, c = k % 9;
                                   if (c < 6)
                                       return {c, 6 - round};
                                   if (c == 6)
                                       return {6, 7 - round};
                                   if (round == 4)
                                       return {6, c == 7 ? 2 : 1};
                                   return {2 * (round - 1) + (c - 7), 1};
                               }
                               if (place >= GEN_SET_CELL && place < GEN_SET_TABLEAU)
                               {
                                   const std::pair<int, int> cells[9] = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6},
                                                                         {5, 7}, {6, 7}, {7, 1}, {5, 6}};
                                   return cells[cell];
                               }
                               if (tab == 8)
                                   return {7, 2 + i};
                               return {tab, 13 - i};
                           });
    }
    // A deal of Spiders Crossing Triple Deck laid out as SpidersCrossingDeal: tableaus 0 to 9
    // hold a king down of their own run, the last tableau run 9's two to seven, and the cells
    // bring each run its next cards; runs 10 and 11 are built from a king on the tableaus left
    // empty (10 after the turning, 9 once its run has left) from the cells whose own runs are
    // done: the last two at every refill, and the rest at the last ones.
    std::vector<_CardTiny> SpidersCrossingTripleDeckDeal(unsigned seed)
    {
        return LaidOutDeal(seed, 11, 77,
                           [](int place, int i) -> std::pair<int, int>
                           {
                               const int tab = place - GEN_SET_TABLEAU;
                               if (place == GEN_SET_DECK || (place >= GEN_SET_CELL && place < GEN_SET_TABLEAU))
                               {
                                   // The cells at the deal are round 0; the stock refills them from its
                                   // top, one card a cell in turn.
                                   const int k = 76 - i;
                                   const int round = place == GEN_SET_DECK ? k / 11 + 1 : 0;
                                   const int c = place == GEN_SET_DECK ? k % 11 : place - GEN_SET_CELL;
                                   if (c < 2 && round <= 5)
                                       return {c, 6 - round};
                                   if (c >= 2 && c < 9 && round <= 6)
                                       return {c, 7 - round};
                                   if (c == 9 && round == 0)
                                       return {9, 1};
                                   if (round <= 5)
                                       return c == 10 ? std::pair<int, int>{10, 13 - round}
                                                      : std::pair<int, int>{11, 14 - round};
                                   if (round == 6)
                                   {
                                       const std::pair<int, int> sixth[11] = {{10, 6}, {11, 7}, {}, {}, {}, {},
                                                                              {},      {},      {}, {11, 8}, {10, 7}};
                                       return sixth[c];
                                   }
                                   const std::pair<int, int> last[11] = {{10, 4}, {10, 3}, {10, 2}, {10, 1},
                                                                         {11, 5}, {11, 4}, {11, 3}, {11, 2},
                                                                         {11, 1}, {11, 6}, {10, 5}};
                                   return last[c];
                               }
                               if (tab == 10)
                                   return {9, 2 + i};
                               return {tab, 13 - i};
                           });
    }
    // The line SpidersCrossingTripleDeckDeal is laid out for, as SpidersCrossingLine.
    static std::vector<DgMove> SpidersCrossingTripleDeckLine()
    {
        LaidOutLine line;
        line.EmptyAndTurn(10, 6, 9, 10, [](int t) { return t < 2 ? 6 : 5; });
        for (int c = 0; c < 11; c++)
            line.Cell(c, c);
        for (int round = 1; round <= 7; round++)
        {
            line.Stock();
            for (int c = 0; c < 9; c++)
                if ((c < 2 && round <= 5) || (c >= 2 && round <= 6))
                    line.Cell(c, c);
            if (round <= 5)
            {
                line.Cell(10, 10);
                line.Cell(9, 9);
            }
            else if (round == 6)
            {
                for (int c : {10, 0})
                    line.Cell(c, 10);
                for (int c : {9, 1})
                    line.Cell(c, 9);
            }
            else
            {
                for (int c : {10, 0, 1, 2, 3})
                    line.Cell(c, 10);
                for (int c : {9, 4, 5, 6, 7, 8})
                    line.Cell(c, 9);
            }
        }
        return line.moves;
    }
    // The line SpidersCrossingDeal is laid out for: the last tableau emptied onto tableau 7,
    // every face-down run turned through that space, the cells' cards played onto the runs
    // they go on after each refill, and the aces the refills put down played last.
    static std::vector<DgMove> SpidersCrossingLine()
    {
        LaidOutLine line;
        line.EmptyAndTurn(8, 6, 7, 8, [](int t) { return t < 5 ? 6 : 5; });
        for (int c = 0; c < 6; c++)
            line.Cell(c, c);
        line.Cell(8, 5);
        line.Cell(6, 6);
        line.Cell(7, 7);
        for (int round = 1; round <= 4; round++)
        {
            line.Stock();
            for (int c = 0; c < 7; c++)
                line.Cell(c, c);
        }
        line.Cell(7, 6);
        line.Cell(8, 6);
        for (int i = 2; i >= 0; i--)
        {
            line.Tableau(7, i, 2 * i);
            line.Tableau(8, i, 2 * i + 1);
        }
        return line.moves;
    }

    // The line SpiderTripleDeckDeal is laid out for: the last tableau emptied onto tableau 6,
    // every tableau's face-down cards turned through that space, the stock dealt eight times,
    // run 11's five to three put on its six, the stock's last cards dealt and played onto the
    // runs they end.
    static std::vector<DgMove> SpiderTripleDeckLine()
    {
        LaidOutLine line;
        line.EmptyAndTurn(11, 4, 6, 11, [](int t) { return t < 6 ? 4 : 3; });
        for (int round = 1; round <= 8; round++)
            line.Stock();
        line.Tableau(6, 0, 11);
        line.Stock();
        line.Tableau(0, 0, 11);
        line.Tableau(1, 0, 11);
        for (int t = 2; t < 6; t++)
            line.Tableau(t, 0, t + 5);
        return line.moves;
    }

    // A deal of Simon Jester laid out to be won: eight runs, run r of suit r % 4, dealt as the
    // game's triangle (tableau t holds 14 - t cards, the first one 13). Tableaus 2 to 7 hold a
    // king down of their own run and tableau 15 - t the rest of run t, so that each is put on
    // its run whole; tableaus 0 and 1 hold a king to two of runs 0 and 1 over the other one's ace.
    std::vector<_CardTiny> SimonJesterDeal(unsigned seed)
    {
        return LaidOutDeal(
            seed, 14, 0,
            [](int place, int i) -> std::pair<int, int>
            {
                const int tab = place - GEN_SET_TABLEAU;
                if (tab < 2)
                    return i == 0 ? std::pair<int, int>{1 - tab, 1} : std::pair<int, int>{tab, 14 - i};
                if (tab < 8)
                    return {tab, 13 - i};
                return {15 - tab, 14 - tab - i};
            });
    }
    // The line SimonJesterDeal is laid out for: the rests of runs 2 to 7 put on them, runs 0 and
    // 1 taken off their aces into the spaces left, and each ace put first on the other run's
    // two, where every column goes from a king to an ace and two of them are of mixed suits (a
    // win check that ignored suit would end the game there), then where it belongs.
    static std::vector<DgMove> SimonJesterLine()
    {
        LaidOutLine line;
        for (int t = 2; t < 8; t++)
            line.Tableau(15 - t, 0, t);
        line.Tableau(0, 1, 8);
        line.Tableau(1, 1, 9);
        line.Tableau(0, 0, 8);
        line.Tableau(1, 0, 9);
        line.Tableau(8, 12, 0);
        line.Tableau(9, 12, 8);
        line.Tableau(0, 0, 9);
        return line.moves;
    }

    // A deal of Coleopter laid out to be won: eight runs, run r of suit r % 4 and built on
    // foundation r, whose ace the deal puts there. The tableaus hold each run's two, tableaus 0
    // and 2 the other one's (a suit of the same colour), so that a foundation check that let
    // any suit follow would offer a two out of suit order at the deal; the
    // stock brings each run in turn from its king down to its three. The deal's own step that
    // brings the aces to the top of the deck finds them there (it may only exchange the two
    // aces of a suit), and the deal is checked to be as laid out (empty, with a failure, when
    // it is not).
    std::vector<_CardTiny> ColeopterDeal(unsigned seed)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        const std::vector<_CardTiny> setup = SetUpDeck(w, seed);
        // Run and rank from the top of the deck down: the foundations' aces, the tableaus' cards,
        // the stock's.
        std::vector<std::pair<int, int>> fromTop;
        for (int f = 0; f < 8; f++)
            fromTop.push_back({f, 1});
        for (int t = 0; t < 8; t++)
            fromTop.push_back({t == 0 ? 2 : t == 2 ? 0 : t, 2});
        for (int run = 0; run < 8; run++)
            for (int rank = 13; rank >= 3; rank--)
                fromTop.push_back({run, rank});
        if (fromTop.size() != setup.size())
        {
            ADD_FAILURE() << "COLE's deck holds " << setup.size() << " cards, not as laid out";
            return {};
        }
        std::vector<_CardTiny> order;
        for (auto it = fromTop.rbegin(); it != fromTop.rend(); ++it)
            order.push_back({(EngInt8)(it->first % 4), (EngInt8)it->second, 0});
        if (!GiveDeckMarks(order, setup))
            return {};
        GenClass *t = w.gen.get();
        t->SetChosenDeckOrder(order);
        EXPECT_TRUE(w.Deal(entry->code, seed));
        auto as = [&](CardGroup &p, int index, size_t k)
        {
            return index < p.num_cards && p.card[index].suit == fromTop[k].first % 4 &&
                   p.card[index].rank == fromTop[k].second;
        };
        bool laid = t->ChosenDeckOrderLaid() && t->gen.deck.num_cards == 88;
        for (int p = 0; laid && p < 8; p++)
            laid = as(t->gen.foundations[p], 0, (size_t)p) && as(t->gen.tableaus[p], 0, (size_t)(8 + p));
        for (int k = 0; laid && k < 88; k++)
            laid = as(t->gen.deck, 87 - k, (size_t)(16 + k));
        t->SetChosenDeckOrder({});
        if (!laid)
        {
            ADD_FAILURE() << "COLE does not deal the order as laid out";
            return {};
        }
        return order;
    }
    // The line ColeopterDeal is laid out for: the twos of tableaus 0 and 2 exchanged through
    // tableau 1's space and every two played up, then each run's king to three turned from the
    // stock onto the next tableau, moved whole onto its own and played up card by card.
    static std::vector<DgMove> ColeopterLine()
    {
        LaidOutLine line;
        auto up = [&](int t, int index) { line.Move(GEN_SET_TABLEAU + t, index, GEN_SET_FOUNDATION + t); };
        up(1, 0);
        line.Tableau(0, 0, 1);
        line.Tableau(2, 0, 0);
        up(0, 0);
        line.Tableau(1, 0, 2);
        up(2, 0);
        for (int t = 3; t < 8; t++)
            up(t, 0);
        for (int run = 0; run < 8; run++)
        {
            const int build = (run + 1) % 8;
            for (int i = 0; i < 11; i++)
            {
                line.Stock();
                line.Move(GEN_SET_WASTE, 0, GEN_SET_TABLEAU + build);
            }
            line.Tableau(build, 0, run);
            for (int i = 10; i >= 0; i--)
                up(run, i);
        }
        return line.moves;
    }

    // The order of the deck that deals the line's ranks to the places the other game's deal
    // gave them, each run the line moves or finishes together in one suit of this game: found by
    // dealing this game's set-up deck in turned orders, until each place of the deal is known
    // by the deck's place it came from. Empty (with a failure) when no such order is found.
    std::vector<_CardTiny> ChosenDeal(const WonDeal &source)
    {
        FollowedTable dealtIds;
        std::vector<int> ranks, joined;
        if (!FollowLine(source, &dealtIds, &ranks, &joined))
            return {};
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        const std::vector<_CardTiny> setup = SetUpDeck(w, source.seed);
        GenClass *t = w.gen.get();
        const size_t n = setup.size();
        if (n != ranks.size())
        {
            ADD_FAILURE() << source.code << " deals " << ranks.size() << " cards, " << entry->code << " "
                          << n;
            return {};
        }
        // Each suit's runs: the joined cards go to a suit with room for them.
        std::map<int, int> room;
        for (const _CardTiny &c : setup)
            room[c.suit]++;
        std::map<int, std::vector<int>> groups;
        for (size_t id = 0; id < n; id++)
            groups[Root(joined, (int)id)].push_back((int)id);
        std::vector<std::vector<int>> bySize;
        for (auto &[root, ids] : groups)
            bySize.push_back(ids);
        std::stable_sort(bySize.begin(), bySize.end(),
                         [](const std::vector<int> &a, const std::vector<int> &b)
                         { return a.size() > b.size(); });
        std::vector<int> suitOf(n, -1);
        for (const std::vector<int> &ids : bySize)
        {
            auto fit =
                std::find_if(room.begin(), room.end(),
                             [&](const std::pair<const int, int> &r) { return r.second >= (int)ids.size(); });
            if (fit == room.end())
            {
                ADD_FAILURE() << "no suit of " << entry->code << " has room for " << ids.size()
                              << " joined cards";
                return {};
            }
            fit->second -= (int)ids.size();
            for (int id : ids)
                suitOf[(size_t)id] = fit->first;
        }
        return OrderDealing(w, source.seed, setup, dealtIds, ranks, suitOf);
    }

    // The line with one detour put in where it first can be: a run moved onto a run of other
    // suits whose ranks it ends, king to ace, and moved back. A game whose runs leave only in one
    // suit leaves the mixed run where it is and plays on as before; in one whose check let any
    // suits go, it would leave for a foundation out of suit order. A line whose one-suit runs
    // alone are finished never shows that fault without such a moment. The line as it was when
    // no such moment comes.
    std::vector<DgMove> WithAMixedRunDetour(unsigned seed, const std::vector<DgMove> &line,
                                            const std::vector<_CardTiny> &order)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        w.gen->SetChosenDeckOrder(order);
        EXPECT_TRUE(w.Deal(entry->code, seed));
        const AuditedIn audited(*this, w.gen.get());
        auto faceUpRunUnder = [](const CardGroup &p)
        {
            // The length of the face-up cards at the top that go down by one rank each.
            int n = p.num_cards > 0 && p.card[p.num_cards - 1].face_up ? 1 : 0;
            while (n < p.num_cards && p.card[p.num_cards - n - 1].face_up &&
                   p.card[p.num_cards - n - 1].rank == p.card[p.num_cards - n].rank + 1)
                n++;
            return n;
        };
        for (size_t i = 0; i < line.size(); i++)
        {
            for (const AuditMove &m : CheckedMoves())
            {
                if (g->GetGroupSetFromPlace(m.from) != GEN_SET_TABLEAU ||
                    g->GetGroupSetFromPlace(m.to) != GEN_SET_TABLEAU)
                    continue;
                CardGroup &from = *Pile(m.from), &to = *Pile(m.to);
                const int run = from.num_cards - m.index, under = faceUpRunUnder(to);
                if (to.num_cards == 0 || from.card[from.num_cards - 1].rank != 1 || run + under < 13 ||
                    to.card[to.num_cards - (13 - run)].rank != 13 || from.card[m.index].suit == to.card[to.num_cards - 1].suit)
                    continue;
                // Back where it came from: onto the card it lay on, or into its space again.
                const bool back = m.index == 0 || (from.card[m.index - 1].face_up &&
                                                   from.card[m.index - 1].rank == from.card[m.index].rank + 1);
                if (!back)
                    continue;
                LaidOutLine out;
                out.moves.assign(line.begin(), line.begin() + (long)i);
                out.Move(m.from, m.index, m.to);
                out.Move(m.to, to.num_cards, m.from);
                out.moves.insert(out.moves.end(), line.begin() + (long)i, line.end());
                printf("[ chosen   ] %s: a mixed run from %d onto %d and back before move %zu\n", entry->code,
                       m.from, m.to, i + 1);
                return out.moves;
            }
            if (!DgPlayMove(w, line[i], true))
                break;
        }
        printf("[ chosen   ] %s: no moment for a mixed run\n", entry->code);
        return line;
    }

    // The won line of another game played on a deal of this one laid in the order ChosenDeal
    // finds, with every check; its row (the line and the order) is appended to the file
    // CORVELLA_RULES_AUDIT_WON names once the line has won there.
    void ChooseAndPlay(const char *sourceCode, DgPlayWorld &w, bool reachedHere[EV_COUNT])
    {
        const WonDeal *source = nullptr;
        for (const WonDeal &d : won_deals)
            if (!strcmp(d.code, sourceCode) && !d.order)
                source = &d;
        ASSERT_NE(source, nullptr) << "no won deal of " << sourceCode << " on a shuffled deck";
        const std::vector<_CardTiny> order = ChosenDeal(*source);
        if (order.empty())
            return;
        const std::vector<DgMove> line = WithAMixedRunDetour(source->seed, DecodeLine(source->line), order);
        PlayWonLine(w, source->seed, line, {}, reachedHere, order);
        if (::testing::Test::HasFailure())
            return;
        ExpectChosenDealUndoneToItsDeal(source->seed, line, order);
        printf("[ chosen   ] %s: %s's line won on a chosen deal, seed %u\n", entry->code, sourceCode,
               source->seed);
        if (const char *report = getenv("CORVELLA_RULES_AUDIT_WON"))
            if (FILE *f = fopen(report, "a"))
            {
                fprintf(f, "%s\n", WonDealRow(entry->code, source->seed, line, order).c_str());
                fclose(f);
            }
    }

    // --- Deals laid out for a line played on the foundations ---

    // The order of this game's set-up deck (seed's) that deals dealt[i] as the i-th card of the
    // deal, the deck's top card first; each card takes the deck mark the set-up deck gives its
    // suit and rank in turn. Empty (with a failure) when the cards are not the set-up deck's.
    std::vector<_CardTiny> DealtFromTheTop(unsigned seed, const std::vector<std::pair<int, int>> &dealt)
    {
        DgPlayWorld w;
        const std::vector<_CardTiny> setup = SetUpDeck(w, seed);
        if (setup.size() != dealt.size())
        {
            ADD_FAILURE() << entry->code << " deals " << setup.size() << " cards, not " << dealt.size();
            return {};
        }
        std::map<int, std::vector<int>> marks;
        for (const _CardTiny &c : setup)
            marks[c.suit * 16 + c.rank].push_back(c.second_deck);
        std::vector<_CardTiny> order(setup.size());
        for (size_t i = 0; i < dealt.size(); i++)
        {
            const auto [suit, rank] = dealt[i];
            std::vector<int> &m = marks[suit * 16 + rank];
            if (m.empty())
            {
                ADD_FAILURE() << "too many cards of suit " << suit << " rank " << rank;
                return {};
            }
            order[order.size() - 1 - i] = {(EngInt8)suit, (EngInt8)rank, (EngUInt8)m.front()};
            m.erase(m.begin());
        }
        return order;
    }
    // A deal of Crescent laid out to be won on its foundations with all three rotations: each
    // suit's four piles hold the cards its foundations take, the aces' foundation from the two
    // up (U) and the kings' from the queen down (D). From the bottom: the card taken after the
    // first rotation, after the second, two taken after the third, two taken before any. Before
    // the first rotation the kings' foundation takes Q J T 9 from the tops, and the three on the
    // two is moved onto the four to free the two, after which 2 3 4 5 go up; each rotation then
    // brings the next cards to the tops: U6 U7 D8 D7, U8 U9 D6 D5, and last UT UJ UQ UK and
    // D4 D3 D2 DA in their piles' last two cards.
    std::vector<_CardTiny> CrescentDeal(unsigned seed)
    {
        // Each suit's four piles from the bottom, by rank: two of U, two of D.
        const int piles[4][6] = {
            {6, 7, 10, 11, 2, 3}, {9, 8, 12, 13, 5, 4}, {8, 7, 4, 3, 11, 12}, {5, 6, 2, 1, 9, 10}};
        std::vector<std::pair<int, int>> dealt;
        for (int suit = 0; suit < 4; suit++)
            dealt.push_back({suit, 1});
        for (int suit = 0; suit < 4; suit++)
            dealt.push_back({suit, 13});
        // The sixteen piles are dealt round, one card each in turn, from their bottoms.
        for (int depth = 0; depth < 6; depth++)
            for (int pile = 0; pile < 16; pile++)
                dealt.push_back({pile / 4, piles[pile % 4][depth]});
        return DealtFromTheTop(seed, dealt);
    }
    // A deal of Harp laid out to be won with all three redeals, eight runs (run r of suit r % 4).
    // The stock holds each run's ace to seven and the black runs' (1, 3, 5) eights, turned as
    // four blocks: the sevens and those eights, then the fives and sixes, the threes and fours,
    // the aces and twos last, each run's cards in a block in turn up. The first turn plays only
    // the last block, each redeal one block more. The tableaus hold the rest, each pile's cards
    // from its top in the order they go up, and their tops take no card of the stock: the black
    // nines whose eights are in the stock, tens and jacks.
    std::vector<_CardTiny> HarpDeal(unsigned seed)
    {
        using Card2 = std::pair<int, int>; // run, rank
        std::vector<Card2> turned;
        auto block = [&](int low, int high)
        {
            for (int run = 0; run < 8; run++)
                for (int rank = low; rank <= high; rank++)
                    if (rank <= 7 || run == 1 || run == 3 || run == 5)
                        turned.push_back({run, rank});
        };
        block(7, 8);
        block(5, 6);
        block(3, 4);
        block(1, 2);
        // The tableaus from their bottoms; the last three hold the jacks, queens and kings.
        std::vector<std::vector<Card2>> tab = {{{1, 9}},
                                               {{0, 8}, {3, 9}},
                                               {{0, 9}, {2, 8}, {5, 9}},
                                               {{0, 10}, {2, 9}, {4, 8}, {1, 10}},
                                               {{4, 10}, {2, 10}, {4, 9}, {6, 8}, {3, 10}},
                                               {{7, 10}, {6, 10}, {7, 9}, {6, 9}, {7, 8}, {5, 10}},
                                               {},
                                               {},
                                               {}};
        std::vector<std::vector<Card2>> fromTop(3);
        for (int k = 0; k < 24; k++)
        {
            const Card2 c = {k % 8, 11 + k / 8};
            fromTop[k < 21 ? k % 3 : (k == 21 ? 1 : 2)].push_back(c);
        }
        for (int p = 0; p < 3; p++)
            tab[(size_t)p + 6].assign(fromTop[(size_t)p].rbegin(), fromTop[(size_t)p].rend());
        return LaidOutDeal(seed, 9, 59,
                           [&](int place, int i) -> std::pair<int, int>
                           {
                               if (place == GEN_SET_DECK)
                                   return turned[(size_t)(58 - i)];
                               const size_t t = (size_t)(place - GEN_SET_TABLEAU);
                               if (t < tab.size() && (size_t)i < tab[t].size())
                                   return tab[t][(size_t)i];
                               return {0, 0};
                           });
    }
    // Whether a foundation of the game takes the card now.
    bool FitsAFoundation(const Card &c)
    {
        const _GenVars &v = g->gen.vars;
        for (int f = 0; f < v.numFoundations; f++)
        {
            const CardGroup &fd = g->gen.foundations[f];
            const bool down = v.dropFoundation == GEN_RULE_TWO_WAY_FOUNDATIONS && f >= 4;
            if (fd.num_cards == 0)
                continue;
            const Card &top = fd.card[fd.num_cards - 1];
            if (top.suit == c.suit && c.rank == top.rank + (down ? -1 : 1) && fd.num_cards < 13)
                return true;
        }
        return false;
    }
    // The line of a deal laid out to be won on the foundations, played and written move by move:
    // a card to a foundation where one goes; else a tableau's top card onto another tableau where
    // that turns the card under it or frees one a foundation takes; else the stock (a turn, a
    // redeal, Crescent's rotation). Empty (with a failure) when that does not win the deal.
    std::vector<DgMove> FoundationsFirstLine(unsigned seed, const std::vector<_CardTiny> &order)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        w.gen->SetChosenDeckOrder(order);
        if (order.empty() || !w.Deal(entry->code, seed) || !w.gen->ChosenDeckOrderLaid())
        {
            ADD_FAILURE() << entry->code << ": the laid-out deal was not dealt";
            return {};
        }
        const AuditedIn audited(*this, w.gen.get());
        std::vector<DgMove> line;
        auto tryMove = [&](const DgMove &m)
        {
            const uint64_t before = DgPositionPrint(g);
            if (!DgPlayMove(w, m, true) || DgPositionPrint(g) == before)
                return false;
            line.push_back(m);
            return true;
        };
        while (!DgIsWon(g) && line.size() < 2000)
        {
            std::vector<DgMove> toFoundation, builds;
            for (const AuditMove &a : CheckedMoves())
            {
                DgMove m;
                m.from = a.from;
                m.index = a.index;
                m.to = a.to;
                const int fromSet = g->GetGroupSetFromPlace(a.from), toSet = g->GetGroupSetFromPlace(a.to);
                if (fromSet == GEN_SET_FOUNDATION || a.index != TopIndex(a.from))
                    continue;
                if (toSet == GEN_SET_FOUNDATION)
                    toFoundation.push_back(m);
                else if (fromSet == GEN_SET_TABLEAU && toSet == GEN_SET_TABLEAU && a.index > 0)
                {
                    const Card &under = Pile(a.from)->card[a.index - 1];
                    if (!under.face_up || FitsAFoundation(under))
                        builds.push_back(m);
                }
            }
            DgMove stock;
            stock.from = stock.to = GEN_SET_DECK;
            stock.click = true;
            bool moved = false;
            for (const std::vector<DgMove> *kind : {&toFoundation, &builds})
                for (size_t k = 0; k < kind->size() && !moved; k++)
                    moved = tryMove((*kind)[k]);
            if (!moved && !tryMove(stock))
                break;
        }
        if (!DgIsWon(g))
        {
            ADD_FAILURE() << entry->code << ": the laid-out deal is not won on its foundations, "
                          << line.size() << " moves";
            return {};
        }
        printf("[ laid out ] %s: won in %zu moves\n", entry->code, line.size());
        return line;
    }

    // A deal of Gaps laid out to be won: each row holds its suit's ace (a gap once the aces are
    // taken out) and then its 2 to king, every card one place right of where it is to end. The
    // first deal lays the deck from its top one place after another, row by row; the rows go
    // hearts, spades, diamonds, clubs.
    static _CardTiny GapsLaidOutCard(int position)
    {
        const int row = position / 13, column = position % 13;
        return {(EngInt8)row, (EngInt8)(column + 1), 0};
    }
    std::vector<_CardTiny> GapsDeal(unsigned seed)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = 0;
        const std::vector<_CardTiny> setup = SetUpDeck(w, seed);
        if (setup.size() != 52)
        {
            ADD_FAILURE() << entry->code << " sets up " << setup.size() << " cards, not 52";
            return {};
        }
        std::vector<_CardTiny> order(52);
        for (int p = 0; p < 52; p++)
            order[(size_t)(51 - p)] = GapsLaidOutCard(p);
        w.gen->SetChosenDeckOrder(order);
        EXPECT_TRUE(w.Deal(entry->code, seed));
        GenClass *t = w.gen.get();
        for (int p = 0; p < 52; p++)
        {
            const _CardTiny want = GapsLaidOutCard(p);
            const CardGroup &pile = t->gen.tableaus[p];
            const bool as = want.rank == 1 ? pile.num_cards == 0
                                           : pile.num_cards == 1 && pile.card[0].suit == want.suit &&
                                                 pile.card[0].rank == want.rank;
            if (!as)
            {
                ADD_FAILURE() << entry->code << " deals place " << p << " otherwise than laid out";
                return {};
            }
        }
        t->SetChosenDeckOrder({});
        return order;
    }
    // Its line, every move a click on a card that then goes to the one gap it fits: the four 2s
    // to their rows' first places, then column after column the next card of each row, the last
    // row first. So while a row's card is clicked, the gaps of the rows above it lie right of a
    // card of its rank less one of another suit: in a game whose gaps took any suit the card
    // would go there. The first row's king comes last, the one card then out of order.
    static std::vector<DgMove> GapsLine()
    {
        LaidOutLine out;
        auto click = [&out](int position)
        {
            DgMove m;
            m.from = m.to = GEN_SET_TABLEAU + position;
            m.index = 0;
            m.click = true;
            out.moves.push_back(m);
        };
        for (int r = 0; r < 4; r++)
            click(r * 13 + 1);
        for (int c = 1; c < 12; c++)
            for (int r = 3; r >= 0; r--)
                click(r * 13 + c + 1);
        return out.moves;
    }

    // The deals laid out to be won, with the lines they are laid out for, or none for a deal
    // won on its foundations (FoundationsFirstLine); CORVELLA_RULES_AUDIT_LAID_OUT plays one
    // and writes its row.
    struct LaidOut
    {
        const char *code;
        std::vector<_CardTiny> (RulesAuditTest::*deal)(unsigned seed);
        std::vector<DgMove> (*line)();
    };
    static const LaidOut *LaidOutFor(const char *code)
    {
        static const LaidOut laid[] = {
            {"SPTD", &RulesAuditTest::SpiderTripleDeckDeal, &RulesAuditTest::SpiderTripleDeckLine},
            {"SPCO", &RulesAuditTest::SpidersCrossingDeal, &RulesAuditTest::SpidersCrossingLine},
            {"SCTD", &RulesAuditTest::SpidersCrossingTripleDeckDeal, &RulesAuditTest::SpidersCrossingTripleDeckLine},
            {"SIMJ", &RulesAuditTest::SimonJesterDeal, &RulesAuditTest::SimonJesterLine},
            {"COLE", &RulesAuditTest::ColeopterDeal, &RulesAuditTest::ColeopterLine},
            {"CRES", &RulesAuditTest::CrescentDeal, nullptr},
            {"HARP", &RulesAuditTest::HarpDeal, nullptr},
            {"GAPS", &RulesAuditTest::GapsDeal, &RulesAuditTest::GapsLine},
        };
        for (const LaidOut &l : laid)
            if (!strcmp(l.code, code))
                return &l;
        return nullptr;
    }

    // --- Pair games laid out to be won: Baroness, Giza, Monte Carlo ---

    // A pair game's deal laid out slot by slot (a slot: one card of the deal, in an order of the
    // layout's own) with the partner each card is taken away with (-1: a king, alone), and the
    // slot of each place and index of the dealt table (the stock's from its bottom).
    struct PairLayout
    {
        PairLayout(int piles, int stockCards)
            : rank(52, 0), partner(52, -1), tableaus(piles), stock(stockCards)
        {
        }
        std::vector<int> rank, partner;
        int tableaus, stock; // as the game deals them
        std::function<int(int place, int index)> slotOf;
        void Pair(int a, int rankA, int b)
        {
            rank[(size_t)a] = rankA;
            rank[(size_t)b] = 13 - rankA;
            partner[(size_t)a] = b;
            partner[(size_t)b] = a;
        }
        void Same(int a, int b, int r)
        {
            rank[(size_t)a] = rank[(size_t)b] = r;
            partner[(size_t)a] = b;
            partner[(size_t)b] = a;
        }
        void King(int a)
        {
            rank[(size_t)a] = 13;
            partner[(size_t)a] = -1;
        }
    };
    // Baroness: ten rounds of five cards (the deal, then nine clicks of the stock, its top card
    // onto the first pile) and the last two cards on the two piles made for them. Rounds 0 to 3
    // hold a king and two pairs adding up to 13; rounds 4 to 9 go two by two: the first leaves
    // its last card X, the second lays Y on it (Y's partner on the first pile) and X's partner
    // beside it, so that X pairs once Y has gone. The pairs of each kind (ace and queen, two and
    // jack ...) come four times; no two cards in sight at once make a pair of another kind.
    static PairLayout BaronessPairs()
    {
        PairLayout l(5, 47);
        const int kinds[4][2] = {{1, 2}, {3, 4}, {5, 6}, {1, 2}};
        for (int r = 0; r < 4; r++)
        {
            l.King(5 * r);
            l.Pair(5 * r + 1, kinds[r][0], 5 * r + 2);
            l.Pair(5 * r + 3, kinds[r][1], 5 * r + 4);
        }
        // The two rounds' kinds: the first's two pairs and its X, the second's Y and its other pair.
        const int twoRounds[3][5] = {{3, 4, 5, 6, 1}, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}};
        for (int k = 0; k < 3; k++)
        {
            const int a = 20 + 10 * k, b = a + 5;
            const int *kind = twoRounds[k];
            l.Pair(a, kind[0], a + 1);
            l.Pair(a + 2, kind[1], a + 3);
            l.Pair(a + 4, kind[2], b + 3);
            l.Pair(b + 4, kind[3], b);
            l.Pair(b + 1, kind[4], b + 2);
        }
        l.Pair(50, 6, 51);
        l.slotOf = [](int place, int index)
        {
            // The stock's top card (index 46) is the first dealt.
            return place != GEN_SET_DECK ? place - GEN_SET_TABLEAU : 5 + 46 - index;
        };
        return l;
    }
    // Giza: the pyramid cleared from its last place up (place 27 first, each place's covering
    // places gone before it), four kings among it and every other card's partner on the eight
    // piles below, the piles' top cards first, then the middle ones, then their first cards.
    static PairLayout GizaPairs()
    {
        PairLayout l(8, 0);
        int n = 0;
        for (int pos = 27; pos >= 0; pos--)
        {
            if (pos == 0 || pos == 5 || pos == 12 || pos == 20)
            {
                l.King(pos);
                continue;
            }
            const int layer = 2 - n / 8, pile = n % 8;
            l.Pair(pos, n % 6 + 1, 28 + 8 * layer + pile);
            n++;
        }
        l.slotOf = [](int place, int index)
        {
            if (place >= GEN_SET_RESERVE)
                return 27 - (place - GEN_SET_RESERVE); // the uncovered last row, from its end
            if (place >= GEN_SET_FAN)
                return place - GEN_SET_FAN;
            return 28 + 8 * index + (place - GEN_SET_TABLEAU);
        };
        return l;
    }
    // Monte Carlo: the grid laid in pairs of neighbours, across in each row and down the last
    // column, leaving the last place's card; the stock's click moves it to the first place and
    // fills the rest from the stock (its top card first), the second place with its partner,
    // and so again; the last three cards come after the second click. Slots 0 to 24 the
    // first grid, 25 to 48 the second's places 1 to 24, 49 to 51 the last places 1 to 3.
    static PairLayout MonteCarloPairs()
    {
        PairLayout l(25, 27);
        const int first[12][2] = {{0, 1},   {2, 3},   {5, 6},   {7, 8},   {10, 11}, {12, 13},
                                  {15, 16}, {17, 18}, {20, 21}, {22, 23}, {4, 9},   {14, 19}};
        for (int p = 0; p < 12; p++)
            l.Same(first[p][0], first[p][1], p + 1);
        // The second grid (slot 24 + place); its place 0 holds the first grid's last card.
        const int second[11][2] = {{2, 3},   {4, 9},   {5, 6},   {7, 8},   {10, 11}, {12, 13},
                                   {14, 19}, {15, 16}, {17, 18}, {20, 21}, {22, 23}};
        for (int p = 0; p < 11; p++)
            l.Same(24 + second[p][0], 24 + second[p][1], p < 10 ? p + 1 : 13);
        l.Same(24, 25, 13);
        // The last grid (slot 48 + place): the second grid's last card and its partner, a pair.
        l.Same(48, 49, 12);
        l.Same(50, 51, 11);
        l.slotOf = [](int place, int index)
        {
            if (place != GEN_SET_DECK)
                return place - GEN_SET_TABLEAU;
            return index >= 3 ? 25 + (26 - index) : 49 + (2 - index);
        };
        return l;
    }
    static PairLayout (*PairLayoutFor(const char *code))()
    {
        if (!strcmp(code, "BARO"))
            return &RulesAuditTest::BaronessPairs;
        if (!strcmp(code, "GIZA"))
            return &RulesAuditTest::GizaPairs;
        if (!strcmp(code, "MOCA"))
            return &RulesAuditTest::MonteCarloPairs;
        return nullptr;
    }
    // The deck order of a pair layout: each rank's cards given the suits in turn.
    std::vector<_CardTiny> PairLayoutDeal(const PairLayout &l, std::vector<int> *suits)
    {
        suits->assign(l.rank.size(), 0);
        int next[14] = {};
        for (size_t s = 0; s < l.rank.size(); s++)
            (*suits)[s] = next[l.rank[s]]++;
        return LaidOutDeal(1, l.tableaus, l.stock,
                           [&](int place, int index) -> std::pair<int, int>
                           {
                               const size_t slot = (size_t)l.slotOf(place, index);
                               return {(*suits)[slot], l.rank[slot]};
                           });
    }
    // A pair game's line planned from the live table: a king in sight is clicked away, a card
    // whose partner is in sight is taken onto it, else the stock is clicked; every move through
    // the pointer. The cards in sight: the piles' top cards, and Giza's uncovered pyramid cards.
    static DgSolveResult PlanPairs(DgPlayWorld &w, const char *code, const PairLayout &l,
                                   const std::vector<int> &suits, const std::vector<_CardTiny> &order)
    {
        DgSolveResult r;
        w.gameOptions.autoplayLevel = 0;
        w.gen->SetChosenDeckOrder(order);
        if (!w.Deal(code, 1))
            return r;
        GenClass *g = w.gen.get();
        std::map<int, int> partnerOf; // suit * 16 + rank: the partner's, or -1
        for (size_t s = 0; s < l.rank.size(); s++)
        {
            const int p = l.partner[s];
            partnerOf[suits[s] * 16 + l.rank[s]] = p < 0 ? -1 : suits[(size_t)p] * 16 + l.rank[(size_t)p];
        }
        for (int step = 0; step < 200 && !DgIsWon(g); step++)
        {
            std::map<int, DgMove> inSight; // by card
            auto see = [&](int place, const CardGroup &p)
            {
                if (p.num_cards <= 0 || !p.card[p.num_cards - 1].face_up)
                    return;
                DgMove m;
                m.from = place;
                m.index = p.num_cards - 1;
                inSight[p.card[m.index].suit * 16 + p.card[m.index].rank] = m;
            };
            for (int i = 0; i < g->gen.vars.numTableaus; i++)
                see(GEN_SET_TABLEAU + i, g->gen.tableaus[i]);
            for (int i = 0; i < g->gen.vars.numReserves && !strcmp(code, "GIZA"); i++)
                see(GEN_SET_RESERVE + i, g->gen.reserves[i]);
            DgMove chosen;
            chosen.from = chosen.to = GEN_SET_DECK;
            chosen.click = true;
            for (const auto &[card, at] : inSight)
            {
                const auto partner = partnerOf.find(card);
                if (partner == partnerOf.end())
                    continue;
                if (partner->second < 0)
                {
                    // The press sends it off; Giza's pyramid card leaves its place with it, and
                    // the button goes up over the foundation.
                    chosen = at;
                    chosen.click = strcmp(code, "GIZA") != 0;
                    chosen.to = chosen.click ? at.from : GEN_SET_FOUNDATION;
                    break;
                }
                if (const auto other = inSight.find(partner->second); other != inSight.end())
                {
                    chosen = at;
                    chosen.to = other->second.from;
                    break;
                }
            }
            if (chosen.from == GEN_SET_DECK && g->gen.deck.num_cards == 0)
                break;
            const uint64_t before = DgPositionPrint(g);
            if (!DgPlayMove(w, chosen, true) || DgPositionPrint(g) == before)
                break;
            r.line.push_back(chosen);
            r.prints.push_back(DgPositionPrint(g));
            r.positions++;
        }
        r.won = DgIsWon(g);
        return r;
    }
    // CORVELLA_RULES_AUDIT_LAID_OUT for a pair game: its laid-out deal and planned line played
    // with every check, and its row appended to the file CORVELLA_RULES_AUDIT_WON names.
    void PlayPairLayout(PairLayout (*layout)(), bool reachedHere[EV_COUNT])
    {
        const PairLayout l = layout();
        std::vector<int> suits;
        const std::vector<_CardTiny> order = PairLayoutDeal(l, &suits);
        ASSERT_FALSE(order.empty());
        DgPlayWorld planWorld;
        const DgSolveResult r = PlanPairs(planWorld, entry->code, l, suits, order);
        printf("[ laid out] %s: %s in %zu moves\n", entry->code, r.won ? "won" : "not won", r.line.size());
        ASSERT_TRUE(r.won) << entry->code << "'s planned line stops after " << r.line.size() << " moves";
        DgPlayWorld w;
        PlayWonLine(w, 1, r.line, r.prints, reachedHere, order);
        if (::testing::Test::HasFailure())
            return;
        ExpectChosenDealUndoneToItsDeal(1, r.line, order);
        if (const char *report = getenv("CORVELLA_RULES_AUDIT_WON"); report && !::testing::Test::HasFailure())
            if (FILE *f = fopen(report, "a"))
            {
                fprintf(f, "%s\n", WonDealRow(entry->code, 1, r.line, order).c_str());
                fclose(f);
            }
    }

    // A foundation filled; a whole run put on an empty foundation at once.
    void NoteFoundationEvents(const int foundBefore[], bool reachedHere[EV_COUNT])
    {
        for (int f = 0; f < g->gen.vars.numFoundations; f++)
        {
            const int n = g->gen.foundations[f].num_cards;
            if (n >= 13 && !discardFoundations)
                reachedHere[EV_FILLED] = true;
            if (n - foundBefore[f] >= 13 && foundBefore[f] == 0)
                reachedHere[EV_RUN] = true;
        }
    }

    const _FullGameListEntry *entry = nullptr;
    const GameRules *rules = nullptr;
    const GamePickups *pickups = nullptr;
    bool discardFoundations = false;
    RulesWorld world;
    CountingAnim anim{&world};
    GenClass *g = nullptr;
    int deckHigh = 0;
    AuditMove last;
    std::string pendingRunCheck, liftedHidden;
    std::map<int, int> dealtCards;
    bool forceStock = false;
    bool stockDeal = false; // the stock is clicked before every step
    std::vector<HiddenCard> hidden;
    int reached[EV_COUNT] = {};
    int maxRedeals = 0;
};

TEST_P(RulesAuditTest, PlaysItsDealsToTheirEnds)
{
    const int deals = EnvInt("CORVELLA_RULES_AUDIT_DEALS", 1);
    const int maxSteps = EnvInt("CORVELLA_RULES_AUDIT_STEPS", 220);
    std::mt19937 rng(7000 + GetParam());
    g = world.MakeEngine(entry->code);
    ASSERT_GE(g->currentGameNum, 0);
    RulesUseProjectLayouts();
    for (const GameRules &r : game_rules)
        if (!strcmp(r.code, entry->code))
            rules = &r;
    discardFoundations = rules && (rules->foundations == 'd' || rules->foundations == '-');
    for (const GamePickups &pk : game_pickups)
        if (!strcmp(pk.code, entry->code))
            pickups = &pk;
    // In a game with redeals, reshuffles or rotations one more deal takes the stock before every
    // step, so that it uses them up to its rules' bound.
    const bool stockDeals = rules && (rules->Has('1') || rules->Has('s'));
    for (int deal = 0; deal < deals + (stockDeals ? 1 : 0); deal++)
    {
        stockDeal = deal >= deals;
        const int seed = 100 + deal;
        g->StartNewGameWithSeed(seed, 1);
        Settle();
        g->UndoReset();
        g->UndoAddPoint(0, 0, 0);
        const std::vector<int> dealt = Snapshot();
        dealtCards.clear();
        ASSERT_NO_FATAL_FAILURE(ExpectSound("seed " + std::to_string(seed) + " dealt", true));
        bool reachedHere[EV_COUNT] = {};
        int redeals = 0, idle = 0, steps = 0, repeats = 0;
        std::set<std::vector<int>> seenPositions = {dealt};
        last = {};
        for (; steps < maxSteps && !g->gen.gameOver && idle < 25 && repeats < 40; steps++)
        {
            const std::vector<int> before = Snapshot();
            const int deckBefore = g->gen.deck.num_cards, counterBefore = g->gen.vars.familyCounter;
            const int toDeckBefore = anim.toDeck, dealsBefore = anim.deals;
            deckHigh = deckBefore;
            int foundBefore[GEN_MAX_FOUNDATIONS];
            for (int f = 0; f < g->gen.vars.numFoundations; f++)
                foundBefore[f] = g->gen.foundations[f].num_cards;
            NoteHiddenCards();
            pendingRunCheck.clear();
            liftedHidden.clear();
            forceStock = stockDeal || (repeats >= 4 && repeats % 4 == 0);
            const bool changed = Step(rng);
            idle = changed ? 0 : idle + 1;
            const std::vector<int> after = Snapshot();
            repeats = seenPositions.insert(after).second ? 0 : repeats + 1;
            const bool reshuffled = anim.deals > dealsBefore;
            const bool redeal = anim.toDeck > toDeckBefore || reshuffled || deckHigh > deckBefore;
            const std::string stage = "seed " + std::to_string(seed) + " step " + std::to_string(steps);
            EXPECT_EQ(pendingRunCheck, "") << stage;
            EXPECT_EQ(liftedHidden, "") << stage;
            ASSERT_NO_FATAL_FAILURE(ExpectSound(stage, redeal || deckBefore != g->gen.deck.num_cards ||
                                                           counterBefore != g->gen.vars.familyCounter));
            if (::testing::Test::HasFailure())
                return;
            if (redeal)
            {
                redeals++;
                maxRedeals = std::max(maxRedeals, redeals);
                if (rules && rules->redeals >= 0)
                {
                    EXPECT_LE(redeals, rules->redeals) << "more redeals than the rules allow, " << stage;
                }
                if (redeals <= 3)
                    reachedHere[EV_REDEAL1 + redeals - 1] = true;
            }
            if (reshuffled)
                reachedHere[EV_RESHUFFLE] = true;
            if (!strcmp(entry->code, "TSAD") && counterBefore == 1 && g->gen.vars.familyCounter == 0)
                reachedHere[EV_DRAW] = true;
            NoteFoundationEvents(foundBefore, reachedHere);
        }
        if (g->gen.gameOver)
            reachedHere[EV_WIN] = true;
        CountReached(reachedHere);
        // Undone step by step, the game comes back to its deal (when the undo list holds the
        // whole game; a won game is not taken back).
        if (g->gen.gameOver || (rules && rules->Has('n')))
            continue;
        int undos = 0;
        for (; undos < GEN_UNDO_MAX_POINTS + 10 && g->CanUndo(nullptr); undos++)
        {
            g->Undo();
            Settle();
        }
        // A full list has let its oldest points go (it keeps GEN_UNDO_MAX_POINTS - 1 of them).
        if (undos < GEN_UNDO_MAX_POINTS - 2)
        {
            EXPECT_EQ(Snapshot(), dealt)
                << "seed " << seed << " undone to the deal after " << steps << " steps";
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(ExpectSound("seed " + std::to_string(seed) + " undone", true));
        }
    }

    // The redeals that gather the cards in one flight, in the game's own animations.
    if (rules && rules->Has('c'))
    {
        bool reachedHere[EV_COUNT] = {};
        {
            const FrameClock clock;
            PlayStockLine(100, reachedHere);
        }
        if (::testing::Test::HasFatalFailure())
            return;
        CountReached(reachedHere);
    }

    // The won deal: the line of the table, or the one a search finds, played through the pointer.
    {
        bool reachedHere[EV_COUNT] = {};
        const WonDeal *won = nullptr;
        for (const WonDeal &d : won_deals)
            if (!strcmp(d.code, entry->code))
                won = &d;
        const int searchTo = EnvInt("CORVELLA_RULES_AUDIT_SEARCH", 0);
        auto clock = std::make_unique<FrameClock>();
        DgPlayWorld w;
        if (searchTo > 0)
        {
            // A search for a seed: the first the solver wins within the budget.
            const long budget = EnvInt("CORVELLA_RULES_AUDIT_BUDGET", 3000);
            const bool lookahead = EnvInt("CORVELLA_RULES_AUDIT_LOOKAHEAD", 0) != 0;
            for (int seed = EnvInt("CORVELLA_RULES_AUDIT_SEARCH_FROM", 1); seed <= searchTo; seed++)
            {
                const DgSolveResult r = !strcmp(entry->code, "STRA")
                                            ? PlanStrategy(w, (unsigned)seed, budget)
                                            : Solve(w, entry->code, (unsigned)seed, budget, lookahead);
                printf("[ search   ] %s seed %d: %s, %ld positions, %.1f s\n", entry->code, seed,
                       r.won ? "won" : "not won", r.positions, r.seconds);
                fflush(stdout);
                if (!r.won)
                    continue;
                printf("[ won deal ] %s seed %d, %zu moves\n", entry->code, seed, r.line.size());
                // The line as the table will hold it comes back whole, and plays again on a
                // fresh deal to the same tables and the win before its row is written.
                EXPECT_EQ(EncodeLine(DecodeLine(EncodeLine(r.line).c_str())), EncodeLine(r.line));
                PlayWonLine(w, (unsigned)seed, r.line, r.prints, reachedHere);
                if (::testing::Test::HasFailure())
                    break;
                if (const char *report = getenv("CORVELLA_RULES_AUDIT_WON"))
                    if (FILE *f = fopen(report, "a"))
                    {
                        fprintf(f, "%s\n", WonDealRow(entry->code, (unsigned)seed, r.line).c_str());
                        fclose(f);
                    }
                break;
            }
        }
        else if (const LaidOut *laid = LaidOutFor(entry->code); laid && getenv("CORVELLA_RULES_AUDIT_LAID_OUT"))
        {
            const std::vector<_CardTiny> order = (this->*laid->deal)(1);
            const std::vector<DgMove> line =
                laid->line ? WithAMixedRunDetour(1, laid->line(), order) : FoundationsFirstLine(1, order);
            PlayWonLine(w, 1, line, {}, reachedHere, order);
            if (!::testing::Test::HasFailure())
                ExpectChosenDealUndoneToItsDeal(1, line, order);
            if (const char *report = getenv("CORVELLA_RULES_AUDIT_WON"); report && !::testing::Test::HasFailure())
                if (FILE *f = fopen(report, "a"))
                {
                    fprintf(f, "%s\n", WonDealRow(entry->code, 1, line, order).c_str());
                    fclose(f);
                }
        }
        else if (const auto pairs = PairLayoutFor(entry->code);
                 pairs && getenv("CORVELLA_RULES_AUDIT_LAID_OUT"))
        {
            PlayPairLayout(pairs, reachedHere);
        }
        else if (const int tries = EnvInt("CORVELLA_RULES_AUDIT_ORDERS", 0); tries > 0)
        {
            SearchChosenOrders(tries, EnvInt("CORVELLA_RULES_AUDIT_BUDGET", 3000),
                               EnvInt("CORVELLA_RULES_AUDIT_LOOKAHEAD", 0) != 0, reachedHere);
        }
        else if (const char *source = getenv("CORVELLA_RULES_AUDIT_CHOOSE");
                 source && strcmp(source, entry->code))
        {
            ChooseAndPlay(source, w, reachedHere);
        }
        else if (won && won->order)
        {
            const std::vector<_CardTiny> order = DecodeOrder(won->order);
            ASSERT_FALSE(order.empty()) << "the order of " << entry->code << "'s chosen deal";
            PlayWonLine(w, won->seed, DecodeLine(won->line), {}, reachedHere, order);
            if (!::testing::Test::HasFatalFailure())
                ExpectChosenDealUndoneToItsDeal(won->seed, DecodeLine(won->line), order);
        }
        else if (won)
        {
            PlayWonLine(w, won->seed, DecodeLine(won->line), {}, reachedHere);
        }
        clock.reset();
        if (::testing::Test::HasFatalFailure())
            return;
        CountReached(reachedHere);
    }

    std::string line = std::string(entry->code) + ":";
    for (int e = 0; e < EV_COUNT; e++)
        line += " " + std::string(event_names[e]) + "=" + std::to_string(reached[e]);
    line += " most-redeals=" + std::to_string(maxRedeals);
    printf("[ audit    ] %s\n", line.c_str());
    if (const char *report = getenv("CORVELLA_RULES_AUDIT_REPORT"))
        if (FILE *f = fopen(report, "a"))
        {
            fprintf(f, "%s\n", line.c_str());
            fclose(f);
        }
    if (rules)
    {
        const bool wanted[EV_COUNT] = {rules->Has('f'), rules->Has('r'), rules->Has('1'), rules->Has('2'),
                                       rules->Has('3'), rules->Has('s'), rules->Has('w'), rules->Has('d')};
        for (int e = 0; e < EV_COUNT; e++)
            if (wanted[e])
            {
                EXPECT_GT(reached[e], 0) << entry->code << " never reached " << event_names[e];
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RulesAuditTest, ::testing::Range(0, GEN_NUM_GAMES),
                         [](const ::testing::TestParamInfo<int> &info)
                         { return std::string(FullGameList[info.param].code); });
} // namespace
