// The two keyboard actions of the table: deal from the stock (as a click on the stock would) and
// send the card under the pointer to the first foundation that takes it.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "records/GameIds.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

// The conditions both keys share: a game in play with nothing moving, held or searched.
static char GenKeysAllowed(GenClass *g, char inGameScreenAllowed)
{
    GenServices *game = g->game;
    if (!game || game->GetGameState() != GAME_STATE_PLAYING)
        return false;
    // Without a main window or its screens the id counts as 0, which passes the next test.
    GenScreens *screens = g->mwin ? g->mwin->GetScreens() : nullptr;
    const unsigned screen = screens ? screens->GetCurrentScreenID() : 0;
    // The foundation key passes 1 and so still works while KIV_SCREEN_IN_GAME is current; the deal
    // key passes 0 and needs id 0.
    if (screen != 0 && !(inGameScreenAllowed && screen == KIV_SCREEN_IN_GAME))
        return false;
    GenAnim *anim = game->GetAnim();
    if ((anim && anim->IsOn()) || !g->gen.inited || g->gen.gameOver)
        return false;
    // quickMoveActive is nonzero while the slow quick-move search is trying out cards it has
    // picked up.
    if (g->gen.selection.group.num_cards > 0 || g->quickMoveActive)
        return false;
    return !(game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying());
}

// Plays a press and a release at the stock's position and judges success by the stock's count
// alone. A count that rises, say from 0 to 24, gives true just like one that falls.
char GenClass::DealFromStockByKey()
{
    if (!GenKeysAllowed(this, 0))
        return false;
    const int before = gen.deck.num_cards;
    stockClickX = gen.deck.position.x;
    stockClickY = gen.deck.position.y;
    stockClickZ = gen.deck.position.z;
    simulatedClick = 1;
    MouseButtonEvent(1, 1, 0, 0, 0, nullptr);
    MouseButtonEvent(1, 0, 0, 0, 0, nullptr);
    simulatedClick = 0;
    return gen.deck.num_cards != before;
}

// Tries the foundations in order with a real pick-up and drop on the live game, undoes each trial,
// and sets up an animation for the first one that took the card. True means that the animation was
// set up and the move counted.
char GenClass::SendToFoundationByKey()
{
    if (!GenKeysAllowed(this, 1) || gen.vars.numFoundations <= 0 || IsCurrentGameCode("ACUP"))
        return false;
    int place = -1, index = -1;
    if (!HitTest(&place, &index, 0))
        return false;
    const int set = GetGroupSetFromPlace(place);
    // Stock and waste are single piles, so their number is 0; elsewhere the number is the distance
    // from the set's base, so place GEN_SET_TABLEAU + 2 is tableau 2.
    CardGroup *pile =
        set > 0
            ? GetCardGroupFromSetAndNum(set, (set == GEN_SET_DECK || set == GEN_SET_WASTE) ? 0 : place - set)
            : nullptr;
    // Only the face-up top card may go: in a pile of 5 cards, only index 4 passes.
    if (!pile || index < 0 || index != pile->num_cards - 1 || !pile->card || !pile->card[index].face_up)
        return false;
    if ((set == GEN_SET_CELL || set == GEN_SET_FOUNDATION) && pile->num_cards != 1)
        return false;
    // One snapshot serves the whole loop: each pass restores from it, so every foundation is tried
    // against the same position.
    if (!GenCopy(&savedGen, &gen, 0, 0))
        return false;
    GenAnim *anim = game->GetAnim();
    for (int f = 0; f < gen.vars.numFoundations && f < GEN_MAX_FOUNDATIONS; f++)
    {
        const int before = gen.foundations[f].num_cards;
        char moved = false;
        // The drop below overwrites currentPlace with the foundation's place, so the place under
        // the pointer has to be resolved again on each pass.
        if (ResolvePointerPlace(0) && StdSelectionPickup(0, 1, 0, set) && gen.selection.group.num_cards > 0)
        {
            currentPlace = GEN_SET_FOUNDATION + f;
            currentCardIndex = -1;
            StdSelectionDrop(0, 0, 0, GEN_SET_FOUNDATION, 1);
            moved = gen.foundations[f].num_cards > before;
        }
        // Whatever the rules did, the live game goes back to how it was; the move is animated.
        GenCopy(&gen, &savedGen, 0, 1);
        if (!moved)
            continue;
        // The trial is already undone here, so without an animator the card simply stays where it
        // was.
        if (!anim)
            return false;
        const int num = place - set;
        switch (set)
        {
            case GEN_SET_TABLEAU:
                anim->SetupMoveNCardsFromTableauToFoundation(1, num, f, 1);
                break;
            case GEN_SET_FAN:
                anim->SetupMoveNCardsFromFanToFoundation(1, num, f, 1, -1);
                break;
            case GEN_SET_RESERVE:
                anim->SetupMoveNCardsFromReserveToFoundation(1, num, f, 1);
                break;
            case GEN_SET_CELL:
                anim->SetupMoveNCardsFromCellToFoundation(1, num, f, 1);
                break;
            case GEN_SET_FOUNDATION:
                anim->SetupMoveNCardsFromFoundationToFoundation(1, num, f, 1);
                break;
            case GEN_SET_DECK:
                anim->SetupMoveNCardsFromDeckToFoundation(1, f, 1);
                break;
            case GEN_SET_WASTE:
                anim->SetupMoveNCardsFromWasteToFoundation(1, f, 1);
                break;
            default:
                return false;
        }
        CountMoveFrom(place, 1);
        return true;
    }
    return false;
}
