// The pointer on the table: projection, hit tests, the pickable-cards and drop-target lists,
// the nearest drop target of held cards, button events (clicks, drags, quick moves, the
// press-to-move games) and the queue of clicks that arrive while cards move.

#include <cmath>
#include <cstring>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/graphics/EngDevice.h"
#include "records/GameIds.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

#include <string>
#include "records/UserOptions.h"

// A press and release count as a click when the pointer stayed within this many units on each
// axis and no longer than this many seconds passed.
static const float gen_click_max_move = 2.5f;
// Measured from press to release; a longer hold turns the gesture into a drag even if the pointer
// did not move.
static const double gen_click_max_seconds = 0.5;
// Presses and releases are queued as separate entries, so this is room for ten full clicks.
// Further events are dropped.
static const int gen_max_queued_clicks = 20;
// Events of this age or older are skipped on replay, so a long animation does not end in a burst
// of stale moves.
static const double gen_queued_click_max_age = 5.0;

// What a running tutorial expects the player to touch.
struct _GenTutorialCheck
{
    // Compared with currentPlace and currentCardIndex after an accepted selection step. A mismatch
    // is reported but does not stop the step.
    EngInt32 place;
    EngInt32 index;
};

// Linear search with an exact string comparison over the code table; an unknown code gives -1.
static int GenCodeEntryOf(const char *code)
{
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (strcmp(GenGetCodeOfCodeEntry(i), code) == 0)
            return i;
    return -1;
}

// A null or unknown code gives false, because the -1 is stopped here before it reaches
// IsCurrentGame. Each call searches the whole table again, which matters when it is used inside
// loops.
char GenClass::IsCurrentGameCode(const char *code)
{
    const int entry = code ? GenCodeEntryOf(code) : -1;
    return entry >= 0 && IsCurrentGame(entry);
}

// True while a recording plays. The pointer functions then leave the position and place alone, so
// that real mouse input does not disturb the playback.
static char GenPlayingBack(GenServices *game)
{
    return game && game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying();
}

// Uses pointerClock when it is set and the engine time otherwise. Press times and queue times are
// compared with each other through this one source, so new code should take its time here too.
static double GenNow(GenClass *g)
{
    return g->pointerClock ? g->pointerClock() : EngMainUpdateCurrentTime();
}

static char GenSoundOn(GenServices *game)
{
    _UserOptions *o = game ? game->GetUserOptions() : nullptr;
    return o && o->cardSounds;
}

// Stays silent unless both the sound player and the animation object exist, since the latter
// chooses which pickup or drop sound is played.
static void GenPlayCardSound(GenServices *game, char pickup)
{
    GenSound *sound = game ? game->GetSound() : nullptr;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (sound && anim)
        sound->Play(pickup ? anim->GetRandomPickupSound() : anim->GetRandomDropSound());
}

// --- Projection and hit tests ---

void GenClass::MouseMove(float x, float y)
{
    if (GenPlayingBack(game))
        return;
    // The position is cut to whole units here, and later projections start from these integers.
    pointerX = (EngInt32)x;
    pointerY = (EngInt32)y;
    pointerTableZ = 0;
    // Projects onto the table plane at height 0. Without a device the table position keeps its
    // earlier value, which ProjectPointerToTable then falls back on.
    if (eng_current_device)
        eng_current_device->Convert2DPointTo3D(pointerX, pointerY, 0, &pointerTableX, &pointerTableY);
    // Held cards follow at once, which also renews the nearest drop target.
    MoveSelectionToPointer(0);
}

// Gives the table point to test against a pile at height z. The source is, in this order, the
// stored table position, the point of a simulated click, or a projection of the screen position by
// the device. Callers pass the height of each pile, since the same screen point meets different
// heights at different places.
void GenClass::ProjectPointerToTable(float *x, float *y, float z)
{
    if (!x || !y)
        return;
    // With cards in hand the result is the centre of the held card rather than the pointer, so
    // drops are judged by where the card lies.
    const char held = gen.selection.group.num_cards > 0;
    if (useStoredPointer || GenPlayingBack(game))
    {
        *x = pointerTableX;
        *y = pointerTableY;
    }
    else if (simulatedClick)
    {
        *x = stockClickX;
        *y = stockClickY;
        // A simulated click names its exact point, so the grab offset must not be taken off it.
        return;
    }
    else if (!eng_current_device || !eng_current_device->Convert2DPointTo3D(pointerX, pointerY, z, x, y))
    {
        // Without a device (no window yet, or a test) the stored table position stands in for
        // the projection.
        *x = pointerTableX;
        *y = pointerTableY;
    }
    if (held)
    {
        *x -= grabOffsetX;
        *y -= grabOffsetY;
    }
}

// Tests a rectangle of one card around (cx, cy), edges included. With a group given, the centre is
// relative to that group; HitTest passes no group because it has already added the pile position.
char GenClass::IsPointOnCard(float x, float y, CardGroup *group, float cx, float cy)
{
    if (!cards)
        return false;
    const float hw = cards->GetCardWidth() * 0.5f, hh = cards->GetCardHeight() * 0.5f;
    if (group)
    {
        cx += group->position.x;
        cy += group->position.y;
    }
    return cx - hw <= x && x <= cx + hw && cy - hh <= y && y <= cy + hh;
}

// Finds the pile and card under the pointer. The steps run from low to high priority and a later
// hit replaces an earlier one, so their order decides which pile wins, and within a pile the upper
// card wins over those below it. An index of -1 means a pile without a card under the pointer.
char GenClass::HitTest(int *place, int *index, char tableauColumns)
{
    int p = -1, n = -1;
    // Both outputs are written even on failure, so callers get -1 rather than an old value.
    if (!cards || gen.inited == 0)
    {
        if (place)
            *place = p;
        if (index)
            *index = n;
        return false;
    }
    const _GenVars &v = gen.vars;
    const float hw = cards->GetCardWidth() * 0.5f, hh = cards->GetCardHeight() * 0.5f;
    const char held = gen.selection.group.num_cards > 0;
    float x = 0, y = 0;
    // A hit at (cx, cy), the centre of the card or pile hit.
    auto take = [&](int newPlace, int newIndex, float cx, float cy)
    {
        p = newPlace;
        n = newIndex;
        // The offset is recorded while the hand is empty and then frozen; changing it during a
        // drag would make the held cards jump.
        if (!held)
        {
            grabOffsetX = x - cx;
            grabOffsetY = y - cy;
        }
    };

    // 1, 2: deck and waste.
    if (v.deckInPlay)
    {
        CardGroup *g = &gen.deck;
        // The point is projected again for every pile because piles may lie at different heights.
        ProjectPointerToTable(&x, &y, g->position.z);
        if (IsPointOnCard(x, y, nullptr, g->position.x, g->position.y))
            take(GEN_SET_DECK, g->num_cards - 1, g->position.x, g->position.y);
    }
    if (v.wasteInPlay)
    {
        CardGroup *g = &gen.waste;
        ProjectPointerToTable(&x, &y, g->position.z);
        if (IsPointOnCard(x, y, nullptr, g->position.x, g->position.y))
            take(GEN_SET_WASTE, g->num_cards - 1, g->position.x, g->position.y);
    }

    // 3: reserves, card by card, then by their areas.
    if (v.reservesInPlay)
    {
        // The larger pile areas are tried only if none of the reserve cards was hit; otherwise an
        // area could override the exact card.
        char reserveHit = false;
        for (int r = 0; r < v.numReserves && r < GEN_MAX_RESERVES; r++)
        {
            CardGroup *g = &gen.reserves[r];
            ProjectPointerToTable(&x, &y, g->position.z);
            for (int i = 0; i < g->num_cards && g->card; i++)
            {
                float cx = g->position.x, cy = g->position.y;
                if (!v.reservesStacked)
                {
                    if (v.reservesVertical)
                        cy += g->card[i].position.y;
                    else
                        cx += g->card[i].position.x;
                }
                if (IsPointOnCard(x, y, nullptr, cx, cy))
                {
                    // In a stacked reserve the cards share one spot, so the top card is reported
                    // whichever one matched.
                    take(GEN_SET_RESERVE + r, v.reservesStacked ? g->num_cards - 1 : i, cx, cy);
                    reserveHit = true;
                }
            }
        }
        if (!reserveHit)
            for (int r = 0; r < v.numReserves && r < GEN_MAX_RESERVES; r++)
            {
                CardGroup *g = &gen.reserves[r];
                ProjectPointerToTable(&x, &y, g->position.z);
                const float gx = g->position.x, gy = g->position.y;
                // The area of a vertical reserve has no lower limit and that of a horizontal one
                // no right limit, so a point beyond the last card still finds the pile.
                char in;
                if (v.reservesStacked)
                    in = IsPointOnCard(x, y, nullptr, gx, gy);
                else if (v.reservesVertical)
                    in = x >= gx - hw && x <= gx + hw && y <= gy + hh;
                else
                    in = y >= gy - hh && y <= gy + hh && x >= gx - hw;
                if (in)
                    take(GEN_SET_RESERVE + r, -1, gx, gy);
            }
    }

    // 4: cells.
    for (int c = 0; c < v.numCells && c < GEN_MAX_CELLS; c++)
    {
        CardGroup *g = &gen.cells[c];
        ProjectPointerToTable(&x, &y, g->position.z);
        if (IsPointOnCard(x, y, nullptr, g->position.x, g->position.y))
            take(GEN_SET_CELL + c, g->num_cards - 1, g->position.x, g->position.y);
    }

    // 5: tableau cards.
    for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
    {
        CardGroup *g = &gen.tableaus[t];
        ProjectPointerToTable(&x, &y, g->position.z);
        // Such a stack counts as a single object: one test is made and index 0 is reported, so the
        // take starts at the bottom card. AddPickableCards uses the same index for it.
        const char whole = g->alignment == CARDS_ALIGN_STACK && v.tableauStackWhole;
        const int last = whole ? (g->num_cards > 0 ? 1 : 0) : g->num_cards;
        for (int i = 0; i < last && g->card; i++)
        {
            const float cx = g->position.x + g->card[i].position.x,
                        cy = g->position.y + g->card[i].position.y;
            if (IsPointOnCard(x, y, nullptr, cx, cy))
                take(GEN_SET_TABLEAU + t, whole ? 0 : i, cx, cy);
        }
    }

    // 6: tableau columns below their cards.
    if (p < 0 && (tableauColumns || IsCurrentGameCode("STRA")))
        for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
        {
            CardGroup *g = &gen.tableaus[t];
            // A stacked tableau has no column of cards below it.
            if (g->alignment == CARDS_ALIGN_STACK)
                continue;
            ProjectPointerToTable(&x, &y, g->position.z);
            const float gx = g->position.x, gy = g->position.y;
            // The column reaches 1000 units down from the pile, so cards can be let go well below
            // a short tableau. The index -1 tells callers that no card was hit.
            if (x > gx - hw && x < gx + hw && y < gy + hh && y > gy - 1000.0f - hh)
                take(GEN_SET_TABLEAU + t, -1, gx, gy);
        }

    // 7: foundations (tested after the tableaus, so they win over them).
    for (int f = 0; f < v.numFoundations && f < GEN_MAX_FOUNDATIONS; f++)
    {
        CardGroup *g = &gen.foundations[f];
        ProjectPointerToTable(&x, &y, g->position.z);
        if (IsPointOnCard(x, y, nullptr, g->position.x, g->position.y))
            take(GEN_SET_FOUNDATION + f, g->num_cards - 1, g->position.x, g->position.y);
    }

    // 8: fans, card by card, then the row of a fan holding 13 cards.
    if (!v.fansNotHittable)
        for (int f = 0; f < v.numFans && f < GEN_MAX_FANS; f++)
        {
            CardGroup *g = &gen.fans[f];
            ProjectPointerToTable(&x, &y, g->position.z);
            for (int i = 0; i < g->num_cards && g->card; i++)
            {
                const float cx = g->position.x + g->card[i].position.x,
                            cy = g->position.y + g->card[i].position.y;
                if (IsPointOnCard(x, y, nullptr, cx, cy))
                    take(GEN_SET_FAN + f, i, cx, cy);
            }
            // A fan of 13 or more cards also accepts points in the strip up to its 13th card,
            // which covers spots between cards. This applies only while nothing else has been hit.
            if (p < 0 && g->num_cards > 12 && g->card)
            {
                const float left = g->position.x - hw;
                float right = g->position.x + g->card[12].position.x + hw;
                if (f + 1 < v.numFans && f + 1 < GEN_MAX_FANS)
                {
                    CardGroup *next = &gen.fans[f + 1];
                    // If the next fan is on the same row, the strip is cut off at its left edge so
                    // that the two do not overlap.
                    if (next->position.y == g->position.y)
                    {
                        const float nextLeft =
                            next->position.x +
                            (next->num_cards > 0 && next->card ? next->card[0].position.x : 0) - hw;
                        if (nextLeft < right)
                            right = nextLeft;
                    }
                }
                if (x >= left && x <= right && fabsf(y - g->position.y) <= hh)
                    take(GEN_SET_FAN + f, -1, g->position.x, g->position.y);
            }
        }

    if (place)
        *place = p;
    if (index)
        *index = n;
    return p >= 0;
}

// Sets currentPlace and currentCardIndex, which the rule checks read afterwards. A release passes
// useDropTarget, so the target picked by FindNearestDropTarget wins over what lies exactly under
// the pointer. If there is no target, the hit test decides, with the tableau columns included.
char GenClass::ResolvePointerPlace(char useDropTarget)
{
    if (useDropTarget && chosenDropTarget >= 0 && chosenDropTarget < dropTargetCount)
    {
        const _GenPointerEntry &e = dropTargets[chosenDropTarget];
        currentPlace = e.groupSet + e.groupNum;
        currentCardIndex = e.emptyPile ? -1 : e.cardIndex;
        return true;
    }
    int place = -1, index = -1;
    const char hit = HitTest(&place, &index, useDropTarget);
    // Written on a miss as well, so both become -1 and an earlier place does not linger.
    currentPlace = place;
    currentCardIndex = index;
    return hit;
}

// --- Held cards and the nearest drop target ---

char GenClass::IsSelectionActive()
{
    return gen.inited && gen.selection.group.num_cards > 0;
}

void GenClass::MoveSelectionToPointer(char noHighlight)
{
    if (!IsSelectionActive())
        return;
    CardGroup *sel = &gen.selection.group;
    // The height is kept, so a drag moves the cards only in the table plane.
    sel->MoveTo(pointerTableX - grabOffsetX, pointerTableY - grabOffsetY, sel->position.z);
    // The search measures from the position of the held cards, so it must follow the move.
    FindNearestDropTarget();
    if (noHighlight || chosenDropTarget < 0 || chosenDropTarget >= dropTargetCount)
        return;
    _GenPointerEntry &e = dropTargets[chosenDropTarget];
    // Empty piles and the source pile are not lit. The search above has already cleared the marks
    // of the other targets, which keeps a single card lit.
    if (!e.emptyPile && !e.isSourcePile && e.card && !IsCurrentGameCode("MOCA") && !IsCurrentGameCode("STRA"))
        e.card->highlighted = 1;
}

// Picks the entry of dropTargets closest to the held cards and stores its index in
// chosenDropTarget, or -1 if none is touched. Four points near the corners of the held card are
// tested against the target card and then against the area of its pile.
void GenClass::FindNearestDropTarget()
{
    chosenDropTarget = -1;
    if (!cards)
        return;
    const CardGroup *sel = &gen.selection.group;
    const float sx = sel->position.x, sy = sel->position.y;
    const float hw = cards->GetCardWidth() * 0.5f, hh = cards->GetCardHeight() * 0.5f;
    // The points lie at 90 percent of the half size. With a half width of 30 they are 27 from the
    // centre, so a bare touch of the edges is not enough.
    const float corners[4][2] = {{sx - 0.9f * hw, sy - 0.9f * hh},
                                 {sx + 0.9f * hw, sy - 0.9f * hh},
                                 {sx - 0.9f * hw, sy + 0.9f * hh},
                                 {sx + 0.9f * hw, sy + 0.9f * hh}};
    float bestD = 0, bestDx = 0, bestDy = 0;
    int bestKind = -1;
    for (int t = 0; t < dropTargetCount; t++)
    {
        _GenPointerEntry &e = dropTargets[t];
        if (!e.group || !e.card)
            continue;
        // Clears the mark left by the previous pointer move; MoveSelectionToPointer lights the new
        // choice afterwards.
        if (!e.emptyPile)
            e.card->highlighted = 0;
        for (int c = 0; c < 4; c++)
        {
            const float px = corners[c][0], py = corners[c][1];
            float dx, dy;
            int kind;
            float ax = 0, ay = 0;
            if (!e.emptyPile && e.card->IsPointInside(px, py))
            {
                // For a direct card hit the distance runs from the tested corner to the centre of
                // the target card.
                dx = fabsf(px - (e.card->position.x + e.group->position.x));
                dy = fabsf(py - (e.card->position.y + e.group->position.y));
                kind = 0;
            }
            else if (e.group->IsScreenPointInsideGroupArea(px, py, sx, sy, &ax, &ay))
            {
                dx = fabsf(ax - sx);
                dy = fabsf(ay - sy);
                // The kind tells which distance counts: 1 compares sideways in vertical piles, 2
                // compares heights in horizontal piles, and 0 uses the straight distance.
                kind = e.group->IsVertAlignment() ? 1 : e.group->IsHorzAlignment() ? 2 : 0;
            }
            else
                continue;
            // The straight distance is taken before the penalties below, which are therefore added
            // to it separately.
            float d = sqrtf(dx * dx + dy * dy);
            if (e.groupSet + e.groupNum == currentPlace)
            {
                // The pile the cards came from is a worse candidate.
                if (e.group->IsVertAlignment())
                {
                    dx += hw;
                    d += hw;
                }
                else if (e.group->IsHorzAlignment())
                {
                    dy += hh;
                    d += hh;
                }
            }
            if (quickMoveActive && e.isSourcePile)
            {
                // During a quick move the source pile is put back by three card heights. It can
                // still be chosen when nothing else is touched.
                const float h3 = 3 * cards->GetCardHeight();
                dx += h3;
                dy += h3;
                d += h3;
            }
            // Once a card was hit, pile areas no longer count.
            if (bestKind == 0 && kind != 0)
                continue;
            // The kind of the best candidate so far decides the comparison. It has to be strictly
            // closer to win, so on a tie the earlier entry in the list stays.
            char replace;
            if (chosenDropTarget < 0)
                replace = true;
            else if (bestKind == 0)
                replace = d < bestD;
            else if (bestKind == 1)
                replace = dx < bestDx;
            else
                replace = dy < bestDy;
            if (replace)
            {
                chosenDropTarget = t;
                bestD = d;
                bestDx = dx;
                bestDy = dy;
                bestKind = kind;
                chosenTargetEmpty = e.emptyPile;
            }
        }
    }
}

// --- The two lists ---

void GenClass::CheckForDroppableCardsInGroup(CardGroup *group, int set, int num, char force)
{
    if (!group || group->GetMaxCards() <= 0 || !group->card)
        return;
    // The rule check gets only the set as an argument, so the exact pile is put into currentPlace
    // first. UpdateDropTargetsList restores the old value when it is done.
    currentPlace = set + num;
    const char isSource = currentPlace == gen.selection.block.sourcePlace;
    // The source pile is left out of the normal passes and enters the list through force, so it is
    // not listed twice.
    if (!force && (isSource || !StdSelectionDrop(0, 0, 1, set, 0)))
        return;
    // A full list drops further targets without a message.
    if (dropTargetCount >= GEN_MAX_TABLEAUS)
        return;
    _GenPointerEntry &e = dropTargets[dropTargetCount];
    e.groupSet = set;
    e.groupNum = num;
    e.emptyPile = group->num_cards <= 0;
    e.isSourcePile = isSource;
    // An empty pile points at slot 0, which holds no card in play. FindNearestDropTarget needs a
    // card pointer in each entry and skips those without one.
    e.cardIndex = e.emptyPile ? 0 : group->num_cards - 1;
    e.group = group;
    e.card = &group->card[e.cardIndex];
    if (!e.card->cards)
    {
        DebugError(ENG_FUNC, "Card not setup.");
        e.card->cards = cards;
    }
    // A card that names another pile as its owner is reported, but the entry is still added.
    if (!e.emptyPile && e.card->group != group)
        DebugError(ENG_FUNC, "Card not ok.");
    dropTargetCount++;
}

void GenClass::UpdateDropTargetsList()
{
    ClearAllCardHighlights();
    // With nothing in hand there is nothing to drop, so the call ends after clearing the
    // highlights.
    if (gen.selection.group.num_cards <= 0)
        return;
    // The checks below overwrite currentPlace for each pile they try, so it is saved here and put
    // back at the end.
    const int keep = currentPlace;
    const _GenVars &v = gen.vars;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        CheckForDroppableCardsInGroup(&gen.foundations[i], GEN_SET_FOUNDATION, i, 0);
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        CheckForDroppableCardsInGroup(&gen.cells[i], GEN_SET_CELL, i, 0);
    for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
        CheckForDroppableCardsInGroup(&gen.reserves[i], GEN_SET_RESERVE, i, 0);
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        CheckForDroppableCardsInGroup(&gen.tableaus[i], GEN_SET_TABLEAU, i, 0);
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
        CheckForDroppableCardsInGroup(&gen.fans[i], GEN_SET_FAN, i, 0);
    CheckForDroppableCardsInGroup(&gen.deck, GEN_SET_DECK, 0, 0);
    CheckForDroppableCardsInGroup(&gen.waste, GEN_SET_WASTE, 0, 0);
    // In these three games the pile the cards came from is not offered as a target.
    if (!IsCurrentGameCode("ACCO") && !IsCurrentGameCode("GIZA") && !IsCurrentGameCode("SPIR"))
    {
        // The cards can always go back where they came from.
        const int source = gen.selection.block.sourcePlace;
        if (source > 0)
        {
            const int set = GetGroupSetFromPlace(source);
            // Deck and waste are single piles, so their number is 0; elsewhere the number is the
            // distance from the first place of the set.
            const int num = (set == GEN_SET_DECK || set == GEN_SET_WASTE) ? 0 : source - set;
            if (set > 0)
                CheckForDroppableCardsInGroup(GetCardGroupFromSetAndNum(set, num), set, num, 1);
        }
    }
    currentPlace = keep;
}

void GenClass::AddPickableCards(CardGroup *group, int set, int num)
{
    if (!group || group->GetMaxCards() <= 0 || !group->card)
        return;
    currentPlace = set + num;
    // Adds a card if the pickup rule accepts it. The rule reads currentPlace and currentCardIndex,
    // so both are set before it is asked.
    auto add = [&](int index)
    {
        if (pickableCount >= GEN_MAX_CARDS)
            return;
        currentCardIndex = index;
        if (!StdSelectionPickup(0, 1, 1, set))
            return;
        _GenPointerEntry &e = pickables[pickableCount++];
        e.groupSet = set;
        e.groupNum = num;
        e.emptyPile = group->num_cards <= 0;
        e.isSourcePile = 0;
        e.cardIndex = index;
        e.group = group;
        e.card = &group->card[index];
    };
    // An empty pile is still offered to the rule, with index 0. If it is accepted, the entry has
    // emptyPile set and its card pointer refers to an unused slot.
    if (group->num_cards <= 0)
    {
        add(0);
        return;
    }
    if (group->alignment == CARDS_ALIGN_STACK)
    {
        // From a stack one card is offered: normally the top one, or the bottom one when the stack
        // is taken whole.
        add(set == GEN_SET_TABLEAU && gen.vars.tableauStackWhole ? 0 : group->num_cards - 1);
        return;
    }
    for (int i = group->num_cards - 1; i >= 0; i--)
        add(i);
}

void GenClass::UpdatePickableCardsList()
{
    pickableUnderPointer = -1;
    // While cards are held the list stays as it was at the last update.
    if (gen.selection.group.num_cards > 0)
        return;
    // AddPickableCards changes both values for every card it tries, so they are restored once the
    // list is complete.
    const int keepPlace = currentPlace, keepIndex = currentCardIndex;
    pickableCount = 0;
    const _GenVars &v = gen.vars;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        AddPickableCards(&gen.foundations[i], GEN_SET_FOUNDATION, i);
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        AddPickableCards(&gen.cells[i], GEN_SET_CELL, i);
    // Reserves are listed from the last to the first, unlike the other sets.
    for (int i = (v.numReserves < GEN_MAX_RESERVES ? v.numReserves : GEN_MAX_RESERVES) - 1; i >= 0; i--)
        AddPickableCards(&gen.reserves[i], GEN_SET_RESERVE, i);
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        AddPickableCards(&gen.tableaus[i], GEN_SET_TABLEAU, i);
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
        AddPickableCards(&gen.fans[i], GEN_SET_FAN, i);
    AddPickableCards(&gen.deck, GEN_SET_DECK, 0);
    AddPickableCards(&gen.waste, GEN_SET_WASTE, 0);
    currentPlace = keepPlace;
    currentCardIndex = keepIndex;
    // The tutorial arrows are updated last, when the list and the current place are settled.
    if (game && game->GetTutPlay())
        game->GetTutPlay()->UpdateArrows();
}

// --- Moves counted, clicks ---

void GenClass::CountMove(char fromSelection)
{
    int place, count;
    // A move is counted either from the cards still in hand or, when they are no longer held, from
    // the details noted at pick-up.
    if (fromSelection)
    {
        place = gen.selection.block.sourcePlace;
        count = gen.selection.group.num_cards;
    }
    else
    {
        place = gen.selection.block.details.place;
        count = gen.selection.block.details.numCards;
    }
    CountMoveFrom(place, count);
}

void GenClass::CountMoveFrom(int place, int numCards)
{
    // Cards taken from the deck do not raise the move count, and neither does an empty take.
    if (numCards > 0 && place != GEN_SET_DECK)
        gen.vars.moveCount++;
}

// In these two games a click does not start a quick move, so MouseButtonEvent also skips its press
// tracking.
char GenClass::ClickMovesCards()
{
    return !IsCurrentGameCode("ACUP") && !IsCurrentGameCode("BARO");
}

// Carries out one selection step at the place already stored in currentPlace. The game's callback
// decides; if it refuses, cards in hand go back to where they came from. Returns true only when
// the callback accepted.
char GenClass::CurrentUpdateSelectionFromMousePress(char button, char pressed, char simulated, int heldBefore,
                                                    char countMove, void *tutorialCheck)
{
    // Button 1 away from the deck cancels: held cards are put back and the callback is not asked.
    if (button == 1 && currentPlace != GEN_SET_DECK)
    {
        if (gen.selection.group.num_cards > 0)
            RestoreTrialState();
        return false;
    }
    if (selectionCB && (this->*selectionCB)(button, pressed, 0))
    {
        const _GenTutorialCheck *check = static_cast<const _GenTutorialCheck *>(tutorialCheck);
        if (check && (check->place != currentPlace || check->index != currentCardIndex))
            DebugError(ENG_FUNC, "%d,%d != %d,%d", check->place, check->index, currentPlace,
                       currentCardIndex);
        if (!simulated)
        {
            // Autoplay and sounds belong to real input only. Autoplay runs first, so the count of
            // held cards used for the sound is the one after it.
            RunAutoplayNow();
            const int held = gen.selection.group.num_cards;
            GenAnim *anim = game ? game->GetAnim() : nullptr;
            // IsSkippingSound is asked last, so it is called only when the sound is on and the
            // number of held cards has changed.
            if (GenSoundOn(game) && held != heldBefore && !(anim && anim->IsSkippingSound(1)))
                GenPlayCardSound(game, held > 0);
        }
        return true;
    }
    // In the selection games a refused release counts as a move.
    if (!pressed && countMove)
        CountMove(1);
    if (!simulated && gen.selection.group.num_cards > 0)
    {
        // Carries the count over the restore, so that the move added just above is not lost.
        const EngInt32 moves = gen.vars.moveCount;
        RestoreTrialState();
        gen.vars.moveCount = moves;
    }
    return false;
}

// Tries a quick move for the card under the pointer, running several searches from strict to loose
// rules in games that prefer some targets. Returns true when an animated move was started. The
// rules are switched by writing to gen.vars, and the last values written remain there after the
// call.
char GenClass::QuickMoveWithGamePreferences()
{
    char fromDetails = 0;
    int destination = 0;
    // The searches fill the pick-up details anew: none are left from an earlier pick-up.
    gen.selection.block.details.numCards = 0;
    gen.selection.block.details.place = 0;
    static const char *const spiderStyle[] = {"COLE", "SIMO", "SIMJ", "SPID", "SP3S", "SP2S", "SP1S", "SPTR",
                                              "SPTD", "SPTT", "SPT3", "SPT2", "SPT1", "SPCO", "SCTD"};
    char spider = false;
    for (const char *code : spiderStyle)
        if (IsCurrentGameCode(code))
            spider = true;
    _GenVars &v = gen.vars;
    if (spider)
    {
        int place = -1, index = -1;
        HitTest(&place, &index, 0);
        // clean is false when, in two of the games, a card lying on the chosen one has another
        // suit. The in-suit search is then left out.
        char clean = true, sameSuit = false, anySuit = false;
        int preferredSet = -1, preferredNum = -1;
        const int set = place >= 0 ? GetGroupSetFromPlace(place) : 0;
        if (set == GEN_SET_TABLEAU && index >= 0)
        {
            CardGroup *from = &gen.tableaus[place - GEN_SET_TABLEAU];
            Card *card = from->card && index < from->num_cards ? &from->card[index] : nullptr;
            if (card && (IsCurrentGameCode("SIMO") || IsCurrentGameCode("SIMJ")))
                for (int i = index + 1; i < from->num_cards; i++)
                    if (from->card[i].suit != card->suit)
                        clean = false;
            for (int t = 0; card && t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
            {
                // The pile the card lies on is not considered as a target.
                Card *top = t == place - GEN_SET_TABLEAU ? nullptr : gen.tableaus[t].GetTopCard();
                if (!top || !IsRankOneHigher(GetCardRank(card, v.acesHigh), GetCardRank(top, v.acesHigh)))
                    continue;
                // A match in suit ends the search and replaces a pile noted earlier. If tableau 2
                // fits in another suit and tableau 5 in the same suit, 5 is preferred.
                if (top->suit == card->suit)
                {
                    preferredSet = GEN_SET_TABLEAU;
                    preferredNum = t;
                    sameSuit = true;
                    break;
                }
                // Of the matches in other suits the first one found is kept.
                if (!anySuit)
                {
                    preferredSet = GEN_SET_TABLEAU;
                    preferredNum = t;
                    anySuit = true;
                }
            }
        }
        if (IsCurrentGameCode("COLE") && set == GEN_SET_WASTE)
        {
            // Setting both flags makes sure that the strict searches are run for the waste too.
            preferredSet = GEN_SET_WASTE;
            preferredNum = 0;
            sameSuit = anySuit = true;
        }
        if (clean && !sameSuit && set == GEN_SET_CELL &&
            (IsCurrentGameCode("SPCO") || IsCurrentGameCode("SCTD") || IsCurrentGameCode("SPTR")))
        {
            CardGroup *from = &gen.cells[place - GEN_SET_CELL];
            Card *card = from->GetTopCard();
            for (int t = 0; card && t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
            {
                Card *top = gen.tableaus[t].GetTopCard();
                if (!top || !IsRankOneHigher(GetCardRank(card, v.acesHigh), GetCardRank(top, v.acesHigh)))
                    continue;
                if (top->suit == card->suit)
                {
                    preferredSet = GEN_SET_TABLEAU;
                    preferredNum = t;
                    sameSuit = true;
                    break;
                }
                // For a cell a match in another suit is noted without a preferred pile, so the
                // later searches run with -1 and are free to choose.
                anySuit = true;
            }
        }
        // The first search accepts the same suit and no empty tableau, the second drops the suit
        // condition, and the third also allows empty tableaus. A card therefore goes to an empty
        // tableau only if no other place was found.
        v.dropTableau = GEN_RULE_DOWN_IN_SUIT;
        v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
        if (clean && sameSuit)
            destination = QuickMove(preferredSet, (short)preferredNum, &fromDetails);
        // The assignments stand outside the tests on purpose: whichever search succeeds, the
        // loosest rules are left in gen.vars for the moves that follow.
        v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
        if (!destination && clean && anySuit)
            destination = QuickMove(preferredSet, (short)preferredNum, &fromDetails);
        v.dropEmptyTableau = GEN_RULE_ANY;
        if (!destination)
            destination = QuickMove(preferredSet, (short)preferredNum, &fromDetails);
        // Cards of mixed suits get a last search without a preferred pile.
        if (!destination && !clean)
            destination = QuickMove(-1, -1, &fromDetails);
    }
    else if (IsCurrentGameCode("CUWH"))
    {
        v.dropTableau = GEN_RULE_DOWN_IN_SUIT;
        v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
        destination = QuickMove(-1, -1, &fromDetails);
        // Set even if the first search succeeded, so the wider rules are in force again after the
        // call.
        v.dropTableau = GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK;
        v.dropEmptyTableau = GEN_RULE_KING_ONLY;
        if (!destination)
            destination = QuickMove(-1, -1, &fromDetails);
    }
    else
        destination = QuickMove(-1, -1, &fromDetails);
    if (destination <= 0)
    {
        // Cards that could be taken found no place: the score counts a quick move that moved
        // nothing (once per click, however many searches the game's preferences ran).
        const _GenPickupDetails &taken = gen.selection.block.details;
        if (fromDetails && taken.numCards > 0 && taken.place > 0 && taken.place != GEN_SET_DECK)
        {
            gen.vars.noMoveCount++;
            GenScore *score = game ? game->GetScore() : nullptr;
            const char *text = score ? score->GetScoreText() : nullptr;
            // Copied before the score is recalculated, because the text may sit in a buffer that
            // the recalculation fills anew.
            const std::string before = text ? text : "";
            if (score)
                score->CalculateCurrentScore();
            text = score ? score->GetScoreText() : nullptr;
            DebugNote("Quick move: no place for the cards (%d this deal); score %s -> %s", gen.vars.noMoveCount,
                      before.empty() ? "-" : before.c_str(), text ? text : "-");
        }
        return false;
    }
    AnimateQuickMove(destination, fromDetails);
    return true;
}

// Entry point for presses and releases. In order, it turns a pick-up released on the spot into a
// quick move, queues events while cards move, settles which button the current game means, finds
// the place, and then runs a quick move or a selection step. It calls itself for the quick move,
// so state that it sets, such as clickHandled, is also used between the two levels.
char GenClass::MouseButtonEvent(char button, char pressed, char simulated, char, char, void *tutorialCheck)
{
    const char playingBack = GenPlayingBack(game);
    const char clickGame = ClickMovesCards();
    GenAnim *anim = game ? game->GetAnim() : nullptr;

    // 1, 2: click tracking; a pick-up let go on the spot is a quick move.
    if (!playingBack && clickGame)
    {
        const double now = GenNow(this);
        if (pressed)
        {
            pressX = pointerX;
            pressY = pointerY;
            pressTime = now;
            // A press starts a new gesture; the release below decides whether it was a click or a
            // drag.
            pressMoved = 0;
        }
        else if (fabsf((float)(pointerX - pressX)) > gen_click_max_move ||
                 fabsf((float)(pointerY - pressY)) > gen_click_max_move ||
                 now - pressTime > gen_click_max_seconds)
            pressMoved = 1;
        // Cards in hand at such a release were picked up by the press of the same click, so they
        // are put back before the quick move looks for a target.
        if (!pressed && button == 0 && !simulated && gen.selection.group.num_cards > 0 && !pressMoved)
        {
            RestoreTrialState();
            // Keeps the quick move from playing another sound for the same click.
            if (anim)
                anim->SetSoundsToSkip(1);
            clickHandled = 0;
            // Stands for a full click of button 1. It cannot recurse further, since this branch
            // needs button 0.
            MouseButtonEvent(1, 1, 0, 0, 0, nullptr);
            const char result = MouseButtonEvent(1, 0, 0, 0, 0, nullptr);
            // No quick move followed, so the pending skip is used up here and does not silence a
            // later sound.
            if (!clickHandled && anim)
                anim->IsSkippingSound(1);
            clickHandled = 0;
            return result;
        }
    }

    // 3: clicks wait while cards move.
    if (anim && anim->IsOn())
    {
        // A simulated click during an animation is not queued and also discards the clicks that
        // were waiting.
        if (simulated)
            queuedClickCount = 0;
        else if (queuedClickCount < gen_max_queued_clicks)
        {
            _GenQueuedClick &q = queuedClicks[queuedClickCount++];
            q.time = GenNow(this);
            // The pointer may move on before the replay, so the event keeps the position where it
            // happened.
            q.x = (float)pointerX;
            q.y = (float)pointerY;
            q.button = button;
            q.pressed = pressed;
        }
        return false;
    }

    // 4.
    queuedClickCount = 0;
    if (!gen.inited)
        return false;
    const int heldBefore = gen.selection.group.num_cards;

    // 5: press-to-move games.
    if (button == 0 && pressed && !simulated &&
        (IsCurrentGameCode("GOLF") || IsCurrentGameCode("TRPE") || IsCurrentGameCode("BLHO") ||
         (IsCurrentGameCode("SIRT") && ResolvePointerPlace(0) &&
          GetGroupSetFromPlace(currentPlace) == GEN_SET_TABLEAU)))
        button = 1;

    // 6, 7, 8.
    static const char *const selectionGames[] = {"ACUP", "BARO", "GAPS", "POSQ", "POSH", "PYRA", "GIZA",
                                                 "TUTO", "ACCO", "SPIR", "MOCA", "CLOC", "FRTO"};
    // These games have their own selection logic, so both buttons act as button 0 and quick moves
    // are left out.
    char selectionGame = false;
    for (const char *code : selectionGames)
        if (IsCurrentGameCode(code))
            selectionGame = true;
    char countMove = false;
    char found = true;
    if (selectionGame)
    {
        button = 0;
        countMove = true;
        // A press looks for the card under the pointer, a release for the nearest drop target.
        // During playback the place has been set already and must not be overwritten.
        if (!playingBack)
            found = ResolvePointerPlace(!pressed);
    }
    else if (button == 0)
    {
        if (!playingBack)
            found = ResolvePointerPlace(!pressed);
    }
    else
    {
        if (IsCurrentGameCode("SIRT"))
        {
            int place = -1, index = -1;
            // In this game button 1 does nothing on the waste.
            if (HitTest(&place, &index, 0) && place == GEN_SET_WASTE)
                return false;
        }
        if (!playingBack)
            found = ResolvePointerPlace(!pressed);
        if (!found)
            return false;
        if (pressed)
        {
            // Autoplay is held off so that it cannot move cards in the middle of the quick move;
            // it must be switched on again on the success and the failure path alike.
            autoplayEnabled = 0;
            const char moved = QuickMoveWithGamePreferences();
            autoplayEnabled = 1;
            if (moved)
            {
                // The undo point and the list of pickable cards are renewed after the move, since
                // both depend on the new position.
                UndoAddPointAndUpdateButtons();
                UpdatePickableCardsList();
                ClearAllCardHighlights();
                // The index belonged to the drop targets from before the move.
                chosenDropTarget = -1;
                // Tells the outer call that the click moved something. The return value is false
                // either way, so this flag is the way to find out.
                clickHandled = 1;
            }
            return false;
        }
    }

    // 9.
    if (playingBack)
        found = currentPlace >= 0;
    // A press or release over nothing puts held cards back, with a drop sound when the number in
    // hand changed.
    if (!found)
    {
        if (!simulated && gen.selection.group.num_cards > 0)
        {
            RestoreTrialState();
            if (GenSoundOn(game) && gen.selection.group.num_cards != heldBefore)
                GenPlayCardSound(game, 0);
        }
        return false;
    }
    return CurrentUpdateSelectionFromMousePress(button, pressed, simulated, heldBefore, countMove,
                                                tutorialCheck);
}

// --- The click queue ---

char GenClass::ProcessQueuedClicks()
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    // The queue waits until the animation has ended.
    if (queuedClickCount == 0 || (anim && anim->IsOn()))
        return false;
    // Clicks meant for a position that is no longer being played are thrown away. This is the only
    // case that returns true.
    if ((game && game->GetGameState() != GAME_STATE_PLAYING) || gen.gameOver ||
        (anim && anim->IsNewDealAnimOn()))
    {
        queuedClickCount = 0;
        return true;
    }
    const double now = GenNow(this);
    const float homeX = (float)pointerX, homeY = (float)pointerY;
    float lastX = homeX, lastY = homeY;
    char moved = false;
    // The number is taken once, because the replayed events reset queuedClickCount.
    const EngUInt8 count = queuedClickCount;
    for (int i = 0; i < count && i < gen_max_queued_clicks; i++)
    {
        // Taken as a copy: a replayed event sets the count to 0, and an event queued by a nested
        // call would then be written over the front of the array.
        const _GenQueuedClick q = queuedClicks[i];
        if (!(now - q.time < gen_queued_click_max_age))
            continue;
        if (q.x != lastX || q.y != lastY)
        {
            // The pointer is moved to where the click happened first, since the event handler
            // works from the current pointer position.
            MouseMove(q.x, q.y);
            lastX = q.x;
            lastY = q.y;
            moved = true;
        }
        MouseButtonEvent(q.button, q.pressed, 0, 0, 0, nullptr);
        // Clicks queued while replaying are dropped.
        queuedClickCount = count;
    }
    // Returns the pointer to its real position, which also moves cards picked up during the replay
    // to it.
    if (moved)
        MouseMove(homeX, homeY);
    queuedClickCount = 0;
    return false;
}
