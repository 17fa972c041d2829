// The recordings' solver: moves from the engine's pointer lists, played through the engine's
// pointer steps, taken back with the engine's copy of its game state.

#include "tools/datagen/DgSolver.h"

#include <algorithm>
#include <chrono>

#include "game/RecordedGame.h"
#include "game/RecordedGamePlay.h"

namespace
{
struct DgPrint
{
    uint64_t h = 1469598103934665603ull;
    void Mix(uint64_t v)
    {
        h ^= v;
        h *= 1099511628211ull;
    }
    void Pile(const CardGroup &p)
    {
        Mix(0x100u + (unsigned)p.num_cards);
        for (int i = 0; i < p.num_cards && p.card; i++)
            Mix((unsigned)p.card[i].suit * 64u + (unsigned)p.card[i].rank * 2u +
                (p.card[i].face_up ? 1u : 0u));
    }
};

CardGroup *DgPileOfPlace(GenClass *g, int place)
{
    const int code = RecCodeOfPlace(g, place);
    return code >= 0 ? RecPileOfCode(g, code) : nullptr;
}

// An engine place of a pointer-list entry.
int DgPlaceOf(const _GenPointerEntry &e)
{
    return e.groupSet + (e.groupSet == GEN_SET_DECK || e.groupSet == GEN_SET_WASTE ? 0 : e.groupNum);
}

// One button event on a card of a pile, through the player's steps; false when the recorded
// reference would not fit the live game.
bool DgButton(DgPlayWorld &w, int place, int index, char pressed, bool atOnce, RecWriter *out, uint16_t delay)
{
    GenClass *g = w.gen.get();
    const _AnimPlayerMouseButton b = RecButtonOnCard(g, place, index, pressed);
    if (!RecApplyButton(g, b, nullptr, 0))
        return false;
    if (out)
        out->AddButton(delay, b);
    if (atOnce)
        w.SettleAtOnce();
    else
        w.Settle();
    return true;
}

bool DgPointer(DgPlayWorld &w, int place, int index, RecWriter *out, uint16_t delay)
{
    GenClass *g = w.gen.get();
    const _AnimPlayerMousePos pos = RecPosOnCard(g, place, index);
    if (!RecApplyMove(g, pos))
        return false;
    if (out)
        out->AddMove(delay, pos);
    return true;
}
} // namespace

uint64_t DgPositionPrint(GenClass *g)
{
    DgPrint p;
    _Gen &s = g->gen;
    p.Pile(s.deck);
    p.Pile(s.waste);
    for (int i = 0; i < s.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        p.Pile(s.foundations[i]);
    for (int i = 0; i < s.vars.numCells && i < GEN_MAX_CELLS; i++)
        p.Pile(s.cells[i]);
    for (int i = 0; i < s.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        p.Pile(s.tableaus[i]);
    for (int i = 0; i < s.vars.numFans && i < GEN_MAX_FANS; i++)
        p.Pile(s.fans[i]);
    p.Mix(0x200u + (unsigned)s.vars.numReserves);
    for (int i = 0; i < s.vars.numReserves && i < GEN_MAX_RESERVES; i++)
        p.Pile(s.reserves[i]);
    p.Mix(0x300u + (unsigned)(unsigned char)s.vars.familyCounter);
    p.Mix(0x400u + (unsigned)s.vars.baseRank);
    return p.h;
}

int DgCardsOnFoundations(GenClass *g)
{
    int n = 0;
    for (int i = 0; i < g->gen.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        n += g->gen.foundations[i].num_cards;
    return n;
}

int DgFaceDownCards(GenClass *g)
{
    _Gen &s = g->gen;
    int n = 0;
    auto pile = [&n](const CardGroup &p)
    {
        for (int i = 0; i < p.num_cards && p.card; i++)
            n += p.card[i].face_up ? 0 : 1;
    };
    for (int i = 0; i < s.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        pile(s.tableaus[i]);
    for (int i = 0; i < s.vars.numFans && i < GEN_MAX_FANS; i++)
        pile(s.fans[i]);
    for (int i = 0; i < s.vars.numReserves && i < GEN_MAX_RESERVES; i++)
        pile(s.reserves[i]);
    return n;
}

bool DgIsWon(GenClass *g)
{
    return g->playbackWon != 0 || g->gen.gameOver != 0;
}

bool DgPlayMove(DgPlayWorld &w, const DgMove &m, bool atOnce, RecWriter *out, const DgPace &pace)
{
    GenClass *g = w.gen.get();
    if (m.IsClick())
    {
        return DgPointer(w, m.from, m.index, out, pace.toCard) &&
               DgButton(w, m.from, m.index, 1, atOnce, out, pace.press) &&
               DgButton(w, m.from, -1, 0, atOnce, out, pace.release);
    }
    if (!DgPointer(w, m.from, m.index, out, pace.toCard) ||
        !DgButton(w, m.from, m.index, 1, atOnce, out, pace.press))
        return false;
    CardGroup *target = DgPileOfPlace(g, m.to);
    const int top = target && target->num_cards > 0 ? target->num_cards - 1 : -1;
    return DgPointer(w, m.to, top, out, pace.toTarget) &&
           DgButton(w, m.to, top, 0, atOnce, out, pace.release);
}

DgSolver::~DgSolver()
{
    for (_Gen *s : saved)
        g->GenFree(s);
}

void DgSolver::Save(int depth)
{
    while ((int)saved.size() <= depth)
        saved.push_back(g->GenMalloc());
    g->GenCopy(saved[(size_t)depth], &g->gen, 0, 1);
}

void DgSolver::Restore(int depth)
{
    // A press tried while the moves were gathered may have set a card on its way (Pyramid's
    // king flies to the foundation on the press): it is stopped without its landing, or it
    // would land on the position given back and its finish would play on there.
    if (GenAnim *anim = g->game ? g->game->GetAnim() : nullptr)
        if (anim->IsOn())
            anim->EndAnimation(1);
    g->GenCopy(&g->gen, saved[(size_t)depth], 0, 1);
    g->ClearAllCardHighlights();
    g->playbackWon = 0;
    // The search never steps back through the undo list: it is kept short.
    g->UndoReset();
}

// The order moves are tried in: cards to the foundations first, then moves that turn a card or
// free a pile, builds in suit, and the stock last.
int DgSolver::Score(const DgMove &m)
{
    const int fromSet = g->GetGroupSetFromPlace(m.from);
    if (m.IsClick())
        return fromSet == GEN_SET_DECK ? -100 : 150;
    CardGroup *source = DgPileOfPlace(g, m.from), *target = DgPileOfPlace(g, m.to);
    if (!source || !target || m.index < 0 || m.index >= source->num_cards)
        return -200;
    const int toSet = g->GetGroupSetFromPlace(m.to);
    if (toSet == GEN_SET_FOUNDATION)
        return 200;
    const Card &card = source->card[m.index];
    int score = 0;
    if (m.index > 0)
    {
        const Card &below = source->card[m.index - 1];
        if (!below.face_up)
            score += 60;
        else if (below.rank == card.rank + 1)
            score -= below.suit == card.suit ? 40 : 15; // breaks a built run
    }
    else if (target->num_cards > 0)
        score += 40; // frees a pile
    if (target->num_cards == 0)
        score -= 10;
    else
    {
        const Card &top = target->card[target->num_cards - 1];
        if (top.suit == card.suit)
            score += 15;
    }
    if (fromSet == GEN_SET_WASTE || fromSet == GEN_SET_DECK)
        score += 25;
    if (fromSet == GEN_SET_CELL)
        score += 20;
    if (toSet == GEN_SET_CELL)
        score -= 20;
    return score;
}

// Every pile of the live game with its group set and number.
std::vector<DgSolver::Pile> DgSolver::Piles()
{
    std::vector<Pile> piles;
    const _GenVars &v = g->gen.vars;
    auto add = [&piles](int set, int count, int max)
    {
        for (int i = 0; i < count && i < max; i++)
            piles.push_back({set, i});
    };
    add(GEN_SET_FOUNDATION, v.numFoundations, GEN_MAX_FOUNDATIONS);
    add(GEN_SET_CELL, v.numCells, GEN_MAX_CELLS);
    add(GEN_SET_RESERVE, v.numReserves, GEN_MAX_RESERVES);
    add(GEN_SET_TABLEAU, v.numTableaus, GEN_MAX_TABLEAUS);
    add(GEN_SET_FAN, v.numFans, GEN_MAX_FANS);
    if (v.wasteInPlay)
        piles.push_back({GEN_SET_WASTE, 0});
    return piles;
}

// The moves of the live position by the engine's own checks: the cards its pointer code lets
// the player pick up, and for each the piles its drop rules (with the game's hooks) accept
// them on, asked without lifting the cards.
void DgSolver::CheckedMoves(std::vector<DgMove> *out)
{
    const int keepPlace = g->currentPlace, keepIndex = g->currentCardIndex;
    const _GenSelectionBlock keepBlock = g->gen.selection.block;
    const std::vector<Pile> piles = Piles();
    const std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
    for (const _GenPointerEntry &p : pickables)
    {
        const int from = DgPlaceOf(p);
        if (p.emptyPile || p.groupSet == GEN_SET_DECK || p.groupSet == GEN_SET_FOUNDATION)
            continue;
        g->currentPlace = from;
        g->currentCardIndex = p.cardIndex;
        if (!g->StdSelectionPickup(0, 1, 1, p.groupSet))
            continue;
        for (const Pile &t : piles)
        {
            const int to = t.set + t.num;
            if (to == from)
                continue;
            g->currentPlace = to;
            if (g->StdSelectionDrop(0, 0, 2, t.set, 0) != 1)
                continue;
            DgMove m;
            m.from = from;
            m.index = p.cardIndex;
            m.to = to;
            out->push_back(m);
        }
    }
    g->currentPlace = keepPlace;
    g->currentCardIndex = keepIndex;
    g->gen.selection.block = keepBlock;
}

// The moves found by pressing on every card the player may pick up: the piles the engine then
// offers (its own pile where its rules make a drop there a move), and cards that act on a
// press alone. With unlifted, the places whose card a press left lying, the table unchanged.
void DgSolver::PressedMoves(std::vector<DgMove> *out, std::vector<int> *unlifted)
{
    const std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
    for (const _GenPointerEntry &p : pickables)
    {
        const int from = DgPlaceOf(p);
        // With every card pressed, or every pile clicked, the stock's top card is pressed too:
        // some games play it from the stock straight onto a pile (New York's reserves, Poker's
        // grid).
        if (p.emptyPile || (p.groupSet == GEN_SET_DECK && !pressEvery && !clickPiles) ||
            p.groupSet == GEN_SET_FOUNDATION)
            continue;
        const uint64_t before = DgPositionPrint(g);
        const _AnimPlayerMouseButton b = RecButtonOnCard(g, from, p.cardIndex, 1);
        if (!RecApplyButton(g, b, nullptr, 0))
            continue;
        if (g->gen.selection.group.num_cards > 0)
        {
            const std::vector<_GenPointerEntry> targets(g->dropTargets, g->dropTargets + g->dropTargetCount);
            for (const _GenPointerEntry &d : targets)
            {
                DgMove m;
                m.from = from;
                m.index = p.cardIndex;
                m.to = DgPlaceOf(d);
                if (d.isSourcePile)
                {
                    g->currentPlace = m.to;
                    if (g->StdSelectionDrop(0, 0, 1, d.groupSet, 0) != 1)
                        continue;
                }
                out->push_back(m);
            }
            g->RestoreTrialState();
        }
        else if (DgPositionPrint(g) != before)
        {
            DgMove m;
            m.from = m.to = from;
            m.index = p.cardIndex;
            m.click = true;
            out->push_back(m);
        }
        else if (unlifted)
            unlifted->push_back(from);
        g->ClearAllCardHighlights();
    }
}

// The clicks that change the table, each played through the player's steps to its end and taken
// back: a press and a release on the top card of every pile (the pile itself when it is empty),
// and on the stock's card where the stock is not played by its own move.
void DgSolver::ClickedMoves(std::vector<DgMove> *out, int depth)
{
    std::vector<Pile> piles = Piles();
    if (!g->gen.vars.deckInPlay)
        piles.push_back({GEN_SET_DECK, 0});
    const uint64_t before = DgPositionPrint(g);
    for (const Pile &p : piles)
    {
        DgMove m;
        m.from = m.to = p.set + p.num;
        const CardGroup *pile = DgPileOfPlace(g, m.from);
        m.index = pile && pile->num_cards > 0 ? pile->num_cards - 1 : -1;
        m.click = true;
        if (std::find(out->begin(), out->end(), m) != out->end())
            continue;
        const bool changed = DgPlayMove(w, m, true) && DgPositionPrint(g) != before;
        Restore(depth);
        if (changed)
            out->push_back(m);
    }
}

// The clicks on the cards the player may pick up that change the table where the press alone
// does not: a card the release on its own pile sends off (Aces Up's discard). Each is played
// and the position taken back.
void DgSolver::ReleasedClicks(std::vector<DgMove> *out, int depth)
{
    const uint64_t before = DgPositionPrint(g);
    const std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
    for (const _GenPointerEntry &p : pickables)
    {
        if (p.emptyPile || p.groupSet == GEN_SET_DECK || p.groupSet == GEN_SET_FOUNDATION)
            continue;
        DgMove m;
        m.from = m.to = DgPlaceOf(p);
        m.index = p.cardIndex;
        m.click = true;
        if (std::find(out->begin(), out->end(), m) != out->end())
            continue;
        const bool changed = DgPlayMove(w, m, true) && DgPositionPrint(g) != before;
        Restore(depth);
        g->UpdatePickableCardsList();
        if (changed)
            out->push_back(m);
    }
}

// A card built on the next higher one: 2 in suit, 1 in another suit, 0 not built.
static int DgLink(const Card &below, const Card &card)
{
    if (!below.face_up || below.rank != card.rank + 1)
        return 0;
    return below.suit == card.suit ? 2 : 1;
}

// A move between two piles of the table that gains nothing a player would play it for: it
// takes a run off the card it is built on, onto a card it builds on no better (or onto a free
// pile). Moves to the foundations, and moves that turn a card, free a pile or uncover a card
// that is not built on, are never aimless.
bool DgSolver::Aimless(const DgMove &m)
{
    const int fromSet = g->GetGroupSetFromPlace(m.from), toSet = g->GetGroupSetFromPlace(m.to);
    const bool table = [](int set) { return set == GEN_SET_TABLEAU || set == GEN_SET_FAN; }(fromSet) &&
                       (toSet == GEN_SET_TABLEAU || toSet == GEN_SET_FAN || toSet == GEN_SET_CELL);
    CardGroup *source = DgPileOfPlace(g, m.from), *target = DgPileOfPlace(g, m.to);
    if (!table || !source || !target || m.index <= 0 || m.index >= source->num_cards || m.to == m.from)
        return false;
    const int before = DgLink(source->card[m.index - 1], source->card[m.index]);
    if (before == 0)
        return false;
    const int after = target->num_cards > 0 && toSet != GEN_SET_CELL
                          ? DgLink(target->card[target->num_cards - 1], source->card[m.index])
                          : 0;
    return after <= before;
}

std::vector<DgMove> DgSolver::Moves(const DgMove *previous, int depth)
{
    g->UpdatePickableCardsList();
    std::vector<DgMove> found;
    CheckedMoves(&found);
    if (found.empty() || pressEvery || clickPiles)
    {
        // Pressing acts on the live game: the position is taken back afterwards.
        std::vector<int> unlifted;
        PressedMoves(&found, clickPiles ? &unlifted : nullptr);
        Restore(depth);
        if (clickPiles)
        {
            // In a game played by clicks a press lifts nothing, and the checks' drag from such a
            // card is only a release over another pile: the click on that pile below. Left in,
            // each click would be played once for every card of the table (Gaps: some 2,000
            // drags a position, for its few gaps).
            found.erase(std::remove_if(found.begin(), found.end(),
                                       [&unlifted](const DgMove &m)
                                       {
                                           return !m.click && std::find(unlifted.begin(), unlifted.end(),
                                                                        m.from) != unlifted.end();
                                       }),
                        found.end());
            ClickedMoves(&found, depth);
        }
        g->UpdatePickableCardsList();
    }
    if (pressEvery)
        ReleasedClicks(&found, depth);
    std::vector<Scored> scored;
    for (DgMove &m : found)
    {
        CardGroup *source = DgPileOfPlace(g, m.from), *target = DgPileOfPlace(g, m.to);
        // A whole pile from one space to another changes nothing a player would want.
        if (!m.click && m.to != m.from && m.index == 0 && target && target->num_cards == 0 && source &&
            g->GetGroupSetFromPlace(m.from) == g->GetGroupSetFromPlace(m.to))
            continue;
        if (source && m.index >= 0 && m.index < source->num_cards)
            m.card = source->card[m.index].suit * 16 + source->card[m.index].rank;
        if (!m.click && !keepAimless && Aimless(m))
            continue;
        scored.push_back({m, Score(m) + Shake()});
    }
    if (g->gen.vars.deckInPlay && (g->gen.deck.num_cards > 0 || g->gen.waste.num_cards > 0))
    {
        DgMove m;
        m.from = m.to = GEN_SET_DECK;
        m.index = -1;
        m.click = true;
        scored.push_back({m, Score(m) + Shake()});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored &a, const Scored &b) { return a.score > b.score; });
    std::vector<DgMove> out;
    for (const Scored &s : scored)
        if (!previous || !s.move.Undoes(*previous))
            out.push_back(s.move);
    return out;
}

// How far a position has come: cards on the foundations above all, then face-down cards left,
// free piles and cells, cards built on one another (more in suit), and the stock played.
int DgSolver::Value()
{
    _Gen &s = g->gen;
    int v = 1000 * DgCardsOnFoundations(g) - 60 * DgFaceDownCards(g);
    auto built = [&v](const CardGroup &p)
    {
        if (p.num_cards == 0)
            v += 40;
        for (int i = 1; i < p.num_cards && p.card; i++)
            v += 6 * DgLink(p.card[i - 1], p.card[i]);
    };
    for (int i = 0; i < s.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        built(s.tableaus[i]);
    for (int i = 0; i < s.vars.numFans && i < GEN_MAX_FANS; i++)
        built(s.fans[i]);
    for (int i = 0; i < s.vars.numCells && i < GEN_MAX_CELLS; i++)
        v += s.cells[i].num_cards == 0 ? 15 : 0;
    v -= 3 * (s.deck.num_cards + s.waste.num_cards);
    return v;
}

// With lookahead the moves of a position are each played once and ordered by the value of the
// position they lead to, the stock last among equals.
std::vector<DgMove> DgSolver::Ordered(std::vector<DgMove> moves, int depth, DgSolveResult *r)
{
    struct Child
    {
        DgMove move;
        int value;
    };
    std::vector<Child> children;
    std::vector<uint64_t> here;
    for (DgMove m : moves)
    {
        Restore(depth);
        r->movesTried++;
        if (!DgPlayMove(w, m, true))
            continue;
        const uint64_t print = DgPositionPrint(g);
        if (seen.count(print) || std::find(here.begin(), here.end(), print) != here.end())
            continue;
        here.push_back(print);
        const bool stock = m.click && m.from == GEN_SET_DECK;
        children.push_back({m, DgIsWon(g) ? (1 << 30) : Value() - (stock ? 50 : 0) + Shake()});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child &a, const Child &b) { return a.value > b.value; });
    std::vector<DgMove> out;
    for (const Child &c : children)
        out.push_back(c.move);
    return out;
}

// The shake of a move's place in the order: 0 in the first search, else the next pseudo-random
// amount below the jitter (splitmix64, the same sequence on every platform).
int DgSolver::Shake()
{
    if (jitter <= 0)
        return 0;
    uint64_t z = (shakeState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return (int)(z % (uint64_t)jitter);
}

DgSolveResult DgSolver::Solve(const char *code, unsigned seed, const DgSolverLimits &limits)
{
    DgSolveResult r;
    const auto start = std::chrono::steady_clock::now();
    pressEvery = limits.pressEvery;
    clickPiles = limits.clickPiles;
    keepAimless = limits.keepAimless;
    const int searches = 1 + std::max(0, limits.restarts);
    for (int k = 0; k < searches && !r.won && !r.safetyStop; k++)
    {
        seen.clear();
        jitter = k == 0 ? 0 : limits.jitter;
        shakeState = ((uint64_t)seed << 32) ^ (uint64_t)k;
        if (!w.Deal(code, seed))
            break;
        g->playbackWon = 0;
        // The positions left are shared out among the searches still to run.
        const long budget = (limits.maxPositions - r.positions) / (searches - k);
        Search(limits, r.positions + budget, start, &r);
    }
    jitter = 0;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

// One depth-first search from the deal, up to a total of positions entered.
void DgSolver::Search(const DgSolverLimits &limits, long maxPositions,
                      std::chrono::steady_clock::time_point start, DgSolveResult *out)
{
    DgSolveResult &r = *out;
    auto elapsed = [&start]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    seen.insert(DgPositionPrint(g));

    // One frame of the search per depth: the moves of that position and the next one to try.
    struct Frame
    {
        std::vector<DgMove> moves;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    std::vector<DgMove> line;
    std::vector<uint64_t> prints;
    Save(0);
    stack.push_back({Moves(nullptr, 0), 0});
    if (limits.lookahead)
        stack.back().moves = Ordered(stack.back().moves, 0, &r);
    while (!stack.empty())
    {
        if ((r.movesTried & 15) == 0 && elapsed() > limits.safetySeconds)
        {
            r.safetyStop = true;
            break;
        }
        Frame &f = stack.back();
        const int depth = (int)stack.size() - 1;
        if (f.next >= f.moves.size() || depth >= limits.maxDepth || r.positions >= maxPositions)
        {
            if (r.positions >= maxPositions)
                break;
            stack.pop_back();
            if (!line.empty())
            {
                line.pop_back();
                prints.pop_back();
            }
            continue;
        }
        DgMove m = f.moves[f.next++];
        Restore(depth);
        CardGroup *target = m.IsClick() ? nullptr : DgPileOfPlace(g, m.to);
        m.landed = target ? target->num_cards : -1;
        r.movesTried++;
        if (!DgPlayMove(w, m, true))
            continue;
        const uint64_t print = DgPositionPrint(g);
        if (!seen.insert(print).second)
            continue;
        r.positions++;
        line.push_back(m);
        prints.push_back(print);
        if (DgIsWon(g))
        {
            r.won = true;
            break;
        }
        Save(depth + 1);
        stack.push_back({Moves(&line.back(), depth + 1), 0});
        if (limits.lookahead)
            stack.back().moves = Ordered(stack.back().moves, depth + 1, &r);
    }
    if (r.won)
    {
        r.line = line;
        r.prints = prints;
    }
}
