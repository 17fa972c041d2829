#pragma once
// The piles of a live game by place, as the rules tests walk them: the places in use, the pile
// of a place, the place of an entry of the engine's pointer lists, and a pointer button there.

#include <vector>

#include "rules/GenClass.h"

// The places of the piles in use; the deck and the waste always, or only when in play.
inline std::vector<int> RulesPilesInUse(GenClass *g, bool stockAlways)
{
    const _GenVars &v = g->gen.vars;
    std::vector<int> places;
    if (stockAlways || v.deckInPlay || g->gen.deck.num_cards > 0)
        places.push_back(GEN_SET_DECK);
    if (stockAlways || v.wasteInPlay)
        places.push_back(GEN_SET_WASTE);
    for (int i = 0; i < v.numFoundations; i++)
        places.push_back(GEN_SET_FOUNDATION + i);
    for (int i = 0; i < v.numCells; i++)
        places.push_back(GEN_SET_CELL + i);
    for (int i = 0; i < v.numTableaus; i++)
        places.push_back(GEN_SET_TABLEAU + i);
    for (int i = 0; i < v.numFans; i++)
        places.push_back(GEN_SET_FAN + i);
    for (int i = 0; i < v.numReserves; i++)
        places.push_back(GEN_SET_RESERVE + i);
    return places;
}

inline CardGroup *RulesPileAt(GenClass *g, int place)
{
    const int set = g->GetGroupSetFromPlace(place);
    return g->GetCardGroupFromSetAndNum(set, set == GEN_SET_DECK || set == GEN_SET_WASTE ? 0 : place - set);
}

inline int RulesPlaceOf(const _GenPointerEntry &e)
{
    return e.groupSet + (e.groupSet == GEN_SET_DECK || e.groupSet == GEN_SET_WASTE ? 0 : e.groupNum);
}

// A press (pressed 1) or a release (0) of the pointer's button on card index of a place, as the
// pointer code delivers it.
inline void RulesPointerButton(GenClass *g, int place, int index, int pressed)
{
    g->currentPlace = place;
    g->currentCardIndex = index;
    g->CurrentUpdateSelectionFromMousePress(0, (char)pressed, 0, g->gen.selection.group.num_cards, 1, nullptr);
}
