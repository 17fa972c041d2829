#pragma once
// KivCards: the game's glue between the rules engine and the card set. It owns the pictures of
// the empty spaces of the eight kinds of pile and the picture drawn over a highlighted card,
// gives every pile its space picture when the pile is set up, puts rank letters into empty
// spaces as the current game's rules ask, sets the card size for the screen layout and
// creates its pictures in numbered steps of the game's graphics creation.

#include "cards/Cards.h"
#include "engine/core/EngLayout.h"
#include "engine/graphics/EngTexture.h"

class GenServices;
class GenClass;

// The kinds of empty space, in the order of the pictures.
enum _KivCardsSpace
{
    KIV_SPACE_CELL = 0,
    KIV_SPACE_FOUNDATION = 1,
    KIV_SPACE_FOUNDATION_2 = 2,
    KIV_SPACE_TABLEAU = 3,
    KIV_SPACE_FAN = 4,
    KIV_SPACE_DECK = 5,
    KIV_SPACE_WASTE = 6,
    KIV_SPACE_RESERVE = 7,
    KIV_NUM_SPACES = 8,
};

// The letter an empty tableau or fan shows by the game's space-rank rule: 0 none, -1 the rank
// below the base rank, otherwise that rank; a result of 0 is the king. Below 1: no letter.
int KivCardsSpaceRankFromRule(int rule, int base_rank);

class KivCards
{
public:
    // A game without rules engine or card set is fatal.
    explicit KivCards(GenServices *game);

    char IsOk() const;
    char Init(_EngLayout layout);
    char IsFourColorDeckNeeded();
    char SetupCardGroupModelsAndTextures(CardGroup *group, char relink);
    char DoSetSpaceRank(int rank, int kind);
    char SetFoundationBaseRank(int rank);
    char SetTableauAndFanSpaceRanks(int base_rank);
    char SetDeckCardSpace(int kind);
    void SetupDimensions(float x_scale, float y_scale, int unused, int layout);
    void RenderHighlight(Card *card);
    char CreateGraphics(int step);
    void DestroyGraphics();

    EngTexture *GetSpaceTexture(_KivCardsSpace kind) { return &m_spaces[kind]; }
    EngTexture *GetHighlightTexture() { return &m_highlight; }
    int GetFoundationBaseRank() const { return m_foundation_base_rank; }

private:
    char LoadSpace(_KivCardsSpace kind, const char *failure_text);

    GenServices *m_game;
    GenClass *m_gen;
    Cards *m_cards;
    EngInt32 m_space_ranks[KIV_NUM_SPACES];
    EngTexture m_spaces[KIV_NUM_SPACES];
    EngInt32 m_foundation_base_rank;
    EngUInt8 m_check[2];
    EngTexture m_highlight;
};
