// The fake program around the card code (see FakeCardsHost.h).

#include "tests/support/FakeCardsHost.h"

// --- The card host ---

FakeCardsHost::FakeCardsHost()
{
    UserOptionsSetFieldDefaults(&options);
    cards = std::make_unique<Cards>(this);
    cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 0, 0, 0);
    loadCards = std::make_unique<LoadCards>(this);
}

FakeCardsHost::~FakeCardsHost()
{
    loadCards.reset();
    cards.reset();
}
