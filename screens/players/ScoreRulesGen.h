#pragma once
// The scores' and statistics' view of the rules engine, forwarded to GenClass: the game in
// play, its counters and the bonus functions of the scoring systems.

#include <functional>

#include "screens/players/ScoresServices.h"

class GenClass;

class ScoreRulesGen : public ScoreRules
{
public:
    // gen is not owned; animating tells whether a card animation runs (may be empty).
    ScoreRulesGen(GenClass *gen, std::function<bool()> animating);

    const char *GameCode() override;
    const char *GameFilename() override;
    const char *GameFilenameOf(int num) override;
    int CurrentGameNum() override;
    int NumGames() override;
    void SetCurrentGameNum(int num) override;
    bool IsScoreFrozen() override;
    int NumCards() override;
    int StockCards() override;
    int WasteCards() override;
    // The rules engine keeps no separate count of cards out of play: 0.
    int CardsOutOfPlay() override;
    int NumFoundations() override;
    int FoundationCards(int i) override;
    int NumPiles(bool tableau) override;
    int PileCards(bool tableau, int i) override;
    Card *PileCard(bool tableau, int i, int j) override;
    bool IsRankOneLower(int a, int b) override;
    int CustomBonus(_ScoreCustomBonus bonus) override;
    // The rules engine counts no no-move events yet: 0.
    int NoMoveEvents() override;
    int NormalUndos() override;
    int CheatUndos() override;
    int MoveCount() override;
    unsigned DealNumber() override;
    bool IsChosenDeal() override;
    bool IsTutorialGame() override;
    bool IsTimeImplausible() override;
    int StatsState() override;
    void SetStatsState(int state) override;

private:
    GenClass *m_gen;
    std::function<bool()> m_animating;
};
