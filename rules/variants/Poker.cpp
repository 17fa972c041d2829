// The Poker games: Poker Square (POSQ) and Poker Shuffle (POSH).
//
// Twenty-five cards are placed one by one from the stock into a 5 x 5 grid; each row and each
// column is then scored as a poker hand. In Poker Shuffle cards already placed may be moved
// again to an empty square.

#include <algorithm>
#include <cstdio>

#include "cards/Cards.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int poker_size = 5;
} // namespace

char GenClass::InitPoker()
{
    const char shuffle = IsCurrentGameCode("POSH");
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 0, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.acesHigh = 1;
    v.pickupDeck = GEN_RULE_ANY;
    v.pickupReserve = shuffle ? GEN_RULE_ONE_CARD : GEN_RULE_NEVER;
    v.dropReserve = GEN_RULE_ANY;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    // Nothing is dealt, so no deal animation ends to run autoplay: the pre-deal step scores the
    // empty grid and shows the first card of the stock.
    SetPreDealCB(&GenClass::PokerAutoplay);
    SetSelectionCB(&GenClass::PokerSelection);
    SetAutoplayCB(&GenClass::PokerAutoplay);
    SetConfirmDropSelectionCB(&GenClass::ReserveEmptyConfirmDrop);

    // X0 the gap between columns (card widths), Y0 the gap between rows (card heights). The
    // grid stands a little right of the centre, the stock at its left; the row scores to the
    // right of the rows, the column scores under the columns and the total under the row
    // scores.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float xStep = (1 + GameLayoutsGetCurGameXVar(0, 0)) * w;
    const float yStep = (1 + GameLayoutsGetCurGameYVar(0, 0)) * h;
    const float left = 0.5f * w - 2 * xStep, top = boardHalfHeight - 0.7f * h;
    StdSetReservesOptions(1, 0, 1, 1, 0);
    StdSetNReservesPosition(poker_size * poker_size, 0, 0, 0, 0, 0);
    for (int r = 0; r < poker_size; r++)
        for (int c = 0; c < poker_size; c++)
        {
            CardGroup *g = &gen.reserves[r * poker_size + c];
            g->MoveTo(left + c * xStep, top - r * yStep, g->position.z);
        }
    StdSetDeckPosition(left - 1.5f * xStep, top, 1, 0);
    for (int i = 0; i < poker_size; i++)
    {
        pokerLabelX[i] = left + (poker_size - 0.35f) * xStep;
        pokerLabelY[i] = top - i * yStep;
        pokerLabelX[poker_size + i] = left + i * xStep - 0.15f * w;
        pokerLabelY[poker_size + i] = top - (poker_size - 0.35f) * yStep;
    }
    pokerLabelX[10] = pokerLabelX[0];
    pokerLabelY[10] = pokerLabelY[poker_size];
    PokerScoreAll();
    FinishGameSetup();
    return true;
}

char GenClass::PokerSelection(int event, int pressed, char checkOnly)
{
    if (gen.gameOver)
        return false;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_DECK))
        return true;
    if (IsCurrentGameCode("POSH") && StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_RESERVE, 0) != 0;
}

int GenClass::PokerScoreHand(const int reserves[5])
{
    struct Entry
    {
        int rank, suit;
    } hand[5];
    int n = 0;
    for (int i = 0; i < 5; i++)
    {
        const int r = reserves[i];
        if (r < 0 || r >= GEN_MAX_RESERVES || gen.reserves[r].num_cards <= 0)
            continue;
        const Card &c = gen.reserves[r].card[0];
        // The rank counts index a table: a square holding no card of the deck scores nothing.
        if (c.rank < 1 || c.rank > 14)
            continue;
        hand[n++] = {c.rank == 1 ? 14 : (int)c.rank, (int)c.suit};
    }
    std::sort(hand, hand + n,
              [](const Entry &a, const Entry &b)
              { return a.rank != b.rank ? a.rank < b.rank : a.suit < b.suit; });
    // Counts of equal ranks.
    int counts[15] = {};
    for (int i = 0; i < n; i++)
        counts[hand[i].rank]++;
    int pairs = 0, threes = 0, fours = 0;
    for (int r = 2; r <= 14; r++)
    {
        pairs += counts[r] == 2;
        threes += counts[r] == 3;
        fours += counts[r] == 4;
    }
    char flush = n == 5, straight = n == 5;
    for (int i = 1; i < n; i++)
        flush = flush && hand[i].suit == hand[0].suit;
    const char wheel = n == 5 && hand[0].rank == 2 && hand[1].rank == 3 && hand[2].rank == 4 &&
                       hand[3].rank == 5 && hand[4].rank == 14;
    for (int i = 1; i < n; i++)
        straight = straight && hand[i].rank == hand[i - 1].rank + 1;
    straight = straight || wheel;
    if (straight && flush)
        return hand[0].rank == 10 ? 100 : 75;
    if (fours)
        return 50;
    if (threes && pairs)
        return 25;
    if (flush)
        return 20;
    if (straight)
        return 15;
    if (threes)
        return 10;
    if (pairs == 2)
        return 5;
    if (pairs == 1)
        return 2;
    return 0;
}

int GenClass::PokerScoreAll()
{
    int total = 0;
    for (int i = 0; i < poker_size; i++)
    {
        int row[5], column[5];
        for (int k = 0; k < poker_size; k++)
        {
            row[k] = i * poker_size + k;
            column[k] = k * poker_size + i;
        }
        const int rowScore = PokerScoreHand(row), columnScore = PokerScoreHand(column);
        snprintf(pokerLabelText[i], sizeof(pokerLabelText[i]), "%d", rowScore);
        snprintf(pokerLabelText[poker_size + i], sizeof(pokerLabelText[i]), "%d", columnScore);
        total += rowScore + columnScore;
    }
    snprintf(pokerLabelText[10], sizeof(pokerLabelText[10]), "%d", total);
    pokerScoreTotal = total;
    return total;
}

char GenClass::PokerAutoplay(int, int, char)
{
    PokerScoreAll();
    // The next card to place shows its face.
    if (gen.deck.num_cards > 0 && gen.deck.card)
    {
        Card *top = gen.deck.GetTopCard();
        if (top && !top->face_up)
        {
            top->face_up = 1;
            top->UpdateMatrix();
        }
    }
    const char playingBack = game && game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying();
    if (gen.deck.num_cards == 52 - poker_size * poker_size && !playingBack && !gen.gameOver)
    {
        GenScore *score = game ? game->GetScore() : nullptr;
        if (score)
            score->CalculateCurrentScore();
        SetGameOver();
    }
    return false;
}

void GenClass::PokerRenderScores()
{
    GenServices *g = game;
    EngFont *font = g ? g->GetFont() : nullptr;
    if (!eng_current_device || !font || !cards || !gen.inited)
        return;
    cards->DisableCardBlending();
    eng_current_device->TurnOffLighting();
    for (int i = 0; i < 11; i++)
    {
        eng_current_device->SetWorldMatrixToTranslation(pokerLabelX[i], pokerLabelY[i], 0.5f);
        EngFontPrepareForDrawingPure2();
        const float scale = i == 10 ? 0.16f : 0.12f;
        font->SetScale(scale, scale * 1.5f);
        font->SetColour(0, 0, 0, 0.8f);
        font->DrawString(0.15f, 0.15f, 1, 1, pokerLabelText[i], 0);
        font->SetColour(1, 1, 0.6f, 1);
        font->DrawString(0, 0, 1, 1, pokerLabelText[i], 0);
        EngFontRestoreAfterDrawing();
    }
    eng_current_device->TurnOnLighting();
    cards->EnableCardBlending();
}
