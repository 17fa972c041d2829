#pragma once
// A small stand-in for the game's card-face generator, used by the tests to see what the
// generated element pictures make together: it lays pips, indices and court pictures out by
// the same tables and integer arithmetic, with nearest-pixel scaling and the same blend rules,
// for the settings the standard decks use (no fade, no base colour, ranks and side pips on).

#include "DgTestImages.h"
#include "tools/datagen/DgDecks.h"

#include <string>

struct DgTestDeckElements
{
    DgTestImage shape, base, suits, ranks, aces, kings, queens, jacks, back, overlay;
    bool has_aces = false, has_courts = false;
    // The suit and rank sheets coloured for each suit (DgTestColourSheets).
    DgTestImage suit_colour[4], rank_colour[4];
};

// Loads the element pictures a standard deck names from a generated Data folder.
bool DgTestLoadDeckElements(const std::string &data, const DgDeckSettings &s, const char *back,
                            DgTestDeckElements &out, std::string &error);
// Colours the suit and rank sheets per suit, as the generator does before composing.
void DgTestColourSheets(DgTestDeckElements &e, const DgDeckSettings &s, bool four_colours);
// One face (suit 0..3, rank 1..13) or the back (rank 0) at size x size, halved once.
DgTestImage DgTestComposeCard(const DgTestDeckElements &e, const DgDeckSettings &s, int suit, int rank,
                              int size);
