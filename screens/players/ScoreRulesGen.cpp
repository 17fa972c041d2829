/*
 * Answers the score code's questions about the game in play by reading the rules engine's live
 * state at the moment of each call, so no answer is cached here and two calls may differ if the
 * game moves on in between. Queries that take a game, pile or card index check it first and give
 * an empty string, zero or null when it is out of range. The two setters write straight into the
 * engine, so a changed game number or statistics state is at once visible to the engine's other
 * users.
 */
#include "screens/players/ScoreRulesGen.h"

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "rules/GenClass.h"

ScoreRulesGen::ScoreRulesGen(GenClass *gen, std::function<bool()> animating)
    : m_gen(gen), m_animating(std::move(animating))
{
    // The engine must exist for as long as this object, because the methods below dereference the
    // pointer without testing it.
    DebugExitIfFalse(gen != nullptr, ENG_FUNC, "No gen_p.");
}

const char *ScoreRulesGen::GameCode()
{
    return m_gen->currentGameNum >= 0 && m_gen->currentGameNum < m_gen->numCurrentGames
               ? m_gen->currentGames[m_gen->currentGameNum].code
               : "";
}

const char *ScoreRulesGen::GameFilename()
{
    return GameFilenameOf(m_gen->currentGameNum);
}

const char *ScoreRulesGen::GameFilenameOf(int num)
{
    return num >= 0 && num < m_gen->numCurrentGames ? m_gen->currentGames[num].filename : "";
}

int ScoreRulesGen::CurrentGameNum()
{
    return m_gen->currentGameNum;
}

int ScoreRulesGen::NumGames()
{
    return m_gen->numCurrentGames;
}

// Stores the number without a range check. Score::DeleteUsersScoresForAllGames steps through the
// games with it and puts the old number back afterwards.
void ScoreRulesGen::SetCurrentGameNum(int num)
{
    m_gen->currentGameNum = num;
}

bool ScoreRulesGen::IsScoreFrozen()
{
    // Both optional parts are tested before use: the cards object may be null, and calling an
    // empty std::function would throw.
    return m_gen->gen.gameOver || m_gen->quickMoveActive || (m_gen->cards && m_gen->cards->AnimIsRunning()) ||
           (m_animating && m_animating());
}

int ScoreRulesGen::NumCards()
{
    return m_gen->gen.vars.numCards;
}

int ScoreRulesGen::StockCards()
{
    return m_gen->gen.deck.num_cards;
}

int ScoreRulesGen::WasteCards()
{
    return m_gen->gen.waste.num_cards;
}

int ScoreRulesGen::CardsOutOfPlay()
{
    return 0;
}

int ScoreRulesGen::NumFoundations()
{
    const int n = m_gen->gen.vars.numFoundations;
    // Clamped to the array size, so the index check in FoundationCards also keeps the array access
    // in bounds.
    return n < 0 ? 0 : n > GEN_MAX_FOUNDATIONS ? GEN_MAX_FOUNDATIONS : n;
}

int ScoreRulesGen::FoundationCards(int i)
{
    return i >= 0 && i < NumFoundations() ? m_gen->gen.foundations[i].num_cards : 0;
}

int ScoreRulesGen::NumPiles(bool tableau)
{
    const int n = tableau ? m_gen->gen.vars.numTableaus : m_gen->gen.vars.numFans;
    const int limit = tableau ? GEN_MAX_TABLEAUS : GEN_MAX_FANS;
    return n < 0 ? 0 : n > limit ? limit : n;
}

int ScoreRulesGen::PileCards(bool tableau, int i)
{
    if (i < 0 || i >= NumPiles(tableau))
        return 0;
    return tableau ? m_gen->gen.tableaus[i].num_cards : m_gen->gen.fans[i].num_cards;
}

Card *ScoreRulesGen::PileCard(bool tableau, int i, int j)
{
    if (i < 0 || i >= NumPiles(tableau) || j < 0 || j >= PileCards(tableau, i))
        return nullptr;
    // Bound by reference so that GetCard works on the engine's own pile and not on a copy.
    CardGroup &group = tableau ? m_gen->gen.tableaus[i] : m_gen->gen.fans[i];
    return group.GetCard((short)j, 1);
}

bool ScoreRulesGen::IsRankOneLower(int a, int b)
{
    return m_gen->IsRankOneLower(a, b);
}

int ScoreRulesGen::CustomBonus(_ScoreCustomBonus bonus)
{
    switch (bonus)
    {
    case SCORE_BONUS_SHORTER_TABLEAU: return m_gen->AccordionGetScore();
    case SCORE_BONUS_CARDS_REMOVED: return m_gen->ScoreDiscardedCards();
    case SCORE_BONUS_POKER: return m_gen->PokerScoreAll();
    case SCORE_BONUS_TRIPEAKS: return m_gen->TriPeaksScore();
    case SCORE_BONUS_CLOCK: return m_gen->ClockScore();
    default: return 0;
    }
}

int ScoreRulesGen::NoMoveEvents()
{
    return m_gen->gen.vars.noMoveCount;
}

int ScoreRulesGen::NormalUndos()
{
    return m_gen->gen.vars.plainUndoCount;
}

int ScoreRulesGen::CheatUndos()
{
    return m_gen->gen.vars.markedUndoCount;
}

int ScoreRulesGen::MoveCount()
{
    return m_gen->gen.vars.moveCount;
}

unsigned ScoreRulesGen::DealNumber()
{
    return (unsigned)m_gen->gen.vars.dealSeed;
}

bool ScoreRulesGen::IsChosenDeal()
{
    return m_gen->gen.vars.numberedDeal != 0;
}

bool ScoreRulesGen::IsTutorialGame()
{
    return m_gen->gen.vars.notCounted != 0;
}

bool ScoreRulesGen::IsTimeImplausible()
{
    return m_gen->gen.vars.timeImplausible != 0;
}

int ScoreRulesGen::StatsState()
{
    return m_gen->gen.vars.statsState;
}

void ScoreRulesGen::SetStatsState(int state)
{
    // The state is narrowed to one byte, so it must lie within 0 to 255; 256 would be stored as 0.
    m_gen->gen.vars.statsState = (EngUInt8)state;
}
