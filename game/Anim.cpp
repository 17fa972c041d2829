// The card-animation bridge between the rules engine and the animation slots of the card set:
// the move set-ups, the callback protocol, the staged deal, turn-overs, the end-of-game
// collection and the card sounds.

#include "game/Anim.h"

#include <cstdlib>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "rules/GenClass.h"
#include "rules/GenServices.h"
#include "records/UserOptions.h"

// Turns moves between piles into card animations and links their landings back to the rules
// engine. Each set-up checks its piles, works out source and destination slots, and hands the
// cards to the card set, which flies them as Tick advances it. When a movement finishes, static
// callbacks receive this object as their value and pass the stored continuation to genClass;
// OnAnimEnded then takes the engine's step once nothing is in flight. Reset has to run before the
// first move, because it registers OnAnimEnded and sets the speed. Callbacks, the deal mark and
// the early ending all work on slot 0.
#define ANIM_KEEP_FACE 255
#define ANIM_DEAL_SPEED 0.35f
#define ANIM_DEAL_LAST_CARD_SPEED 0.5f
#define ANIM_FULL_SUIT_SPEED 0.2f
#define ANIM_DELAY_SECONDS 0.2
#define ANIM_CELEBRATION_VIEW 11
// Ending a move at once: every card lands within a tick.
#define ANIM_INSTANT_SPEED_FACTOR 1.0e6f
// A ceiling on the loops that run moves to their end, so a chain of landings that keeps starting
// new moves cannot hang the program.
#define ANIM_INSTANT_MAX_TICKS 10000

// --- Construction and state ---

Anim::Anim(GenServices *game_p)
{
    DebugExitIfFalse(game_p != nullptr, ENG_FUNC, "No game_p.");
    game = game_p;
    // The engine and the cards are both reached through game, so a null game leaves them null as
    // well; the methods below test these pointers before use.
    genClass = game_p ? game_p->GetGenClass() : nullptr;
    DebugExitIfFalse(genClass != nullptr, ENG_FUNC, "No gen_p.");
    cards = game_p ? game_p->GetCards() : nullptr;
    DebugExitIfFalse(cards != nullptr, ENG_FUNC, "No cards_p.");
}

_Gen *Anim::Live()
{
    return genClass ? &genClass->gen : nullptr;
}

// Brings the bridge back to rest: the speed is read again, the end callback is registered, all
// slots are cancelled, and no continuation or sound skip is carried into the next game.
void Anim::Reset()
{
    if (!cards)
        return;
    UpdateSpeedFromOptions();
    cards->RegisterOnEndOrCancelCBForCurrent(&Anim::OnAnimEnded, this);
    CancelAll();
    finishCB = postFinishCB = nullptr;
    soundsToSkip = 0;
}

// Hands the card set a pointer to the option itself, not a copy, so the options must outlive its
// use. Without a user or options, the speed pointer stays as it was.
void Anim::UpdateSpeedFromOptions()
{
    GenUserClass *user = game ? game->GetUserClass() : nullptr;
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!user || !options || !cards)
        return;
    user->UpdateCardSpeed();
    cards->SetAnimSpeedPointer(&options->cardSpeed);
}

void Anim::Tick()
{
    // Each of the delay's ticks moves the deadline on, so the wait counts from the last of them
    // and not from StartDelay. If the third tick falls at 10.0 s, the cards stay still until 10.2
    // s, however long the earlier ticks took.
    if (delaySteps > 0)
    {
        delaySteps--;
        delayUntil = eng_main_current_time + ANIM_DELAY_SECONDS;
        return;
    }
    if (delayUntil > 0 && eng_main_current_time < delayUntil)
        return;
    delayUntil = 0;
    if (cards)
        cards->AnimTickAll();
}

void Anim::StartDelay()
{
    delaySteps = 3;
}

void Anim::Render()
{
    // The view is changed only around the drawing of the cards. Both SetView calls sit under the
    // same condition, so one is not made without the other.
    GenCameras *cameras = game ? game->GetCameras() : nullptr;
    if (celebrationView && cameras)
        cameras->SetView(ANIM_CELEBRATION_VIEW);
    if (cards)
        cards->AnimRenderAll();
    if (celebrationView && cameras)
        cameras->SetView(-1);
}

char Anim::IsOn()
{
    return cards && cards->AnimIsAnyOn();
}

// The mark is looked at only while something is moving, because a finished deal leaves it in the
// slot.
char Anim::IsNewDealAnimOn()
{
    if (!IsOn())
        return false;
    _CardsAnimSlot *slot = cards->GetAnimSlot(0);
    return slot && slot->deal_mark != 0;
}

// Cancels every slot and then tells the engine that no landing will follow, so it does not go on
// waiting for one.
void Anim::CancelAll()
{
    if (!cards)
        return;
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
        cards->AnimCancel(i);
    // A cancelled move has no landing.
    if (genClass)
        genClass->LandingPassedOn();
}

// Brings the move in slot 0 to its end at once. With skipCallbacks the cards still land, but the
// continuations registered for the move are dropped first. With nothing running, only the score
// and the list of pickable cards are brought up to date.
void Anim::EndAnimation(char skipCallbacks)
{
    if (!cards || !genClass)
        return;
    genClass->CheckOk();
    _CardsAnimSlot *slot = cards->GetAnimSlot(0);
    // Read before the move is run out, since the slot no longer shows it afterwards; the score
    // step below depends on it.
    const bool landing = slot && slot->running;
    if (landing)
    {
        if (skipCallbacks)
        {
            finishCB = postFinishCB = nullptr;
            // The slot's own hooks are cleared along with the stored continuations. Otherwise the
            // landing would still pass through DoFinishCB into the engine.
            slot->finish_cb = slot->post_finish_cb = nullptr;
            slot->finish_value = slot->post_finish_value = nullptr;
        }
        // Ending the slot by itself would leave the cards in flight hidden in their sources:
        // the move is run to its end at once instead, so every card lands where it was going.
        float instant = ANIM_INSTANT_SPEED_FACTOR;
        cards->SetAnimSpeedPointer(&instant);
        for (int i = 0; i < ANIM_INSTANT_MAX_TICKS && cards->AnimIsOn(0); i++)
            cards->DoAnimTick(0);
        // The card set must not keep the address of the local variable. UpdateSpeedFromOptions can
        // return without setting a pointer, so it is cleared first.
        cards->SetAnimSpeedPointer(nullptr);
        UpdateSpeedFromOptions();
        // Reached only if the tick limit ran out; the slot is then closed by force.
        if (cards->AnimIsOn(0))
            cards->AnimEnd(0, !skipCallbacks);
    }
    // A landing scores the move itself.
    GenScore *score = landing ? nullptr : game->GetScore();
    if (score)
        score->CalculateCurrentScore();
    genClass->UpdatePickableCardsList();
}

// Unlike EndAnimation, this runs all slots and follows the moves that landings start, until the
// table is still. A pending delay is dropped first so that it does not hold back a later move.
void Anim::FinishFlights()
{
    if (!cards)
        return;
    delaySteps = 0;
    delayUntil = 0;
    // Every movement runs to its end within a tick; one that lands starts the next in its
    // callbacks, and a pause counts down a frame a tick.
    float instant = ANIM_INSTANT_SPEED_FACTOR;
    cards->SetAnimSpeedPointer(&instant);
    // Pauses are not shortened by the speed. At a frame period of 0.016 s, a pause of one second
    // takes 63 of these ticks.
    for (int i = 0; i < ANIM_INSTANT_MAX_TICKS && cards->AnimIsAnyOn(); i++)
        cards->AnimTickAll();
    cards->SetAnimSpeedPointer(nullptr);
    UpdateSpeedFromOptions();
    if (cards->AnimIsAnyOn())
    {
        DebugError(ENG_FUNC, "Anim was not stopped");
        EndAnimation(1);
    }
}

void Anim::SetSoundsToSkip(int n)
{
    soundsToSkip = n;
}

// Answers whether the next sound is to be left out. With consume it also uses up one of the skips,
// so a caller that is only asking must pass 0.
char Anim::IsSkippingSound(char consume)
{
    if (soundsToSkip < 1)
        return false;
    if (consume)
        soundsToSkip--;
    return true;
}

// --- Callbacks ---

void Anim::SetFinishCB(GenCB cb)
{
    _CardsAnimSlot *slot = cards ? cards->GetAnimSlot(0) : nullptr;
    if (!slot)
        return;
    // Warned about only when a real continuation would be lost. The hook alone is no sign of one,
    // because DoFinishCB clears finishCB before it runs it.
    if (cb && finishCB && slot->finish_cb)
        DebugError(ENG_FUNC, "Callback already specified - overwriting");
    finishCB = cb;
    slot->finish_cb = &Anim::DoFinishCB;
    slot->finish_value = this;
}

void Anim::SetPostFinishCB(GenCB cb)
{
    _CardsAnimSlot *slot = cards ? cards->GetAnimSlot(0) : nullptr;
    if (!slot)
        return;
    // Null takes the hook out of the slot altogether, whereas SetFinishCB leaves its hook in place
    // and passes the null on at landing.
    if (!cb)
    {
        postFinishCB = nullptr;
        slot->post_finish_cb = nullptr;
        slot->post_finish_value = nullptr;
        return;
    }
    if (slot->post_finish_cb)
        DebugError(ENG_FUNC, "Callback already specified - overwriting");
    postFinishCB = cb;
    slot->post_finish_cb = &Anim::DoPostFinishCB;
    slot->post_finish_value = this;
}

// The slot's hook alone is not enough, as it stays even when SetFinishCB was given null; the
// stored continuation has to be there too.
char Anim::IsFinishCBSet()
{
    return cards && cards->AnimIsFinishedCBSetup(0) && finishCB != nullptr;
}

char Anim::IsPostFinishCBSet()
{
    return cards && cards->AnimIsCurrentPostFinishedCBSetup();
}

void Anim::DoFinishCB(int, void *value)
{
    Anim *anim = static_cast<Anim *>(value);
    if (!anim || !anim->genClass)
        return;
    const GenCB cb = anim->finishCB;
    // The callback may start the next move and register its own continuation.
    anim->finishCB = nullptr;
    anim->genClass->RunLandingCallback(cb);
}

void Anim::DoPostFinishCB(int, void *value)
{
    Anim *anim = static_cast<Anim *>(value);
    if (!anim || !anim->genClass)
        return;
    const GenCB cb = anim->postFinishCB;
    // Cleared before the call, as in DoFinishCB, so a continuation that the callback registers for
    // the next move is not wiped out.
    anim->postFinishCB = nullptr;
    anim->genClass->RunLandingCallback(cb);
}

void Anim::OnAnimEnded(int, void *value)
{
    Anim *anim = static_cast<Anim *>(value);
    if (!anim || !anim->cards || !anim->genClass)
        return;
    // A callback may already have started the next move. The engine's step then waits for that one
    // to land, so a chain of moves gets its step once, at the end.
    if (anim->cards->AnimIsAnyOn())
    {
        anim->genClass->LandingPassedOn();
        return;
    }
    // Cleared before the engine's step, because autoplay in that step can start a move with
    // continuations of its own, and these must survive.
    anim->finishCB = nullptr;
    anim->postFinishCB = nullptr;
    // The move has landed: the engine's one step for it (autoplay, undo point, score).
    anim->genClass->AfterAnimationStep();
    anim->celebrationView = 0;
    anim->genClass->UpdatePickableCardsList();
}

// --- Card sounds ---

int Anim::GetRandomDropSound()
{
    return rand() % 5;
}

int Anim::GetRandomPickupSound()
{
    return 5 + rand() % 5;
}

int Anim::GetRandomDealSound()
{
    return 10 + rand() % 5;
}

namespace
{
int AnimDropSoundCB(_CardsAnimCard *, int, void *value)
{
    return static_cast<Anim *>(value)->GetRandomDropSound();
}
int AnimPickupSoundCB(_CardsAnimCard *, int, void *value)
{
    return static_cast<Anim *>(value)->GetRandomPickupSound();
}
int AnimDealSoundCB(_CardsAnimCard *, int, void *)
{
    return Anim::GetRandomDealSound();
}
} // namespace

void Anim::SetupCardSounds(char deal)
{
    if (!cards)
        return;
    if (deal)
        cards->AnimSetSoundsForAllCardsCB(&AnimDropSoundCB, &AnimDealSoundCB, this);
    else
        cards->AnimSetSoundsForAllCardsCB(&AnimPickupSoundCB, &AnimDropSoundCB, this);
}

// Either sound can be left out; a null callback goes to the card set for that one.
void Anim::SetupPickupAndDropSounds(char pickup, char drop)
{
    if (cards)
        cards->AnimSetSoundsForAllCardsCB(pickup ? &AnimPickupSoundCB : nullptr,
                                          drop ? &AnimDropSoundCB : nullptr, this);
}

void Anim::SoundPlayCB(int sound, _CardsAnimType type, _CardsAnimCard *card, char atStart, void *value)
{
    if (value)
        static_cast<Anim *>(value)->SoundPlay(sound, type, card, atStart);
}

// Chooses what is heard when a card starts or lands. Landings on a foundation can add a visual
// effect, some games keep to the plain sound, and a turn in place has its own. Each call that gets
// past the checks uses up at most one skip.
void Anim::SoundPlay(int sound, _CardsAnimType, _CardsAnimCard *card, char atStart)
{
    if (!soundsOn)
        return;
    if (!card || sound < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // A negative index marks a card without a proper start or end, and the tests below compare
    // both.
    if (!card->from || card->from_index < 0 || card->to_index < 0)
    {
        DebugError(ENG_FUNC, "Invalid groups or cards. [%d,%d]", card->from_index, card->to_index);
        return;
    }
    GenSound *player = game ? game->GetSound() : nullptr;
    const auto play = [&](int n)
    {
        if (player)
            player->Play(n);
    };
    const auto isFoundation = [](const CardGroup *g) {
        return g && g->place_id >= GEN_SET_FOUNDATION &&
               g->place_id < GEN_SET_FOUNDATION + GEN_MAX_FOUNDATIONS;
    };
    if (!atStart)
    {
        const int current = genClass ? genClass->currentGameNum : -1;
        // These two games use the plain landing sound everywhere and never reach the foundation
        // effects. A negative game number matches neither.
        const bool simpleGame = genClass && current >= 0 &&
                                (current == genClass->GamesGetGameNumFromNameCode("ACUP", 0) ||
                                 current == genClass->GamesGetGameNumFromNameCode("GOLF", 0));
        if (simpleGame)
        {
            if (soundsToSkip > 0)
                soundsToSkip--;
            else
                play(sound);
            return;
        }
        // Only a card arriving from elsewhere counts; a move from one foundation to another falls
        // through to the ordinary sound.
        if (isFoundation(card->to) && !isFoundation(card->from))
        {
            _UserOptions *options = game ? game->GetUserOptions() : nullptr;
            // The option combines two things: 1 is the visual effect alone, 2 the special sound
            // alone, and 3 both. With 0, or without options, the plain sound is played.
            const int effects = options ? options->foundationEffects : 0;
            if (soundsToSkip > 0)
                soundsToSkip--;
            else if (effects == 2 || effects == 3)
            {
                if (player)
                    player->PlayFoundationSound(card->moving_card.GetRankValue());
            }
            else
                play(sound);
            GenEffects *fx = game ? game->GetEffects() : nullptr;
            // Stands apart from the choice of sound, so a skipped sound still shows its effect.
            if ((effects == 1 || effects == 3) && fx && cards)
            {
                // The target card's position is relative to its pile, so the two are added to
                // place the effect on the table.
                const _Vector3d position = {card->to->position.x + card->target_card.position.x,
                                            card->to->position.y + card->target_card.position.y,
                                            card->to->position.z + card->target_card.position.z};
                const _Vector3d scale = {cards->GetCardWidth() * 1.4f, cards->GetCardHeight() * 1.4f, 1};
                fx->DoFoundation(&position, &scale);
            }
            return;
        }
    }
    if (soundsToSkip > 0)
    {
        soundsToSkip--;
        return;
    }
    // TurnOver moves a card from a pile to the same pile and slot, which is how a turn is
    // recognised here. The given sound number is ignored and the landing stays silent.
    if (card->from == card->to && card->from_index == card->to_index)
    {
        // A card turned over in place: one turn sound as it starts.
        if (atStart)
            play(15 + rand() % 5);
        return;
    }
    play(sound);
}

// --- Set-up helpers ---

char Anim::IsValid(int base, int index)
{
    _Gen *g = Live();
    if (!g)
        return false;
    const _GenVars &v = g->vars;
    switch (base)
    {
        case GEN_SET_DECK:
        case GEN_SET_WASTE:
            return true;
        case GEN_SET_FOUNDATION:
            return index >= 0 && index < v.numFoundations && index < GEN_MAX_FOUNDATIONS;
        case GEN_SET_CELL:
            return index >= 0 && index < v.numCells && index < GEN_MAX_CELLS;
        case GEN_SET_TABLEAU:
            return index >= 0 && index < v.numTableaus && index < GEN_MAX_TABLEAUS;
        case GEN_SET_FAN:
            return index >= 0 && index < v.numFans && index < GEN_MAX_FANS;
        case GEN_SET_RESERVE:
            return index >= 0 && index < v.numReserves && index < GEN_MAX_RESERVES;
        default:
            return false;
    }
}

CardGroup *Anim::Pile(int base, int index)
{
    if (!IsValid(base, index))
        return nullptr;
    _Gen *g = Live();
    switch (base)
    {
        case GEN_SET_DECK:
            return &g->deck;
        case GEN_SET_WASTE:
            return &g->waste;
        case GEN_SET_FOUNDATION:
            return &g->foundations[index];
        case GEN_SET_CELL:
            return &g->cells[index];
        case GEN_SET_TABLEAU:
            return &g->tableaus[index];
        case GEN_SET_FAN:
            return &g->fans[index];
        // Reserves can be the default because IsValid has already turned away unknown bases.
        default:
            return &g->reserves[index];
    }
}

// The face that cards take when they go back to the stock follows the card in its first slot.
// Without such a card the answer is 0, face down.
EngUInt8 Anim::StockFirstSlotFace()
{
    _Gen *g = Live();
    Card *first = g && g->deck.card ? g->deck.GetCard(0, 1) : nullptr;
    return first ? static_cast<EngUInt8>(first->face_up) : 0;
}

// Does no checks of its own: the caller must have made sure of the card set, both piles and the
// number of cards.
void Anim::MoveEnd(int n, int together, char order, CardGroup *from, CardGroup *to, EngUInt8 face,
                   float speed)
{
    cards->AnimMoveCardsFromEndOfGroupToGroup(n, together, order, from, to, face, speed, nullptr, nullptr, 1);
    SetupCardSounds(0);
}

// The common path for simple moves between two piles. The name is the caller's, so an error is
// reported under the set-up that was asked for. A bad pile or too few cards starts no move.
void Anim::MoveChecked(const char *name, int n, int fromBase, int fromIndex, int toBase, int toIndex,
                       char block, EngUInt8 face, float speed)
{
    CardGroup *from = Pile(fromBase, fromIndex), *to = Pile(toBase, toIndex);
    if (!cards || !from || !to || n < 1 || from->num_cards < n)
    {
        DebugError(name, "Parameter Error");
        return;
    }
    // With block set, all n cards travel as one packet; otherwise they go one at a time.
    MoveEnd(n, block ? n : 1, 0, from, to, face, speed);
}

// --- Set-ups ---

void Anim::SetupPause(float seconds)
{
    if (!cards)
        return;
    // There is a single counter for all pauses, so a second pause set up while one is running
    // would replace its remaining time.
    pauseLeft = seconds;
    cards->SetupCustomAnimation(1, 1, nullptr, &Anim::PauseTickCB, nullptr, nullptr, nullptr, this, 0);
}

void Anim::PauseTickCB(int slot, void *value)
{
    Anim *anim = static_cast<Anim *>(value);
    // Counted in frame time, so the pause ends on the first tick that brings the rest to zero or
    // below. Ending the slot with callbacks on lets the continuation run as after a real move.
    anim->pauseLeft -= eng_main_frame_period;
    if (anim->pauseLeft <= 0)
        anim->cards->AnimEnd(slot, 1);
}

void Anim::SetupMoveNCardsFromDeckToWaste(int n, float speed)
{
    _Gen *g = Live();
    if (!cards || !g || n < 1)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    if (g->deck.num_cards < n)
    {
        DebugError(ENG_FUNC, "Not enough cards in deck");
        return;
    }
    // New cards take the face of the first card already in the waste; an empty waste receives them
    // face up.
    Card *first = g->waste.num_cards > 0 && g->waste.card ? g->waste.GetCard(0, 1) : nullptr;
    const EngUInt8 face = first ? static_cast<EngUInt8>(first->face_up) : 1;
    MoveEnd(n, 1, 0, &g->deck, &g->waste, face, speed);
}

void Anim::SetupMoveNCardsFromWasteToDeck(int n, char block, float speed)
{
    _Gen *g = Live();
    if (!cards || !g || n < 1 || g->waste.num_cards < n)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    Card *wasteFirst = g->waste.card ? g->waste.GetCard(0, 1) : nullptr;
    const EngUInt8 deckFace = StockFirstSlotFace();
    // If the waste lies face up and the stock face down, the cards have to turn on the way and the
    // order flag is set. When both show the same face it stays 0.
    const char reverse = wasteFirst && static_cast<EngUInt8>(wasteFirst->face_up) != deckFace;
    MoveEnd(n, block ? n : 1, reverse, &g->waste, &g->deck, deckFace, speed);
}

// Shared by the deals from the stock to tableaus, reserves, fans and cells; a base other than the
// first three is counted as cells. An empty stock or n below 1 is quietly ignored, and a request
// for more cards than the stock holds is cut down to what is there.
void Anim::DealFromDeck(int base, int n, int first, int spread, float speed)
{
    _Gen *g = Live();
    if (!cards || !g)
        return;
    if (g->deck.num_cards <= 0 || n < 1)
        return;
    if (!IsValid(base, first))
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    if (n > g->deck.num_cards)
        n = g->deck.num_cards;
    int groups = 0;
    switch (base)
    {
        case GEN_SET_TABLEAU:
            groups = g->vars.numTableaus;
            break;
        case GEN_SET_RESERVE:
            groups = g->vars.numReserves;
            break;
        case GEN_SET_FAN:
            groups = g->vars.numFans;
            break;
        default:
            groups = g->vars.numCells;
            break;
    }
    // The piles do not grow while the move is being built, so the next free slot of each is
    // counted here. If a pile of 4 cards is reached twice, its cards get slots 4 and 5.
    int counts[GEN_MAX_FANS];
    for (int i = 0; i < groups && i < GEN_MAX_FANS; i++)
        counts[i] = Pile(base, i)->num_cards;
    if (!cards->AnimMoveCardsBetweenGroupsBegin(n, 1, speed, nullptr, nullptr))
        return;
    int a = first;
    for (int i = 0; i < n; i++)
    {
        CardGroup *to = Pile(base, a);
        // Cards leave from the top of the stock: with 24 cards they come from slots 23, 22, 21 and
        // so on.
        cards->AnimMoveCardsBetweenGroupsAddCard(&g->deck, g->deck.num_cards - 1 - i, to, counts[a]++, 1, 1);
        // Spread 0 keeps to one pile and 1 moves on after each card. With 3, cards 0 to 2 go to
        // the first pile and cards 3 to 5 to the next. The index wraps, so with 7 piles a start at
        // 5 goes on to 6 and then 0.
        if (spread != 0 && (spread == 1 || i % spread == spread - 1))
            a = (a + 1) % groups;
    }
    if (cards->AnimMoveCardsBetweenGroupsEnd(1))
        SetupCardSounds(0);
}

void Anim::SetupMoveNCardsFromDeckToTableau(int n, int first, char spread, float speed)
{
    DealFromDeck(GEN_SET_TABLEAU, n, first, spread, speed);
}

void Anim::SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float speed)
{
    DealFromDeck(GEN_SET_RESERVE, n, first, spread, speed);
}

void Anim::SetupMoveNCardsFromDeckToFan(int n, int first, char next, float speed)
{
    DealFromDeck(GEN_SET_FAN, n, first, next ? 1 : 0, speed);
}

void Anim::SetupMoveNCardsFromDeckToCells(int n, int first, char next, float speed)
{
    DealFromDeck(GEN_SET_CELL, n, first, next ? 1 : 0, speed);
}

// Moves to a foundation from the stock and the playing piles scale the given speed by
// foundationSpeedFactor, so they can be tuned together.
void Anim::SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_DECK, 0, GEN_SET_FOUNDATION, foundation, 0, 1,
                speed * foundationSpeedFactor);
}

void Anim::SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float speed)
{
    CardGroup *from = Pile(GEN_SET_TABLEAU, tableau), *to = Pile(GEN_SET_FOUNDATION, foundation);
    if (!cards || !from || !to || n < 1 || from->num_cards < n)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    if (n == 13)
    {
        // A whole suit leaves from the top down; each card lands on the one before it.
        cards->AnimMoveCardsFromGroupToGroup(13, 1, 1, 1, from, to, from->num_cards - 13, 1,
                                             ANIM_FULL_SUIT_SPEED, nullptr, nullptr, 1);
        SetupCardSounds(0);
        return;
    }
    MoveEnd(n, 1, 0, from, to, 1, speed * foundationSpeedFactor);
}

void Anim::SetupMoveCardFromTableauToCell(int tableau, int cell, float speed)
{
    MoveChecked(ENG_FUNC, 1, GEN_SET_TABLEAU, tableau, GEN_SET_CELL, cell, 0, 1, speed);
}

void Anim::SetupMoveCardFromTableauToWaste(int tableau, float speed)
{
    MoveChecked(ENG_FUNC, 1, GEN_SET_TABLEAU, tableau, GEN_SET_WASTE, 0, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float speed, char block)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_TABLEAU, tableau, GEN_SET_RESERVE, reserve, block, 1, speed);
}

void Anim::SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_TABLEAU, from, GEN_SET_TABLEAU, to, 1, 1, speed);
}

void Anim::SetupMoveNCardsFromFanToFoundation(int n, int fan, int foundation, float speed, char face)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FAN, fan, GEN_SET_FOUNDATION, foundation, 0, static_cast<EngUInt8>(face),
                speed * foundationSpeedFactor);
}

void Anim::SetupMoveACardFromFanToCell(int fan, int cell, float speed)
{
    MoveChecked(ENG_FUNC, 1, GEN_SET_FAN, fan, GEN_SET_CELL, cell, 0, ANIM_KEEP_FACE, speed);
}

void Anim::SetupMoveACardFromFanToWaste(int fan, float speed)
{
    MoveChecked(ENG_FUNC, 1, GEN_SET_FAN, fan, GEN_SET_WASTE, 0, 0, ANIM_KEEP_FACE, speed);
}

void Anim::SetupMoveNCardsFromFanToFan(int n, int from, int to, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FAN, from, GEN_SET_FAN, to, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromCellToFoundation(int n, int cell, int foundation, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_CELL, cell, GEN_SET_FOUNDATION, foundation, 0, ANIM_KEEP_FACE,
                speed * foundationSpeedFactor);
}

void Anim::SetupMoveNCardsFromCellToTableau(int n, int cell, int tableau, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_CELL, cell, GEN_SET_TABLEAU, tableau, 0, ANIM_KEEP_FACE, speed);
}

void Anim::SetupMoveNCardsFromCellToReserve(int n, int cell, int reserve, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_CELL, cell, GEN_SET_RESERVE, reserve, 0, ANIM_KEEP_FACE, speed);
}

// Moves up to n cards, with several ways to choose the next pair of piles. Running out of cards is
// no error: what was planned until then still goes.
void Anim::SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                              char sameIndex, float speed)
{
    _Gen *g = Live();
    // With sameIndex a cell's number is also used as a tableau's number, so the game must have as
    // many of one as of the other.
    if (!cards || !g || n < 1 || !IsValid(GEN_SET_CELL, cell) || !IsValid(GEN_SET_TABLEAU, tableau) ||
        (sameIndex && g->vars.numCells != g->vars.numTableaus))
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    const int numCells = g->vars.numCells, numTableaus = g->vars.numTableaus;
    int cellLeft[GEN_MAX_CELLS], tableauNext[GEN_MAX_TABLEAUS];
    for (int i = 0; i < numCells; i++)
        cellLeft[i] = g->cells[i].num_cards;
    for (int i = 0; i < numTableaus; i++)
        tableauNext[i] = g->tableaus[i].num_cards;
    // The moves are planned first, so the animation is built with exactly the cards that go.
    struct Entry
    {
        int cell, cellIndex, tableau, tableauIndex;
    } entries[GEN_MAX_CARDS];
    int count = 0;
    // With sameIndex the tableau argument has no say in the target, though it still has to be
    // valid.
    int c = cell, t = sameIndex ? cell : tableau;
    for (int i = 0; i < n && count < GEN_MAX_CARDS; i++)
    {
        if (cellLeft[c] <= 0)
            break;
        cellLeft[c]--;
        entries[count++] = {c, cellLeft[c], t, tableauNext[t]++};
        // Looks round the cells for the next one that still has cards, trying the current one
        // last. With 1, 0 and 2 cards and a start at cell 0, three cards come from cells 0, 2 and
        // 2. If all are empty, c stays and the next pass ends the loop. Without nextCell, one cell
        // is emptied until it runs out.
        if (nextCell)
            for (int k = 1; k <= numCells; k++)
                if (cellLeft[(c + k) % numCells] > 0)
                {
                    c = (c + k) % numCells;
                    break;
                }
        if (sameIndex)
            t = c;
        else if (nextTableau)
            t = (t + 1) % numTableaus;
    }
    if (count == 0 || !cards->AnimMoveCardsBetweenGroupsBegin(count, 1, speed, nullptr, nullptr))
        return;
    for (int i = 0; i < count; i++)
        cards->AnimMoveCardsBetweenGroupsAddCard(&g->cells[entries[i].cell], entries[i].cellIndex,
                                                 &g->tableaus[entries[i].tableau], entries[i].tableauIndex, 1,
                                                 1);
    if (cards->AnimMoveCardsBetweenGroupsEnd(1))
        SetupCardSounds(0);
}

void Anim::SetupMoveNCardsFromFoundationToTableau(int n, int foundation, int target, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FOUNDATION, foundation, GEN_SET_TABLEAU, target, 0, ANIM_KEEP_FACE,
                speed);
}

void Anim::SetupMoveNCardsFromFoundationToFan(int n, int foundation, int target, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FOUNDATION, foundation, GEN_SET_FAN, target, 0, ANIM_KEEP_FACE, speed);
}

void Anim::SetupMoveNCardsFromFoundationToReserve(int n, int foundation, int target, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FOUNDATION, foundation, GEN_SET_RESERVE, target, 0, ANIM_KEEP_FACE,
                speed);
}

void Anim::SetupMoveNCardsFromFoundationToFoundation(int n, int foundation, int target, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_FOUNDATION, foundation, GEN_SET_FOUNDATION, target, 0, ANIM_KEEP_FACE,
                speed);
}

void Anim::SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_WASTE, 0, GEN_SET_FOUNDATION, foundation, 0, ANIM_KEEP_FACE,
                speed * foundationSpeedFactor);
}

void Anim::SetupMoveNCardsFromWasteToReserve(int n, int reserve, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_WASTE, 0, GEN_SET_RESERVE, reserve, 0, ANIM_KEEP_FACE, speed);
}

void Anim::SetupMoveNCardsFromWasteToTableau(int n, int tableau, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_WASTE, 0, GEN_SET_TABLEAU, tableau, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromWasteToFan(int n, int fan, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_WASTE, 0, GEN_SET_FAN, fan, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, reserve, GEN_SET_FOUNDATION, foundation, 0, 1,
                speed * foundationSpeedFactor);
}

void Anim::SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float speed, char block)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, reserve, GEN_SET_TABLEAU, tableau, block, ANIM_KEEP_FACE,
                speed);
}

void Anim::SetupMoveNCardsFromReserveToFan(int n, int reserve, int fan, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, reserve, GEN_SET_FAN, fan, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromReserveToCell(int n, int reserve, int cell, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, reserve, GEN_SET_CELL, cell, 0, 1, speed);
}

void Anim::SetupMoveNCardsFromReserveToWaste(int n, int reserve, float speed)
{
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, reserve, GEN_SET_WASTE, 0, 0, 1, speed);
}

// A move onto the same reserve is refused, because a pile that is both source and target would
// read as a turn in place or a reshuffle.
void Anim::SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float speed)
{
    if (from == to)
    {
        DebugError(ENG_FUNC, "Reserves are the same.");
        return;
    }
    MoveChecked(ENG_FUNC, n, GEN_SET_RESERVE, from, GEN_SET_RESERVE, to, 0, 1, speed);
}

// Turns the top card by moving it from the pile to itself with the new face, 0 for down and 1 for
// up.
void Anim::TurnOver(int base, int index, float speed, char faceDown)
{
    CardGroup *pile = Pile(base, index);
    if (!cards || !pile || pile->num_cards < 1)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    cards->AnimMoveTopCardToGroup(pile, pile, static_cast<EngUInt8>(faceDown ? 0 : 1), speed, nullptr,
                                  nullptr, 1);
    SetupCardSounds(0);
}

void Anim::SetupTurnOverCardInTableau(int index, float speed, char faceDown)
{
    TurnOver(GEN_SET_TABLEAU, index, speed, faceDown);
}

void Anim::SetupTurnOverCardInFan(int index, float speed, char faceDown)
{
    TurnOver(GEN_SET_FAN, index, speed, faceDown);
}

void Anim::SetupTurnOverCardInReserve(int index, float speed, char faceDown)
{
    TurnOver(GEN_SET_RESERVE, index, speed, faceDown);
}

void Anim::SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed)
{
    if (!cards)
        return;
    cards->AnimSwapTwoCardsInAGroup(group, a, b, speed, nullptr, nullptr, 1);
    SetupCardSounds(0);
}

// --- Collections onto the stock ---

void Anim::SetupMoveAllCardsFromReserveToDeck(int reserve, float speed)
{
    CardGroup *from = Pile(GEN_SET_RESERVE, reserve);
    _Gen *g = Live();
    if (!cards || !from || !g)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    // An empty reserve is not an error; there is simply no move, and so no landing to wait for.
    if (from->num_cards > 0)
        MoveEnd(from->num_cards, 1, 0, from, &g->deck, StockFirstSlotFace(), speed);
}

void Anim::SetupMoveAllCardsFromWasteToDeck(float speed)
{
    _Gen *g = Live();
    if (!cards || !g)
        return;
    if (g->waste.num_cards > 0)
        MoveEnd(g->waste.num_cards, 1, 0, &g->waste, &g->deck, StockFirstSlotFace(), speed);
}

// Gathers several piles into one movement. The count must not go beyond the piles that IsValid
// accepts, since each one is used as soon as it is looked up.
void Anim::CollectToDeck(int base, int count, float speed)
{
    _Gen *g = Live();
    if (!cards || !g)
        return;
    // The movement has to be opened with its exact number of cards, so they are added up first;
    // with none, nothing is started.
    int total = 0;
    for (int i = 0; i < count; i++)
        total += Pile(base, i)->num_cards;
    if (total < 1)
        return;
    const EngUInt8 face = StockFirstSlotFace();
    if (!cards->AnimMoveCardsBetweenGroupsBegin(total, 1, speed, nullptr, nullptr))
        return;
    int running = 0;
    for (int i = 0; i < count; i++)
    {
        CardGroup *from = Pile(base, i);
        // Each pile is taken from the top down and the stock slots run on from pile to pile. With
        // an empty stock and piles of 3 and 2 cards, the first fills slots 0 to 2 and the second
        // slots 3 and 4.
        for (int k = from->num_cards - 1; k >= 0; k--)
            cards->AnimMoveCardsBetweenGroupsAddCard(from, k, &g->deck, g->deck.num_cards + running++, face,
                                                     1);
    }
    if (cards->AnimMoveCardsBetweenGroupsEnd(1))
        SetupCardSounds(0);
}

void Anim::SetupMoveAllCardsFromFoundationsToDeck(float speed)
{
    _Gen *g = Live();
    if (g)
        CollectToDeck(GEN_SET_FOUNDATION, g->vars.numFoundations, speed);
}

void Anim::SetupMoveAllCardsFromTableausToDeck(float speed)
{
    _Gen *g = Live();
    if (g)
        CollectToDeck(GEN_SET_TABLEAU, g->vars.numTableaus, speed);
}

void Anim::SetupMoveAllCardsFromFansToDeck(float speed)
{
    _Gen *g = Live();
    if (g)
        CollectToDeck(GEN_SET_FAN, g->vars.numFans, speed);
}

// Where the cards lie at the end depends on the game, so the pile to clear is chosen by its name
// code. Games that are not listed are taken to have theirs on the foundations.
void Anim::SetupEndOfGameCollect(int, float speed)
{
    if (!genClass)
        return;
    const int current = genClass->currentGameNum;
    const auto isGame = [&](const char *codes[], int n)
    {
        // The current number is tested first, so that with no game chosen the search matches
        // nothing and the foundations are used.
        for (int i = 0; i < n; i++)
            if (current >= 0 && current == genClass->GamesGetGameNumFromNameCode(codes[i], 0))
                return true;
        return false;
    };
    const char *reserveGames[] = {"BARO", "MEMO", "MEM2", "MOCA"};
    const char *tableauGames[] = {"GAPS", "CUWH", "SIMO", "SIMJ", "SPIR", "ACCO"};
    const char *wasteGames[] = {"TRPE"};
    // Only reserve 0 is collected for these games, with the speed scaled by 4.
    if (isGame(reserveGames, 4))
        SetupMoveAllCardsFromReserveToDeck(0, speed * 4);
    else if (isGame(tableauGames, 6))
        SetupMoveAllCardsFromTableausToDeck(speed * 0.5f);
    else if (isGame(wasteGames, 1))
        SetupMoveAllCardsFromWasteToDeck(speed * 4);
    else
        SetupMoveAllCardsFromFoundationsToDeck(speed);
}

// --- The deal ---

void Anim::SetupFromDeal(char newDeal)
{
    _Gen *g = Live();
    if (!cards || !g || !g->inited)
        return;
    float speed = ANIM_DEAL_SPEED;
    // A factor of 0 means that none was set; multiplying by it would bring the speed to nothing.
    if (g->deal.timeFactor != 0)
        speed *= g->deal.timeFactor;
    int count = g->deal.group.num_cards;
    if (count <= 0 || !g->deal.group.card)
        return;
    // The plan below is a fixed array, so a longer deal is cut to its size.
    if (count > GEN_MAX_CARDS)
        count = GEN_MAX_CARDS;
    // The destination slots are counted here; the live piles stay as they are until the
    // cards land.
    int tableauNext[GEN_MAX_TABLEAUS], fanNext[GEN_MAX_FANS], reserveNext[GEN_MAX_RESERVES],
        cellNext[GEN_MAX_CELLS], foundationNext[GEN_MAX_FOUNDATIONS];
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        tableauNext[i] = g->tableaus[i].num_cards;
    for (int i = 0; i < GEN_MAX_FANS; i++)
        fanNext[i] = g->fans[i].num_cards;
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        reserveNext[i] = g->reserves[i].num_cards;
    for (int i = 0; i < GEN_MAX_CELLS; i++)
        cellNext[i] = g->cells[i].num_cards;
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
        foundationNext[i] = g->foundations[i].num_cards;
    int wasteNext = g->waste.num_cards;

    struct Entry
    {
        CardGroup *to;
        int toIndex;
        int fromIndex;
        int tableau;
        EngUInt8 face;
    } entries[GEN_MAX_CARDS];
    int numEntries = 0, deckLeft = g->deck.num_cards;
    const _GenVars &v = g->vars;
    for (int i = 0; i < count; i++)
    {
        // A place is the base number of a kind of pile plus the pile's index, so the index is
        // found by taking the base away again. Each range ends at the number of piles in use, not
        // at the array's size.
        const int place = g->deal.place[i];
        CardGroup *to = nullptr;
        int *next = nullptr;
        int tableau = -1;
        if (place >= GEN_SET_TABLEAU && place < GEN_SET_TABLEAU + v.numTableaus)
        {
            tableau = place - GEN_SET_TABLEAU;
            to = &g->tableaus[tableau];
            next = &tableauNext[tableau];
        }
        else if (place >= GEN_SET_FAN && place < GEN_SET_FAN + v.numFans)
        {
            to = &g->fans[place - GEN_SET_FAN];
            next = &fanNext[place - GEN_SET_FAN];
        }
        else if (place >= GEN_SET_RESERVE && place < GEN_SET_RESERVE + v.numReserves)
        {
            to = &g->reserves[place - GEN_SET_RESERVE];
            next = &reserveNext[place - GEN_SET_RESERVE];
        }
        else if (place >= GEN_SET_CELL && place < GEN_SET_CELL + v.numCells)
        {
            to = &g->cells[place - GEN_SET_CELL];
            next = &cellNext[place - GEN_SET_CELL];
        }
        else if (place == GEN_SET_WASTE)
        {
            to = &g->waste;
            next = &wasteNext;
        }
        else if (place >= GEN_SET_FOUNDATION && place < GEN_SET_FOUNDATION + v.numFoundations)
        {
            to = &g->foundations[place - GEN_SET_FOUNDATION];
            next = &foundationNext[place - GEN_SET_FOUNDATION];
        }
        // A card without a known pile, or one for which the stock has run out, is left out. It
        // takes neither a stock card nor a destination slot, so the cards after it close up.
        if (!to || deckLeft <= 0)
        {
            DebugError(ENG_FUNC, "Unknown deal place [%d] %d", i, place);
            continue;
        }
        // The next destination slot is taken and then counted on, while the stock is counted down
        // before use. From 52 cards the first dealt card leaves slot 51.
        entries[numEntries++] = {to, (*next)++, --deckLeft, tableau,
                                 static_cast<EngUInt8>(g->deal.group.card[i].face_up)};
    }
    if (numEntries == 0)
        return;
    // With styles 2 and 3 the last card dealt to each tableau arrives face up.
    int lastOfTableau[GEN_MAX_TABLEAUS];
    for (int &e : lastOfTableau)
        e = -1;
    // Later entries overwrite earlier ones, so the last card for each tableau remains. If entries
    // 0 and 7 go to the same tableau, 7 is kept; tableaus that receive nothing stay at -1.
    for (int i = 0; i < numEntries; i++)
        if (entries[i].tableau >= 0)
            lastOfTableau[entries[i].tableau] = i;
    const bool lastUp = g->deal.style == 2 || g->deal.style == 3;
    if (lastUp)
        for (int e : lastOfTableau)
            if (e >= 0)
                entries[e].face = 1;

    if (!cards->AnimMoveCardsBetweenGroupsBegin(numEntries, 1, speed, nullptr, nullptr))
        return;
    // The order of adding matters: the speeds set below find a card in the slot by its number in
    // this plan.
    for (int i = 0; i < numEntries; i++)
        cards->AnimMoveCardsBetweenGroupsAddCard(&g->deck, entries[i].fromIndex, entries[i].to,
                                                 entries[i].toIndex, entries[i].face, 1);
    if (!cards->AnimMoveCardsBetweenGroupsEnd(1))
        return;
    _CardsAnimSlot *slot = cards->GetAnimSlot(cards->GetCurrentAnimSlotNum());
    // Only style 2 gives these last cards their own speed; style 3 shares the turned-up face but
    // keeps the speed of the deal.
    if (slot && g->deal.style == 2)
        for (int e : lastOfTableau)
            if (e >= 0)
                slot->cards[e].speed = ANIM_DEAL_LAST_CARD_SPEED;
    SetupCardSounds(1);
    // Tells a new deal from other animations for IsNewDealAnimOn, and is set only once the
    // movement has really been built.
    if (slot)
        slot->deal_mark = newDeal;
}
