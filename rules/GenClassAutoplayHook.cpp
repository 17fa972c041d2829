// The standard autoplay hook: one step of the chain (turn-overs first, the win, the player's
// level for the game, then the candidates in their order). Kept apart from the pieces in
// GenClassAutoplay.cpp, which the families' own hooks call.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "game/Game.h"
#include "rules/GenClass.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserSingleGameOptions.h"

// The limit value meaning "no limit".
static const int gen_autoplay_no_limit = -2;

// Returns false on every path, so the result does not tell whether a card has moved; the chain
// goes on solely through the callback given to the animation. The three arguments are unused and
// serve the callback signature.
char GenClass::StdAutoplay(int, int, char)
{
    if (gen.gameOver)
        return false;
    const GenCB callback = autoplayCB ? autoplayCB : &GenClass::StdAutoplay;
    // The turn-over methods answer false when they have started an animation. The step must end
    // there, since a move set up now would meet that animation.
    if (!StdAutoplayTurnOverTableauCards(callback) || !StdAutoplayTurnOverFanCards(callback))
        return false;
    if (AreAllFoundationsFull())
    {
        SetGameOver();
        return false;
    }

    // The level rule.
    UserClass *user = game ? game->GetUserClass() : nullptr;
    _UserSingleGameOptions *options = user ? user->GetGameOptionsForCurrentGame() : nullptr;
    if (!options)
        return false;
    int level = options->autoplayLevel;
    const _FullGameListEntry *entry =
        currentGameNum >= 0 && currentGameNum < numCurrentGames ? &currentGames[currentGameNum] : nullptr;
    char fallBack = false;
    // The range is tested before level - 1 is used as an index into the three allowed flags.
    if (level < 0 || level > 3)
    {
        DebugError(ENG_FUNC, "Bad autoplay level %d.", level);
        fallBack = true;
    }
    else if (level == 0)
        return false;
    else if (!entry || !entry->autoplayLevelAllowed[level - 1])
    {
        DebugError(ENG_FUNC, "Bad autoplay setting %d.", level);
        fallBack = true;
    }
    if (fallBack)
    {
        // The search runs from 1 to 3 and takes the first allowed level; with no entry or no
        // allowed level the result is 0, which is stored and ends the chain.
        level = 0;
        for (int l = 1; l <= 3 && entry; l++)
            if (entry->autoplayLevelAllowed[l - 1])
            {
                level = l;
                break;
            }
        options->autoplayLevel = (EngUInt8)level;
        if (level == 0)
            return false;
    }
    // The negative value makes StdAutoplayCheckMove skip its rank test. At the other levels the
    // limit is worked out anew in each step, as the last landing may have raised it.
    const int limit = level == 3 ? gen_autoplay_no_limit : StdAutoplayGetFoundationLimit();

    // The candidates; the first that starts a move ends the step.
    const _GenVars &v = gen.vars;
    if (level >= 2)
        for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        {
            Card *c = gen.cells[i].num_cards > 0 ? gen.cells[i].GetTopCard() : nullptr;
            // True also comes back when the callback was hooked onto an animation already running,
            // so the step ends in that case too.
            if (c && StdAutoplayCheckMove(GEN_SET_CELL, c->suit, GetCardRank(c, v.acesHigh), limit, i, 0,
                                          callback))
                return false;
        }
    if (StdAutoplayTableaus(limit, 0, callback))
        return false;
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
    {
        Card *c = gen.fans[i].num_cards > 0 ? gen.fans[i].GetTopCard() : nullptr;
        if (c &&
            StdAutoplayCheckMove(GEN_SET_FAN, c->suit, GetCardRank(c, v.acesHigh), limit, i, 0, callback))
            return false;
    }
    if (level >= 2)
    {
        if (v.wasteInPlay && StdAutoplayWaste(limit, 0, callback))
            return false;
        // No turn-over is made for the deck, so its top card counts only if it already lies face
        // up.
        Card *d = gen.deck.num_cards > 0 ? gen.deck.GetTopCard() : nullptr;
        if (v.deckInPlay && d && d->face_up &&
            StdAutoplayCheckMove(GEN_SET_DECK, d->suit, GetCardRank(d, v.acesHigh), limit, 0, 0, callback))
            return false;
        if (v.reservesInPlay && StdAutoplayReserves(limit, 0, callback))
            return false;
    }
    return false;
}
