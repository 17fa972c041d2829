// Stand-ins for the components around the rules engine (see RulesTestDoubles.h).

#include "tests/rules/RulesTestDoubles.h"

#include <string>

#include "engine/core/EngLanguages.h"
#include "game/Anim.h"
#include "game/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameMenu.h"
#include "game/GameTime.h"
#include "game/Sound.h"
#include "game/Tutorials.h"
#include "mwin/MWin.h"
#include "mwin/MWinScreens.h"
#include "rules/GenClassKivCards.h"
#include "screens/main/MainCC.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"

// Gives the rules engine a world without drawing, sound or elapsed time: setup calls on the
// animation record one move in a shared slot, and finishing that move changes the piles and runs
// the callbacks that carry the game on. A RulesWorld owns the engine, cards, options and log, and
// this pointer is how the free and member functions below reach the current one. The slot is
// shared by the whole file and holds a single move, so a second setup before the first has landed
// replaces it. Other component calls either answer with a fixed value, do nothing, or count in the
// world's log.
RulesWorld *rules_world = nullptr;

namespace
{
// These objects live for the whole run and outlast each RulesWorld. What must start fresh for a
// test belongs in the world or in the pending slot, which the world's constructor clears.
Game the_game;
Anim the_anim;
AnimPlayer the_player;
AnimGameOver the_celebration;
GameTime the_clock;
GameMenu the_menu;
// Never constructed: the code under test calls only the stand-in members below, which touch no field.
alignas(Stats) unsigned char the_stats[sizeof(Stats)];
Sound the_sound;
Effects the_effects;
Tutorials the_tutorials;
TutPlay the_tutplay;
MWin the_mwin;
MWinScreens the_screens;
MainCC the_main;

// The one pending card move of the animation stand-in.
enum MoveKind
{
    // An empty slot. IsOn() tests for this value, and FinishAnimation() does nothing while it is
    // set.
    MOVE_NONE,
    MOVE_DEAL,
    MOVE_DECK_TO_WASTE,
    MOVE_WASTE_TO_DECK,
    MOVE_DECK_TO_TABLEAUS,
    // Nothing is left to move when it lands; it only keeps the animation on until the callbacks
    // run.
    MOVE_PAUSE,
    MOVE_PILES,             // n cards from the end of one pile onto another, in their order
    MOVE_TURN,              // the top card of one pile turned over
    MOVE_DECK_TO_RESERVES,  // deck cards onto the reserves, one each from first
};
// Each setup fills in just the fields its kind reads when landing. The callbacks are set by
// separate calls, before or after the setup, so no setup may clear them.
struct PendingMove
{
    MoveKind kind = MOVE_NONE;
    int n = 0;
    int first = 0;
    // How many cards go to one pile before the next pile's turn: 0 puts them all on the first
    // pile, 1 changes pile after each card, 3 after every third card.
    int step = 0;
    GenCB finish = nullptr;
    GenCB postFinish = nullptr;
    int fromSet = 0, fromIndex = 0, toSet = 0, toIndex = 0;
    int face = -1; // -1 each card keeps its face
} pending;

// Null without a world, and also before MakeEngine() has run, so callers check it before using the
// live game.
GenClass *Engine()
{
    return rules_world ? rules_world->gen.get() : nullptr;
}

// Moves the top card of one pile onto another, face as given.
void MoveTop(CardGroup *from, CardGroup *to, char faceUp)
{
    Card *top = from->GetTopCard();
    if (!top)
        return;
    Card moving = *top;
    moving.face_up = faceUp;
    to->AddCard(&moving, 0, 1, 1);
    from->num_cards--;
    from->UpdateAll(1);
}

// The deck and the waste are single piles, so their index is ignored and 0 is used.
CardGroup *PileOf(GenClass *g, int set, int index)
{
    return g->GetCardGroupFromSetAndNum(set, set == GEN_SET_DECK || set == GEN_SET_WASTE ? 0 : index);
}

// Only records the move. The piles stay as they are until LandPending(), so the counts are checked
// there against the pile as it is by then.
void SetPileMove(int n, int fromSet, int fromIndex, int toSet, int toIndex, int face)
{
    pending.kind = MOVE_PILES;
    pending.n = n;
    pending.fromSet = fromSet;
    pending.fromIndex = fromIndex;
    pending.toSet = toSet;
    pending.toIndex = toIndex;
    pending.face = face;
}

// Carries out the recorded move on the live piles but leaves the slot filled; FinishAnimation()
// empties it afterwards.
void LandPending()
{
    GenClass *g = Engine();
    if (!g)
        return;
    _Gen &live = g->gen;
    switch (pending.kind)
    {
        case MOVE_DEAL:
            // The cards come off the top of the live deck; the deal list supplies only the place
            // and the face of each. A place is the start of its set plus the pile's number, so
            // subtracting the set gives the index.
            for (int i = 0; i < live.deal.group.num_cards; i++)
            {
                const int place = live.deal.place[i];
                const int set = g->GetGroupSetFromPlace(place);
                CardGroup *to = g->GetCardGroupFromSetAndNum(set, set == 400 || set == 500 ? 0 : place - set);
                if (to)
                    MoveTop(&live.deck, to, live.deal.group.card[i].face_up);
            }
            break;
        case MOVE_DECK_TO_WASTE:
            // Cards go over one at a time, which reverses them: with A, B, C on the deck and C on
            // top, moving 3 leaves A on top of the waste. The move back to the deck reverses them
            // again and restores the order.
            for (int i = 0; i < pending.n; i++)
                MoveTop(&live.deck, &live.waste, 1);
            break;
        case MOVE_WASTE_TO_DECK:
            for (int i = 0; i < pending.n; i++)
                MoveTop(&live.waste, &live.deck, 0);
            break;
        case MOVE_DECK_TO_TABLEAUS:
        {
            int t = pending.first;
            for (int i = 0; i < pending.n; i++)
            {
                // Step k > 1 deals k cards to a tableau before moving on.
                MoveTop(&live.deck, &live.tableaus[t], 1);
                // With 7 tableaus, first 5 and step 1, four cards go to 5, 6, 0 and 1. With step 3
                // and first 0, six cards go three to tableau 0 and three to tableau 1. Step 0
                // never leaves the first tableau.
                if (pending.step && (pending.step == 1 || (i + 1) % pending.step == 0))
                    t = (t + 1) % live.vars.numTableaus;
            }
            break;
        }
        case MOVE_PILES:
        {
            CardGroup *from = PileOf(g, pending.fromSet, pending.fromIndex);
            CardGroup *to = PileOf(g, pending.toSet, pending.toIndex);
            // Asking for more cards than the pile holds moves none of them, rather than as many as
            // there are. The callbacks still run, since FinishAnimation() does not look at the
            // outcome.
            if (!from || !to || pending.n > from->num_cards)
                break;
            // Moving 3 cards from a pile of 10 gives first 7, so cards 7, 8 and 9 are added in
            // that order and the run is not reversed, unlike repeated calls of MoveTop().
            const int first = from->num_cards - pending.n;
            for (int i = first; i < from->num_cards; i++)
            {
                Card moving = from->card[i];
                if (pending.face >= 0)
                    moving.face_up = (char)pending.face;
                to->AddCard(&moving, 0, 1, 1);
            }
            // The source is cut short only after the loop, because the loop runs up to its card
            // count.
            from->num_cards = (short)first;
            from->UpdateAll(1);
            break;
        }
        case MOVE_TURN:
        {
            CardGroup *pile = PileOf(g, pending.fromSet, pending.fromIndex);
            Card *top = pile ? pile->GetTopCard() : nullptr;
            if (top)
            {
                top->face_up = (char)pending.face;
                // The face is changed in place, without AddCard() or UpdateAll(), so the card's
                // matrix has to be refreshed here.
                top->UpdateMatrix();
            }
            break;
        }
        case MOVE_DECK_TO_RESERVES:
            // The check on numReserves comes before the body and so guards the remainder against a
            // zero divisor. With 4 reserves, first 2 and step 1, four cards go to 2, 3, 0 and 1;
            // with step 2 they go to 2, 2, 3 and 3.
            for (int i = 0; i < pending.n && live.vars.numReserves > 0; i++)
                MoveTop(&live.deck, &live.reserves[(pending.first + (pending.step ? i / pending.step : 0)) % live.vars.numReserves], 1);
            break;
        default:
            break;
    }
}
} // namespace

// --- The world ---

RulesWorld::RulesWorld()
{
    rules_world = this;
    // The slot outlives a world, so a move or callback left by an earlier test is dropped here.
    pending = PendingMove();
    UserOptionsSetFieldDefaults(&options);
    options.endGameCards = 0;
    cards = std::make_unique<Cards>(&the_game);
    cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 0, 0, 0);
}

RulesWorld::~RulesWorld()
{
    // The engine goes before the cards, and the pointer is cleared last, so Game::GetCards() still
    // answers while the engine is being destroyed.
    gen.reset();
    cards.reset();
    rules_world = nullptr;
}

// The world owns the returned engine; the pointer is good until the next MakeEngine() or the end
// of the world. The game list is set up first, then the code is looked up and its number made
// current.
GenClass *RulesWorld::MakeEngine(const char *code)
{
    gen = std::make_unique<GenClass>(&the_game);
    gen->GamesSetupCurrentGames();
    gen->currentGameNum = gen->GamesGetGameNumFromNameCode(code, 1);
    return gen.get();
}

// Lands the pending move, then runs the finish callback and after it the post-finish callback.
// Returns false, and runs no callback, when no move is pending, so a callback set without a move
// waits in the slot.
bool RulesWorld::FinishAnimation()
{
    if (pending.kind == MOVE_NONE)
        return false;
    LandPending();
    const PendingMove done = pending;
    // The slot is emptied before the callbacks run, so they see the animation as off and can set
    // up the next move. Clearing it afterwards would wipe out that new move; the copy keeps the
    // callbacks callable.
    pending = PendingMove();
    if (done.finish && gen)
        (gen.get()->*done.finish)(0, 0, 0);
    if (done.postFinish && gen)
        (gen.get()->*done.postFinish)(0, 0, 0);
    return true;
}

// Follows a chain in which each callback starts the next move. The limit ends a chain that keeps
// renewing itself: with limit 3, at most three moves land and a fourth stays pending.
void RulesWorld::FinishAllAnimations(int limit)
{
    while (limit-- > 0 && FinishAnimation())
    {
    }
}

bool RulesLoadProjectTexts()
{
    const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
    // The calls run in this order and stop at the first failure, so the finishing call is made
    // only once all three text paths have loaded.
    return EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
           EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) &&
           EngLanguagesInitAddExtraTextsPath((root + "CardsTexts").c_str()) && EngLanguagesInitFinished();
}

void RulesFreeTexts()
{
    EngLanguagesFreeAll();
}

void RulesUseProjectLayouts()
{
    GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
}

// --- The game and its components ---

Cards *Game::GetCards()
{
    return rules_world ? rules_world->cards.get() : nullptr;
}
// There is no such object here; the GenKiv functions further down are replaced as well and work
// without one.
KivCards *Game::GetKivCards()
{
    return nullptr;
}
_UserOptions *Game::GetUserOptions()
{
    return rules_world ? &rules_world->options : nullptr;
}
Anim *Game::GetAnim()
{
    return &the_anim;
}
AnimPlayer *Game::GetAnimPlayer()
{
    return &the_player;
}
AnimGameOver *Game::GetAnimGameOver()
{
    return &the_celebration;
}
GameTime *Game::GetGameTime()
{
    return &the_clock;
}
GameMenu *Game::GetGameMenu()
{
    return &the_menu;
}
Stats *Game::GetStats()
{
    return reinterpret_cast<Stats *>(the_stats);
}
Sound *Game::GetSound()
{
    return &the_sound;
}
Effects *Game::GetEffects()
{
    return &the_effects;
}
Tutorials *Game::GetTutorials()
{
    return &the_tutorials;
}
TutPlay *Game::GetTutPlay()
{
    return &the_tutplay;
}
MWin *Game::GetMWin()
{
    return &the_mwin;
}
MainCC *Game::GetMainCC()
{
    return &the_main;
}

const char *MainGetProgramName()
{
    return "Corvella";
}

// Drops the move without landing it, together with its callbacks, so the cards stay where they
// were.
void Anim::Reset()
{
    pending = PendingMove();
}
char Anim::IsOn()
{
    return pending.kind != MOVE_NONE;
}
char Anim::IsNewDealAnimOn()
{
    return pending.kind == MOVE_DEAL;
}
// One tick finishes the whole move, however long its duration, since the setups ignore their time
// arguments.
void Anim::Tick()
{
    if (rules_world)
        rules_world->FinishAnimation();
}
void Anim::SetFinishCB(GenCB cb)
{
    pending.finish = cb;
}
// Runs straight after the finish callback, even when that one has already set up another move.
void Anim::SetPostFinishCB(GenCB cb)
{
    pending.postFinish = cb;
}
char Anim::IsFinishCBSet()
{
    return pending.finish != nullptr;
}
char Anim::IsPostFinishCBSet()
{
    return pending.postFinish != nullptr;
}
// An empty deal list starts nothing. Otherwise only the kind is noted, and the list is read when
// the move lands, so it must stay unchanged until then.
void Anim::SetupFromDeal(char)
{
    GenClass *g = Engine();
    if (g && g->gen.deal.group.num_cards > 0)
        pending.kind = MOVE_DEAL;
}
void Anim::SetupPause(float)
{
    pending.kind = MOVE_PAUSE;
}
void Anim::SetupMoveNCardsFromDeckToWaste(int n, float)
{
    pending.kind = MOVE_DECK_TO_WASTE;
    pending.n = n;
}
void Anim::SetupMoveNCardsFromWasteToDeck(int n, char, float)
{
    pending.kind = MOVE_WASTE_TO_DECK;
    pending.n = n;
}
void Anim::SetupMoveNCardsFromDeckToTableau(int n, int first, char step, float)
{
    pending.kind = MOVE_DECK_TO_TABLEAUS;
    pending.n = n;
    pending.first = first;
    pending.step = step;
}
void Anim::SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float)
{
    pending.kind = MOVE_DECK_TO_RESERVES;
    pending.n = n;
    pending.first = first;
    pending.step = spread;
}
// This and the other pile moves that pass 1 as the last argument turn every moved card face up
// when it lands.
void Anim::SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float)
{
    SetPileMove(n, GEN_SET_DECK, 0, GEN_SET_FOUNDATION, foundation, 1);
}
void Anim::SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float)
{
    SetPileMove(n, GEN_SET_TABLEAU, tableau, GEN_SET_FOUNDATION, foundation, 1);
}
void Anim::SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_FOUNDATION, foundation, 1);
}
void Anim::SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_FOUNDATION, foundation, 1);
}
void Anim::SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float, char)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_TABLEAU, tableau, 1);
}
// A nonzero faceDown gives face 0 and zero gives face 1, the reverse of the argument. Only the top
// card of the pile is turned.
void Anim::SetupTurnOverCardInTableau(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_TABLEAU;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}
void Anim::SetupTurnOverCardInReserve(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_RESERVE;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}
void Anim::SetSoundsToSkip(int) {}
char Anim::IsSkippingSound(char)
{
    return false;
}

// Read from the log but never written in this file, like gameState and screenShown further down; a
// test sets these to steer the engine.
char AnimPlayer::IsPlaying()
{
    return rules_world && rules_world->log.playingBack;
}
void AnimGameOver::Start(float) {}
char AnimGameOver::IsOn()
{
    return false;
}
void AnimGameOver::Stop() {}
void GameTime::GameOver() {}
void GameTime::StartAfterDeal() {}
void GameMenu::ReturnToMainMenu(int)
{
    if (rules_world)
        rules_world->log.returnsToMenu++;
}
// Only wins are counted; a lost game leaves the log as it was.
void Stats::AddCurrentGame(char won, char, char)
{
    if (rules_world && won)
        rules_world->log.statsWins++;
}
void Sound::Play(int) {}
void Sound::PlayEndGameMusic()
{
    if (rules_world)
        rules_world->log.endGameMusic++;
}
void Effects::StopAll() {}
char Tutorials::AllowsGameInput()
{
    return true;
}
void Tutorials::CheckFirstGame() {}
char Tutorials::OnGameWon()
{
    return false;
}
void TutPlay::UpdatePointersOnGenCurrentChange() {}
void TutPlay::UpdateArrows() {}
void MainCC::EndGame() {}
char MWin::IsOn()
{
    return true;
}
MWinScreens *MWin::GetScreens()
{
    return &the_screens;
}
// The popup is only counted. The callback is dropped, so nothing that depends on the player's
// answer follows from it.
char MWin::PopupMessage(const char *, const char *, MWinPopupCB, void *)
{
    if (rules_world)
        rules_world->log.popups++;
    return true;
}
char MWinScreens::StartScreen(unsigned, char)
{
    if (rules_world)
        rules_world->log.gameOverScreens++;
    return true;
}
// Only id 16 is counted here, while StartScreen() counts whichever screen it is given. Both add to
// the same counter.
char MWinScreens::GotoScreen(unsigned id, void *)
{
    if (rules_world && id == 16)
        rules_world->log.gameOverScreens++;
    return true;
}

// --- The card set-up glue ---

void GenKivSetupDimensions(GenClass *g, float scaleX, float scaleY)
{
    if (!rules_world || !g)
        return;
    rules_world->cards->SetCardDimensions(5.8f * scaleX, 8.12f * scaleY, 0.05f, 0, 0, 0);
    g->boardWidth = 75;
    g->boardHeight = 60;
    g->boardHalfWidth = 37.5f;
    g->boardHalfHeight = 30;
}
void GenKivSetFoundationBaseRank(GenClass *, int rank)
{
    if (rules_world)
        rules_world->log.baseRankShown = rank;
}
// Goes into the log for the tests and into the game's own variables, where the engine can read it
// back.
void GenKivSetDeckCardSpace(GenClass *g, char kind)
{
    if (rules_world)
        rules_world->log.deckSpaceKind = kind;
    if (g)
        g->gen.vars.deckSpaceKind = kind;
}
void GenKivSetupCardGroupModelsAndTextures(GenClass *, CardGroup *, char) {}
void GenKivSetTableauAndFanSpaceRanks(GenClass *, int) {}

// --- Parts of the engine that other source files will bring ---

void GenClass::UndoReset() {}
void GenClass::UndoAddPoint(char) {}
void GenClass::UndoUpdateButtons() {}
char GenClass::DeleteSavedGame()
{
    return true;
}

// --- What the pointer, quick-move, autoplay and drawing code reach ---

int Game::GetGameState()
{
    return rules_world ? rules_world->log.gameState : 0;
}
EngFont *Game::GetFont()
{
    return nullptr;
}
UserClass *Game::GetUserClass()
{
    static UserClass the_user;
    return &the_user;
}
_UserSingleGameOptions *UserClass::GetGameOptionsForCurrentGame()
{
    return rules_world ? &rules_world->gameOptions : nullptr;
}
unsigned MWinScreens::GetCurrentScreenID()
{
    return rules_world ? rules_world->log.screenShown : 0;
}
// Fixed numbers in place of random ones keep runs repeatable, and the drop and pickup sounds stay
// distinct.
int Anim::GetRandomDropSound()
{
    return 1;
}
int Anim::GetRandomPickupSound()
{
    return 2;
}
void Anim::SetupMoveNCardsFromFoundationToFoundation(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_FOUNDATION, to, 1);
}
void Anim::SetupMoveNCardsFromFoundationToTableau(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_TABLEAU, to, 1);
}
void Anim::SetupMoveNCardsFromFoundationToFan(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_FAN, to, 1);
}
void Anim::SetupMoveNCardsFromFoundationToReserve(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_RESERVE, to, 1);
}
void Anim::SetupMoveNCardsFromCellToFoundation(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_FOUNDATION, to, 1);
}
void Anim::SetupMoveNCardsFromCellToTableau(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_TABLEAU, to, 1);
}
void Anim::SetupMoveNCardsFromCellToReserve(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_RESERVE, to, 1);
}
void Anim::SetupMoveCardFromTableauToCell(int tableau, int cell, float)
{
    SetPileMove(1, GEN_SET_TABLEAU, tableau, GEN_SET_CELL, cell, 1);
}
void Anim::SetupMoveCardFromTableauToWaste(int tableau, float)
{
    SetPileMove(1, GEN_SET_TABLEAU, tableau, GEN_SET_WASTE, 0, 1);
}
void Anim::SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float, char)
{
    SetPileMove(n, GEN_SET_TABLEAU, tableau, GEN_SET_RESERVE, reserve, 1);
}
// Passes -1 so that each card keeps its face, which matters when a moved run holds face-down
// cards. Fan to fan and reserve to reserve do the same.
void Anim::SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_TABLEAU, from, GEN_SET_TABLEAU, to, -1);
}
void Anim::SetupMoveNCardsFromFanToFoundation(int n, int fan, int to, float, char)
{
    SetPileMove(n, GEN_SET_FAN, fan, GEN_SET_FOUNDATION, to, 1);
}
void Anim::SetupMoveACardFromFanToCell(int fan, int cell, float)
{
    SetPileMove(1, GEN_SET_FAN, fan, GEN_SET_CELL, cell, 1);
}
void Anim::SetupMoveACardFromFanToWaste(int fan, float)
{
    SetPileMove(1, GEN_SET_FAN, fan, GEN_SET_WASTE, 0, 1);
}
void Anim::SetupMoveNCardsFromFanToFan(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FAN, from, GEN_SET_FAN, to, -1);
}
void Anim::SetupMoveNCardsFromWasteToTableau(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_TABLEAU, to, 1);
}
void Anim::SetupMoveNCardsFromWasteToFan(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_FAN, to, 1);
}
void Anim::SetupMoveNCardsFromWasteToReserve(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_RESERVE, to, 1);
}
void Anim::SetupMoveNCardsFromReserveToCell(int n, int reserve, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_CELL, to, 1);
}
void Anim::SetupMoveNCardsFromReserveToFan(int n, int reserve, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_FAN, to, 1);
}
void Anim::SetupMoveNCardsFromReserveToWaste(int n, int reserve, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_WASTE, 0, 1);
}
void Anim::SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, from, GEN_SET_RESERVE, to, -1);
}
void Anim::SetupTurnOverCardInFan(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_FAN;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}

// --- Moves of the fan, column and stock games: the cards land at once and the pending pause
// carries the finish callback to the animation's end ---

void Anim::SetupMoveAllCardsFromFansToDeck(float)
{
    GenClass *g = Engine();
    if (!g)
        return;
    _Gen &live = g->gen;
    for (int i = 0; i < live.vars.numFans; i++)
        while (live.fans[i].num_cards > 0)
            MoveTop(&live.fans[i], &live.deck, 0);
    pending.kind = MOVE_PAUSE;
}
// With 3 fans, first 1 and next set, four cards go to fans 1, 2, 0 and 1; without next they all go
// to fan 1. An empty deck ends the deal early. The starting fan is not wrapped, so it must be a
// valid index.
void Anim::SetupMoveNCardsFromDeckToFan(int n, int first, char next, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numFans <= 0)
        return;
    _Gen &live = g->gen;
    int f = first;
    for (int i = 0; i < n && live.deck.num_cards > 0; i++)
    {
        MoveTop(&live.deck, &live.fans[f], 1);
        if (next)
            f = (f + 1) % live.vars.numFans;
    }
    pending.kind = MOVE_PAUSE;
}
// A missing group or an index outside it changes nothing and sets no pause, so a callback then
// waits for a later move.
void Anim::SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float)
{
    if (!group || a < 0 || b < 0 || a >= group->num_cards || b >= group->num_cards)
        return;
    // A copy, not a reference: card a is overwritten on the next line, and its old values are
    // still needed for card b.
    Card ca = group->card[a];
    group->card[a].SetSuitAndRank(group->card[b].suit, group->card[b].rank);
    group->card[b].SetSuitAndRank(ca.suit, ca.rank);
    // The faces travel with the cards.
    group->card[a].face_up = group->card[b].face_up;
    group->card[b].face_up = ca.face_up;
    group->UpdateAll(1);
    pending.kind = MOVE_PAUSE;
}
char MWin::IsPopupOn()
{
    return false;
}
char MWin::Startup()
{
    return true;
}
char MWin::Shutdown()
{
    return true;
}
char MWin::PopupMessageForTime(const char *, const char *, float, char)
{
    if (rules_world)
        rules_world->log.popups++;
    return true;
}
// Unlike the deal to the fans this does not wrap round: with 4 cells, first 2 and next set, a
// request for 5 cards fills cells 2 and 3 and stops. Without next, all the cards go to the first
// cell.
void Anim::SetupMoveNCardsFromDeckToCells(int n, int first, char next, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numCells <= 0)
        return;
    _Gen &live = g->gen;
    int c = first;
    for (int i = 0; i < n && live.deck.num_cards > 0 && c < live.vars.numCells; i++)
    {
        MoveTop(&live.deck, &live.cells[c], 1);
        if (next)
            c++;
    }
    pending.kind = MOVE_PAUSE;
}
// Takes the top card of a cell for each step. It ends early when the cell in turn is empty or an
// index falls outside its piles, and the pause is set however many cards were moved.
void Anim::SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                              char sameIndex, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numCells <= 0 || g->gen.vars.numTableaus <= 0)
        return;
    _Gen &live = g->gen;
    const int cells = live.vars.numCells, tableaus = live.vars.numTableaus;
    // With sameIndex the tableau argument is ignored, and each card goes to the tableau with its
    // cell's number.
    int c = cell, t = sameIndex ? cell : tableau;
    for (int i = 0; i < n && c >= 0 && c < cells && t >= 0 && t < tableaus; i++)
    {
        if (live.cells[c].num_cards <= 0)
            break;
        MoveTop(&live.cells[c], &live.tableaus[t], 1);
        if (nextCell)
            for (int k = 1; k <= cells; k++)
                if (live.cells[(c + k) % cells].num_cards > 0)
                {
                    c = (c + k) % cells;
                    break;
                }
        if (sameIndex)
            t = c;
        else if (nextTableau)
            t = (t + 1) % tableaus;
    }
    pending.kind = MOVE_PAUSE;
}
