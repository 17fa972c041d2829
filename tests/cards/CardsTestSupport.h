#pragma once
// Test helpers of the card tests: the shared log capture, the card host and a card set with
// the desktop card size (5.8 x 8.12 x 0.05), no randomness.

#include "cards/Cards.h"
#include "tests/support/FakeCardsHost.h"
#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <cstring>
#include <string>

using CardsLog = LogCapture;

// The program as the card set sees it; the card set only keeps the pointer.
inline CardsHost *CardsTestGame()
{
    static FakeCardsHost host;
    return &host;
}

struct CardsFixtureSet
{
    Cards cards{CardsTestGame()};
    CardsFixtureSet() { cards.SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1); }
};

// A set-up pile of the given layout at (x, y), holding count face-up cards of hearts 1..
inline void CardsMakePile(CardGroup *group, Cards *cards, _CardsGroupAlignType type, short capacity,
                          short count, float x = 0, float y = 0, float up_gap = 0.2f, float down_gap = 0.1f,
                          short slots = 0)
{
    group->Setup(cards, "Pile", capacity, 0, 1, 1, x, y, 0, 1, type, slots, up_gap, 0, down_gap, 0, 0, 200,
                 -1);
    for (int i = 0; i < count; i++)
        group->AddNewCard(1, i / 13 % 4, i % 13 + 1, 0, 1);
}
