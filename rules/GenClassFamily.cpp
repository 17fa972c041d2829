// Helpers that many game families share: the held or checked run, stock clicks, stock-to-waste
// moves, the empty-deck picture and the deal group.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "rules/GenClassKivCards.h"

// Answers questions about the run of cards in gen.selection and carries out small shared jobs
// around the deck, the waste and fanned groups. The run is read from one of two records chosen by
// fromCheckedRun: the details of the checked block, or the selection's own group. Both GetSelCard
// forms and GetSelCardRank end in the char form, which does the bounds checks and the ace
// conversion. Card moves are only set up here, on the GenAnim object that the game hands out.
// UpdateDeckSpacePicture chooses a picture from the current game and the family counter and passes
// it on to the card glue.
char GenClass::GetSelCard(int index, _CardsSuit *suit, _CardsRank *rank, EngUInt8 acesHigh,
                          char fromCheckedRun)
{
    char s = 0, r = 0;
    // The char form writes -1 into both on failure, so its result decides whether s and r are used
    // or the NONE values are given instead.
    const char ok = GetSelCard(index, &s, &r, acesHigh, fromCheckedRun);
    if (suit)
        *suit = ok ? (_CardsSuit)s : CARDS_SUIT_NONE;
    if (rank)
        *rank = ok ? (_CardsRank)(EngUInt8)r : CARDS_RANK_NONE;
    return ok;
}

// Either output pointer may be null. On a bad index the outputs that were passed are set to -1, so
// a caller that ignores the result does not go on with an old card.
char GenClass::GetSelCard(int index, char *suit, char *rank, EngUInt8 acesHigh, char fromCheckedRun)
{
    // The top bit of acesHigh means "use the game's own setting": 0x80 takes gen.vars.acesHigh,
    // while 0 and 1 force aces low or high whatever the game says.
    const char high = (acesHigh & 0x80) ? gen.vars.acesHigh : acesHigh;
    int s, r;
    if (fromCheckedRun)
    {
        const _GenPickupDetails &rec = gen.selection.block.details;
        // The index is held against GEN_MAX_CARDS as well as the stored count, so a count above
        // that limit cannot carry the read past it.
        if (index < 0 || index >= rec.numCards || index >= GEN_MAX_CARDS)
        {
            DebugError(ENG_FUNC, "No picked up card %d (num: %d).", index, rec.numCards);
            if (suit)
                *suit = -1;
            if (rank)
                *rank = -1;
            return false;
        }
        s = rec.cards[index].suit;
        r = rec.cards[index].rank;
    }
    else
    {
        CardGroup *sel = &gen.selection.group;
        // The group's card array can be absent or smaller than the count suggests, so the pointer
        // and max_cards are tested too.
        if (index < 0 || index >= sel->num_cards || !sel->card || index >= sel->max_cards)
        {
            DebugError(ENG_FUNC, "No card %d (num: %d).", index, sel->num_cards);
            if (suit)
                *suit = -1;
            if (rank)
                *rank = -1;
            return false;
        }
        s = sel->card[index].suit;
        r = sel->card[index].rank;
    }
    // Only the answer changes, not the stored card: with aces high a rank of 1 comes back as 14
    // and so compares above 13.
    if (high && r == 1)
        r = 14;
    if (suit)
        *suit = (char)s;
    if (rank)
        *rank = (char)r;
    return true;
}

EngUInt8 GenClass::GetSelCardRank(int index, char fromCheckedRun)
{
    char rank = 0;
    // Passing a char pointer for the rank picks the char overload, and 0x80 applies the game's ace
    // setting. A failure comes back as 255, which lies outside the ranks 1 to 14.
    if (!GetSelCard(index, nullptr, &rank, 0x80, fromCheckedRun))
        return 255;
    return (EngUInt8)rank;
}

int GenClass::GetSelFromPlace(char fromCheckedRun)
{
    return fromCheckedRun ? gen.selection.block.details.place : gen.selection.block.sourcePlace;
}

int GenClass::GetSelNumCards(char fromCheckedRun)
{
    return fromCheckedRun ? gen.selection.block.details.numCards : gen.selection.group.num_cards;
}

// The first argument is ignored; the place tested is currentPlace, so that must be up to date
// before the call. A non-zero pressed gives false.
char GenClass::IsDeckClickWithEmptySelection(int, int pressed, char fromCheckedRun)
{
    return GetSelNumCards(fromCheckedRun) == 0 && !pressed && currentPlace == GEN_SET_DECK;
}

// Returns true on both paths. With an empty deck or no animation object the callback runs at once
// with three zeros, so a chain of steps that waits for it still goes on.
char GenClass::DealNCardsFromDeckToWaste(int n, GenCB callback, float seconds)
{
    const int count = gen.deck.num_cards;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (count <= 0 || !anim)
    {
        if (callback)
            (this->*callback)(0, 0, 0);
        return true;
    }
    // The request is capped at what the deck holds: asking for 3 with 2 left sets up a move of 2.
    anim->SetupMoveNCardsFromDeckToWaste(n < count ? n : count, seconds);
    anim->SetFinishCB(callback);
    return true;
}

char GenClass::AnimateWasteToDeck()
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // The count is taken from the waste at this moment, so the whole waste is moved.
    anim->SetupMoveNCardsFromWasteToDeck(gen.waste.num_cards, 0, 0.3f);
    return true;
}

// Takes three arguments it does not use. Without a deck card it returns false and leaves the base
// rank as it was.
char GenClass::SetBaseRankFromDeckTopCB(int, int, char)
{
    Card *top = gen.deck.GetTopCard();
    if (!top)
    {
        DebugError(ENG_FUNC, "No deck card.");
        return false;
    }
    SetBaseRank(top->rank);
    return true;
}

// The lists are tried in order and the first match decides. A game in none of them keeps the
// picture it has, as does any game while familyCounter is -1 and force is not set.
void GenClass::UpdateDeckSpacePicture(char force)
{
    static const int redealPossible[] = {GEN_CODE_CANF,
                                         GEN_CODE_CHSO,
                                         26 /* CRUL */,
                                         GEN_CODE_DOKL,
                                         GEN_CODE_KLON,
                                         GEN_CODE_KLO2,
                                         GEN_CODE_LAV2,
                                         67 /* OSMO */,
                                         68 /* PEEK */,
                                         GEN_CODE_TUTO,
                                         111 /* UNLI */};
    static const int noRedeal[] = {4 /* ALTE */,  13 /* BRIS */,  22 /* COLE */, 51 /* INCH */,
                                   GEN_CODE_LAVE, 65 /* NEYO */,  66 /* NUTE */, GEN_CODE_TAPO,
                                   GEN_CODE_TRPE, 112 /* WAMO */, GEN_CODE_WCLF};
    static const int whileRedeals[] = {GEN_CODE_BLAL, 24 /* CRQU */, 25 /* CRES */,  GEN_CODE_FOTH,
                                       42 /* GAPS */, 43 /* GARG */, 49 /* HARP */,  50 /* INTE */,
                                       56 /* LBLU */, 57 /* LNIV */, 105 /* TSAD */, 64 /* MOCA */,
                                       70 /* PERS */, GEN_CODE_PYRA, 99 /* STEP */,  107 /* TOUR */};
    if (gen.vars.familyCounter == -1 && !force)
        return;
    for (int code : redealPossible)
        if (IsCurrentGame(code))
        {
            GenKivSetDeckCardSpace(this, 1);
            return;
        }
    for (int code : noRedeal)
        if (IsCurrentGame(code))
        {
            GenKivSetDeckCardSpace(this, 2);
            return;
        }
    for (int code : whileRedeals)
        if (IsCurrentGame(code))
        {
            // These games follow the counter: 1 or more shows picture 1, while 0 shows picture 2,
            // and so does -1 when forced.
            GenKivSetDeckCardSpace(this, gen.vars.familyCounter > 0 ? 1 : 2);
            return;
        }
}

// The capacity is narrowed to a short, so it must not exceed 32767.
char GenClass::ResetDealGroup(int capacity)
{
    return gen.deal.group.Setup(cards, "Deal", (short)capacity, 0, 0, 1, 0, 0, 0, 1, CARDS_ALIGN_STACK, 0, 0,
                                0, 0, 0, 0, GEN_SET_DEAL, 0);
}

// Works only on a group already aligned as a spread fan; a null group or another alignment is
// reported and left untouched.
char GenClass::SetupSpreadedFan(CardGroup *group)
{
    if (!group)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (group->alignment != CARDS_ALIGN_SPREAD_FAN)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // The parameters go in before the realignment, so that the cards are laid out with the new
    // values.
    group->SetSpreadFanParameters(2, 0.5f, 1);
    group->RealignCards();
    return true;
}
