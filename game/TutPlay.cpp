// The tutorial scripts, the move search and its weights, the arrows and the hint cycle.

#include "game/TutPlay.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "rules/GenClass.h"

namespace
{
// Weights are 1 where a part type gives one; every other field is 0.
_TutPlayPartType MakeType(int pick, int suit, int colour, int rank, int wrap, int empty, int emptyRank,
                          int topOnly, int redeal, int special, float base)
{
    // Fields that no argument sets, such as wholePileBonus and uncoverBonus, stay zero here, so
    // their terms in CalcMoveWeight add nothing for the types in kTypes.
    _TutPlayPartType t = {};
    t.pickRule = pick;
    t.suitRule = (EngInt8)suit;
    t.suitWeight = suit ? 1.0f : 0.0f;
    t.colourRule = (EngInt8)colour;
    t.colourWeight = colour ? 1.0f : 0.0f;
    t.rankRule = (EngInt8)rank;
    t.expectsWrap = (EngUInt8)wrap;
    t.rankWeight = rank ? 1.0f : 0.0f;
    t.emptyRule = (EngInt8)empty;
    t.requiredEmptyRank = (EngUInt8)emptyRank;
    t.topOnly = (EngUInt8)topOnly;
    t.redealClick = (EngUInt8)redeal;
    t.specialRule = (EngUInt8)special;
    t.specialWeight = special ? 1.0f : 0.0f;
    t.baseWeight = base;
    return t;
}

// The order is fixed: PartType indexes this table by letter minus 'A'. A positive suit, colour or
// rank rule means same suit, same colour, or target one rank above the card; a negative one means
// the opposite, and rank 3 accepts either direction. An empty rule of 1 wants an empty target, -1
// an occupied one, and -2 also lets the right starting rank onto an empty one. D has a base weight
// of 1 because its script lines can have priority 0, and a total of 0 would drop the arrow.
const _TutPlayPartType kTypes[19] = {
    MakeType(2, 0, 0, 3, 1, -1, 0, 0, 0, 0, 0),  // A
    MakeType(2, 2, 0, 1, 0, -1, 0, 0, 0, 0, 0),  // B
    MakeType(2, 2, 0, -1, 0, -2, 0, 0, 0, 0, 0), // C
    MakeType(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1),   // D
    MakeType(2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),   // E
    MakeType(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),   // F
    MakeType(0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0),   // G
    MakeType(0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0),   // H
    MakeType(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),   // I
    MakeType(0, 0, -2, 1, 0, -1, 0, 0, 0, 0, 0), // J
    MakeType(0, 0, 0, 0, 0, 1, 13, 0, 0, 0, 1),  // K
    MakeType(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),   // L
    MakeType(2, 2, 0, 1, 0, -1, 0, 0, 0, 0, 0),  // M
    MakeType(0, 2, 0, 1, 0, -1, 0, 1, 0, 0, 0),  // N
    MakeType(0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1),   // O
    MakeType(0, 0, -2, 1, 0, -1, 0, 1, 0, 0, 0), // P
    MakeType(2, 2, 0, 1, 0, -2, 0, 0, 0, 0, 0),  // Q
    MakeType(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),   // R
    MakeType(2, 2, 0, 3, 0, -1, 0, 0, 0, 0, 0),  // S
};

// One script line: up to three hint tokens, from, to, priority, type letter.
struct ScriptLine
{
    // Any of these may be null; a null token simply leaves that hint slot empty.
    const char *t1, *t2, *t3;
    // A negative to marks a click with no target pile, which AddClickArrows handles instead of
    // AddMoveArrows.
    int from, to, priority;
    char type;
};

#define DIFF "Tutorials_MoveToDiffColourHigher"
#define KINGS "Tutorials_MoveKingsToSpaces"
#define FOUND "Tutorials_FoundationsUpInSuit"
#define ADV "Tutorials_AdvanceDeck"
#define TURN "Tutorials_TurnOverDeck"
#define ANYG "Rule_SpacesFilledWithAnyCardOrGroup"
#define SAME "Tutorials_MoveToSameSuitUpHigher"
#define DEALT "Tutorials_ClickDealCardsToTableau"
#define FIRST4 "Tutorials_FirstFourFoundationsUpInSuit"
#define LAST4 "Tutorials_LastFourFoundationsDownInSuit"
#define MATCH "Tutorials_MatchCardsOneRankHigherLower"
#define C13 "Tutorials_CombineRanks13"
#define KING1 "Tutorials_ClickToRemoveKing"

// Priority outranks every rule score, because it counts 100 a step while suit, colour and rank add
// at most 20 each. A 'J' move of priority 7 weighs 700 + 20 + 20 = 740 and a 'K' move of priority
// 5 weighs 501, so while the first exists the second gets no arrow.
const ScriptLine kKlon[] = {{DIFF, 0, 0, 200, 200, 7, 'J'}, {DIFF, 0, 0, 500, 200, 6, 'J'},
                            {KINGS, 0, 0, 500, 200, 5, 'K'}, {KINGS, 0, 0, 200, 200, 4, 'K'},
                            {FOUND, 0, 0, 500, 10, 3, 'C'},  {FOUND, 0, 0, 200, 10, 2, 'C'},
                            {ADV, 0, 0, 400, -1, 1, 'I'},    {TURN, 0, 0, 400, -1, 0, 'D'}};
// Differs from kKlon in the two lines for empty spaces: type L takes any rank where type K demands
// rank 13.
const ScriptLine kKlo2[] = {{DIFF, 0, 0, 200, 200, 7, 'J'}, {DIFF, 0, 0, 500, 200, 6, 'J'},
                            {ANYG, 0, 0, 200, 200, 5, 'L'}, {ANYG, 0, 0, 500, 200, 4, 'L'},
                            {FOUND, 0, 0, 500, 10, 3, 'C'}, {FOUND, 0, 0, 200, 10, 2, 'C'},
                            {ADV, 0, 0, 400, -1, 1, 'I'},   {TURN, 0, 0, 400, -1, 0, 'D'}};
const ScriptLine kBlho[] = {{MATCH, 0, 0, 300, 10, 3, 'A'}};
// Building on the piles outranks the foundations here, the reverse of the two-way foundation
// scripts further down.
const ScriptLine kCrul[] = {{"Tutorials_BuildDownSuit", 0, 0, 200, 200, 4, 'B'},
                            {FOUND, 0, 0, 200, 10, 3, 'C'},
                            {"Tutorials_ShuffleAndRedeal", 0, 0, 400, -1, 0, 'D'}};
const ScriptLine kFrto[] = {{"Tutorials_CombineRanks14", 0, 0, 300, 300, 5, 'E'}};
// The three move lines differ by special rule, and a card that fits 'F' also passes 'G'. 'F' has
// to stay ahead of 'G', because AddMoveArrows keeps the first arrow it finds for a given card and
// target, and the 'G' one weighs 101 against 201.
const ScriptLine kGaps[] = {{"Tutorials_GapsCardMoveA", 0, 0, 200, 200, 2, 'F'},
                            {"Tutorials_GapsCardMoveB", "Tutorials_ClickToMoveCard", 0, 200, 200, 1, 'G'},
                            {"Tutorials_GapsCardMoveC", 0, 0, 200, 200, 3, 'H'},
                            {"Tutorials_GapsRedeal", 0, 0, 400, -1, 0, 'D'}};
const ScriptLine kGolf[] = {{MATCH, 0, 0, 200, 10, 3, 'A'}, {ADV, 0, 0, 400, -1, 1, 'I'}};
// Lines with equal priority, such as the two 'F' lines at 3, weigh the same (301), so arrows from
// both sources can be shown together.
const ScriptLine kPyra[] = {{C13, 0, 0, 600, 600, 5, 'F'},  {KING1, 0, 0, 600, -1, 4, 'G'},
                            {C13, 0, 0, 400, 600, 3, 'F'},  {C13, 0, 0, 500, 600, 3, 'F'},
                            {KING1, 0, 0, 400, -1, 2, 'G'}, {KING1, 0, 0, 500, -1, 2, 'G'},
                            {ADV, 0, 0, 400, -1, 1, 'I'},   {TURN, 0, 0, 400, -1, 0, 'D'}};
const ScriptLine kTrpe[] = {{MATCH, 0, 0, 600, 500, 3, 'A'}, {ADV, 0, 0, 400, -1, 1, 'I'}};
// 'C' builds upwards and 'M' downwards; CalcMoveWeight uses the sign of their rank rules to keep
// 'C' to foundations 0 to 3 and 'M' to those from 4 on.
const ScriptLine kTwen[] = {{FIRST4, "Tutorials_SpacesFilledAutoFromStock", 0, 600, 10, 4, 'C'},
                            {LAST4, "Tutorials_SpacesFilledAutoFromStock", 0, 600, 10, 3, 'M'},
                            {"Rule_SpacesFilledWithAnyCard", 0, 0, 600, 600, 2, 'L'},
                            {"Rule_ClickDeal1CardEachTabPile", 0, 0, 400, -1, 1, 'I'}};
const ScriptLine kScor[] = {{SAME, 0, 0, 200, 200, 5, 'N'}, {KINGS, 0, 0, 200, 200, 4, 'K'},
                            {DEALT, 0, 0, 400, -1, 3, 'I'}};
const ScriptLine kScr2[] = {{SAME, 0, 0, 200, 200, 5, 'N'}, {ANYG, 0, 0, 200, 200, 4, 'O'},
                            {DEALT, 0, 0, 400, -1, 3, 'I'}};
// The last two lines both come to 201, so a King move from the second source and the redeal click
// can be suggested side by side.
const ScriptLine kChso[] = {{DIFF, 0, 0, 200, 200, 5, 'P'}, {KINGS, 0, 0, 200, 200, 4, 'K'},
                            {DIFF, 0, 0, 500, 200, 3, 'J'}, {KINGS, 0, 0, 500, 200, 2, 'K'},
                            {TURN, 0, 0, 400, -1, 2, 'D'}};
const ScriptLine kChs2[] = {{DIFF, 0, 0, 200, 200, 5, 'P'}, {ANYG, 0, 0, 200, 200, 4, 'O'},
                            {DIFF, 0, 0, 500, 200, 3, 'J'}, {ANYG, 0, 0, 500, 200, 2, 'L'},
                            {TURN, 0, 0, 400, -1, 2, 'D'}};
// 'Q' is used for the descending foundations rather than 'M' because its empty rule of -2 also
// lets the starting rank open an empty pile.
const ScriptLine kTour[] = {{FIRST4, 0, 0, 600, 10, 20, 'C'}, {LAST4, 0, 0, 600, 10, 19, 'Q'},
                            {FIRST4, 0, 0, 200, 10, 15, 'C'}, {LAST4, 0, 0, 200, 10, 14, 'Q'},
                            {DEALT, 0, 0, 400, -1, 1, 'I'},
                            {"Tutorials_MoveACardToASpace", 0, 0, 200, 600, 2, 'R'}};
const ScriptLine kCicy[] = {{FIRST4, 0, 0, 600, 10, 20, 'C'},
                            {LAST4, 0, 0, 600, 10, 19, 'Q'},
                            {FIRST4, 0, 0, 200, 10, 15, 'C'},
                            {LAST4, 0, 0, 200, 10, 14, 'Q'},
                            {"Tutorials_MoveToSameSuitUpHigherOrLower", 0, 0, 600, 200, 10, 'S'},
                            {"Tutorials_MoveToSameSuitUpHigherOrLower", 0, 0, 200, 200, 6, 'S'},
                            {DEALT, 0, 0, 400, -1, 3, 'I'},
                            {"Tutorials_MoveACardToASpace", 0, 0, 200, 600, 2, 'R'}};

struct Script
{
    // Four-character codes parted by exactly one space; FindScript steps through them by fixed
    // width, so a longer code or a double space would put it out of step.
    const char *codes;
    const ScriptLine *lines;
    int count;
};
#define SCRIPT(codes, lines) {codes, lines, (int)(sizeof(lines) / sizeof(lines[0]))}
// LAVE takes just the first 7 of the 8 lines in kKlon, which leaves out the closing 'D' line. That
// line has to stay last in kKlon, and a line added there needs this count looked at again.
const Script kScripts[] = {
    SCRIPT("KLON LAV2", kKlon),
    {"LAVE", kKlon, 7},
    SCRIPT("KLO2", kKlo2),
    SCRIPT("BLHO", kBlho),
    SCRIPT("CRUL", kCrul),
    SCRIPT("FRTO", kFrto),
    SCRIPT("GAPS", kGaps),
    SCRIPT("GOLF", kGolf),
    SCRIPT("PYRA", kPyra),
    SCRIPT("TRPE", kTrpe),
    SCRIPT("TWEN", kTwen),
    SCRIPT("DSCR SCOR SCII TBMI", kScor),
    SCRIPT("DSC2 SCR2 SCI2 WASP", kScr2),
    SCRIPT("CHSO", kChso),
    SCRIPT("CHS2", kChs2),
    SCRIPT("TOUR LNIV", kTour),
    SCRIPT("CICY", kCicy),
};

const Script *FindScript(const char *code)
{
    // The fixed-width comparison below relies on a code of exactly four characters; a null code,
    // as CurrentCode gives when no game is set up, finds no script.
    if (!code || strlen(code) != 4)
        return nullptr;
    // The step is 5 while a space follows the code and 4 at the last code, so that p lands on the
    // terminator. In "KLON LAV2" p visits offsets 0 and 5 and then stops at 9.
    for (const Script &s : kScripts)
        for (const char *p = s.codes; *p; p += (p[4] ? 5 : 4))
            if (!strncmp(p, code, 4))
                return &s;
    return nullptr;
}

bool IsRed(int suit)
{
    return suit == CARDS_SUIT_HEARTS || suit == CARDS_SUIT_DIAMONDS;
}

// The copy of a token's text with "click " made "tap " where the language has both words.
char *CopyHint(const char *token)
{
    if (!token || !token[0])
        return nullptr;
    const char *text = EngLanguagesGetString(token, 0);
    // A lookup that gives the token back is treated as a missing text, so that a raw token name
    // isn't shown to the player.
    if (!text || !text[0] || !strcmp(text, token))
        return nullptr;
    // The copy belongs to the caller and comes from the C heap, so it has to be released with
    // free, as FreeParts does.
    return strdup(text);
}
} // namespace

const _TutPlayPartType *TutPlay::PartType(char letter)
{
    // The range matches the 19 entries of kTypes; a new letter needs both the table and this limit
    // extended.
    if (letter < 'A' || letter > 'S')
        return nullptr;
    return &kTypes[letter - 'A'];
}

// The GenClass pointer is borrowed: it isn't deleted here, and the other methods use it without a
// null check, so it has to outlive this object. An empty modeOn is allowed and counts as the mode
// being off.
TutPlay::TutPlay(GenClass *gen, std::function<bool()> modeOn) : m_gen(gen), m_mode_on(std::move(modeOn))
{
    DebugExitIfFalse(gen != nullptr, ENG_FUNC, "No gen_p.");
}

TutPlay::~TutPlay()
{
    FreeParts();
}

void TutPlay::FreeParts()
{
    for (_TutPlayPart &p : m_parts)
        for (char *&h : p.hints)
        {
            free(h);
            // Cleared because SetPlayPart frees a slot before filling it and the destructor frees
            // again; a stale pointer would be freed twice.
            h = nullptr;
        }
}

void TutPlay::ClearScripts()
{
    // Must come before the memset, which would wipe the hint pointers and leak their texts.
    FreeParts();
    memset(m_parts, 0, sizeof(m_parts));
    m_num_parts = 0;
    // Arrows point into m_parts, so they have to go when the parts do.
    m_num_arrows = 0;
}

const char *TutPlay::CurrentCode()
{
    const int n = m_gen->currentGameNum;
    // Null stands for "no current game"; IsCode then answers false for any code and
    // HasScriptForCurrentGame reports no script.
    if (!m_gen->gamesListSetup || n < 0 || n >= m_gen->numCurrentGames)
        return nullptr;
    return m_gen->GamesGetGameNameCode(n);
}

bool TutPlay::IsCode(const char *code)
{
    const char *c = CurrentCode();
    return c && !strcmp(c, code);
}

bool TutPlay::HasScriptForCurrentGame()
{
    return FindScript(CurrentCode()) != nullptr;
}

void TutPlay::Setup()
{
    // Clearing comes first so that a game without a script ends with no parts, which makes IsOn
    // false, instead of keeping the previous game's script.
    ClearScripts();
    m_hold = false;
    const char *code = CurrentCode();
    if (!code)
    {
        DebugNote("Game not setup");
        return;
    }
    const Script *s = FindScript(code);
    if (!s)
        return;
    for (int i = 0; i < s->count; i++)
    {
        const ScriptLine &l = s->lines[i];
        SetPlayPart(l.t1, l.t2, l.t3, l.from, l.to, l.priority, l.type);
    }
    // With hold on, CheckPlayOver doesn't cycle through the arrows, GetCurrentHint reads arrow 0
    // and GetArrowColour tints by index. Of the scripted games just FRTO goes without it and steps
    // from arrow to arrow.
    m_hold = strcmp(code, "FRTO") != 0;
}

void TutPlay::SetPlayPart(const char *t1, const char *t2, const char *t3, int from, int to, int priority, char type)
{
    if (m_num_parts >= TUT_PLAY_MAX_PARTS)
    {
        DebugError(ENG_FUNC, "Too many parts");
        return;
    }
    // An unknown letter returns before m_num_parts changes, so no half-filled part is left behind.
    const _TutPlayPartType *t = PartType(type);
    if (!t)
        return;
    _TutPlayPart &p = m_parts[m_num_parts];
    const char *tokens[3] = {t1, t2, t3};
    // Only a language with both words has a tap form (the desktop's have none).
    const bool words = EngLanguagesDoesTokenExist("Misc_ClickAction") && EngLanguagesDoesTokenExist("Misc_TapAction");
    const char *click = words ? EngLanguagesGetString("Misc_ClickAction", 0) : nullptr;
    const char *tap = words ? EngLanguagesGetString("Misc_TapAction", 0) : nullptr;
    for (int i = 0; i < 3; i++)
    {
        free(p.hints[i]);
        p.hints[i] = CopyHint(tokens[i]);
        // The hint stays as translated when either word is missing or empty, or when the lookup
        // merely returned the token name.
        if (!p.hints[i] || !click || !click[0] || !tap || !tap[0] || !strcmp(click, "Misc_ClickAction"))
            continue;
        const size_t cl = strlen(click);
        // The search ignores case and replaces the first match only. Reading q[cl] stays inside
        // the string: cl characters have already matched, so it is at worst the terminator.
        for (char *q = p.hints[i]; *q; q++)
            if (!strncasecmp(q, click, cl) && q[cl] == ' ')
            {
                const size_t before = (size_t)(q - p.hints[i]);
                // With "Please click here", "click" and "tap" this is 7 + 3 + 5 + 1 = 16: the text
                // before, the new word, the rest from the space on, and the terminator.
                const size_t size = before + strlen(tap) + strlen(q + cl) + 1;
                char *out = (char *)malloc(size);
                // If memory runs out the hint keeps its original wording.
                if (!out)
                    break;
                snprintf(out, size, "%.*s%s%s", (int)before, p.hints[i], tap, q + cl);
                free(p.hints[i]);
                p.hints[i] = out;
                break;
            }
    }
    p.from = from;
    p.to = to;
    p.priority = (EngInt8)priority;
    // The rules are copied by value, so a part doesn't depend on the shared table entry
    // afterwards.
    p.rules = *t;
    m_num_parts++;
}

bool TutPlay::IsOn()
{
    const int n = m_gen->currentGameNum;
    if (n < 0 || n >= m_gen->numCurrentGames)
    {
        DebugNote("Invalid game num %d", n);
        return false;
    }
    // The callback is tested before it is called, since calling an empty std::function throws.
    return m_mode_on && m_mode_on() && m_num_parts > 0;
}

void TutPlay::Start()
{
    // Setup has to run before IsOn, which also requires that at least one part was loaded.
    Setup();
    if (IsOn())
        UpdateArrows();
}

void TutPlay::UpdateArrows()
{
    if (!IsOn())
        return;
    m_updates++;
    // The list is rebuilt from nothing on each call. While cards are held or nothing can be picked
    // up it stays empty, and that is why CheckPlayOver tests the selection as well before it
    // reports the end.
    m_num_arrows = 0;
    m_text_index = 0;
    const double now = eng_main_current_time;
    m_text_switch_time = now + 3.0;
    if (m_gen->pickableCount <= 0 || m_gen->gen.selection.group.num_cards > 0)
        return;
    AddArrows();
    m_fade_state = 1;
    m_opacity = 0;
    // This is when the first arrow may start to give way to the next. More arrows mean a shorter
    // stay: one arrow gives 2 * 52 / 53, about 1.96 seconds, and 20 arrows give about 1.25.
    m_fade_time = now + 2.0 * (53 - m_num_arrows) / 53.0;
    // The index survives an update if it still fits. With no arrows this sets it to -1, which the
    // next test turns into 0, so the two tests must stay in this order.
    if (m_current_arrow >= m_num_arrows)
        m_current_arrow = m_num_arrows - 1;
    if (m_current_arrow < 0)
        m_current_arrow = 0;
}

void TutPlay::UpdatePointersOnGenCurrentChange()
{
    // Kinds and indices are the lasting part of an arrow; the pile and card pointers are looked up
    // afresh from them. Weight and geometry are left as they were.
    for (int i = 0; i < m_num_arrows; i++)
    {
        _TutPlayArrow &a = m_arrows[i];
        CardGroup *source = m_gen->GetCardGroupFromSetAndNum(a.fromKind, a.sourceIndex);
        a.sourcePile = source;
        // Stays null if the stored index no longer fits the pile, so that no old card pointer is
        // left in use.
        a.card = nullptr;
        if (source && a.cardIndex >= 0)
        {
            if (a.cardIndex < source->GetNumCards())
                a.card = source->GetCard((short)a.cardIndex);
            else
                DebugNote("From card error [%d]", a.cardIndex);
        }
        // Click arrows have no target, and their target pointers are already null from when the
        // arrow was created.
        if (a.toKind < 0)
            continue;
        CardGroup *target = m_gen->GetCardGroupFromSetAndNum(a.toKind, a.targetIndex);
        a.targetPile = target;
        a.targetTop = nullptr;
        if (target && a.targetTopIndex >= 0)
        {
            if (a.targetTopIndex < target->GetNumCards())
                a.targetTop = target->GetCard((short)a.targetTopIndex);
            else
                DebugNote("From card error [%d]", a.targetTopIndex);
        }
    }
}

int TutPlay::GetPiles(int kind, CardGroup **piles, int max, bool target)
{
    _Gen &g = m_gen->gen;
    const _GenVars &v = g.vars;
    int n = 0;
    // Stops at max, so the caller's array can't overflow; piles beyond that are left out.
    auto add = [&](CardGroup *groups, int count) {
        for (int i = 0; i < count && n < max; i++)
            piles[n++] = &groups[i];
    };
    switch (kind)
    {
        case TUT_KIND_FOUNDATION:
            // Foundations serve only as targets, so no script line can suggest taking a card back
            // off one. Cells and the stock are the other way round, sources only. An unsupported
            // pairing yields 0, which AddMoveArrows reports and skips.
            if (target)
                add(g.foundations, v.numFoundations);
            break;
        case TUT_KIND_CELL:
            if (!target)
                add(g.cells, v.numCells);
            break;
        case TUT_KIND_TABLEAU:
            add(g.tableaus, v.numTableaus);
            break;
        case TUT_KIND_FAN:
            add(g.fans, v.numFans);
            break;
        case TUT_KIND_RESERVE:
            add(g.reserves, v.numReserves);
            break;
        case TUT_KIND_STOCK:
            if (!target)
                add(&g.deck, 1);
            break;
        case TUT_KIND_WASTE:
            add(&g.waste, 1);
            break;
        default:
            break;
    }
    return n;
}

bool TutPlay::CanPickUp(CardGroup *pile, int cardIndex)
{
    const int place = pile->place_id;
    const int savedPlace = m_gen->currentPlace, savedIndex = m_gen->currentCardIndex;
    // The pickup test is run for the place and card that are current, so both are set for the
    // call. They and the selection block are put back afterwards, because this is called for many
    // cards while arrows are searched and must not disturb the player's own selection.
    _GenSelectionBlock savedBlock = m_gen->gen.selection.block;
    m_gen->currentPlace = place;
    m_gen->currentCardIndex = cardIndex;
    const int kind = m_gen->GetGroupSetFromPlace(place);
    const char ok = m_gen->StdSelectionPickup(0, 1, 1, kind);
    m_gen->currentPlace = savedPlace;
    m_gen->currentCardIndex = savedIndex;
    m_gen->gen.selection.block = savedBlock;
    return ok != 0;
}

bool TutPlay::SpecialHolds(_TutPlayPart *part, CardGroup *source, int sourceIndex, Card *card, CardGroup *target,
                           int targetIndex, Card *targetTop)
{
    const int rule = part->rules.specialRule;
    // An Ace counts as 1 in the sums below even when it is stored as the high Ace.
    auto value = [](const Card *c) { return c->rank == CARDS_RANK_ACE_HIGH ? 1 : (int)c->rank; };
    if (IsCode("PYRA"))
    {
        // A Queen and an Ace make 12 + 1 = 13. A King can't pair, as 13 plus anything is too much,
        // which is why rule 2 removes it alone.
        if (rule == 1)
            return card && targetTop && value(card) + value(targetTop) == 13;
        if (rule == 2)
        {
            // Two ways in: with a card, it must be a King and have no target; without one, as when
            // KeepBest weighs a click arrow, the top card of the source is judged instead.
            if (card)
                return value(card) == 13 && !target;
            return source && source->GetNumCards() > 0 && value(source->GetTopCard()) == 13;
        }
        return false;
    }
    if (IsCode("FRTO"))
        return rule == 1 && card && targetTop && value(card) + value(targetTop) == 14;
    if (IsCode("GAPS"))
    {
        // Moves go only into an empty gap the Gaps rules allow.
        if (!card || !target || target->GetNumCards() > 0)
            return false;
        // Tableaus are numbered along rows of 13, so gap % 13 is the column.
        const int gap = targetIndex;
        if (!m_gen->GapsCanMoveTo(sourceIndex, card, gap, 0))
            return false;
        if (rule == 2)
            return value(card) != 2;
        if (rule == 3)
            return value(card) == 2;
        // The first column is left to rule 3, which deals with the twos that open a row.
        if (rule != 1 || gap % 13 == 0)
            return false;
        // Column c wants rank c + 2. Gap 16 is column 3 of the row that starts at 13, so the card
        // must be a 5, and the loop below then requires cells 13, 14 and 15 to hold the 2, 3 and 4
        // of its suit.
        if ((int)card->rank != gap % 13 + 2)
            return false;
        const int rowStart = gap - gap % 13;
        for (int i = rowStart; i < gap; i++)
        {
            CardGroup &cell = m_gen->gen.tableaus[i];
            if (cell.GetNumCards() != 1)
                return false;
            const Card *c = cell.GetCard(0);
            if (c->suit != card->suit || (int)c->rank != i - rowStart + 2)
                return false;
        }
        // Taking this card away opens a gap right behind its left neighbour. No card follows a
        // King in Gaps, so behind a King that gap would be dead and the move isn't offered. A card
        // in the first column has no left neighbour to check.
        if (sourceIndex % 13 != 0 && sourceIndex > 0)
        {
            CardGroup &left = m_gen->gen.tableaus[sourceIndex - 1];
            if (left.GetNumCards() > 0 && left.GetTopCard()->rank == CARDS_RANK_KING)
                return false;
        }
        return true;
    }
    return false;
}

float TutPlay::CalcMoveWeight(char strict, _TutPlayPart *part, CardGroup *source, int sourceIndex, int cardIndex,
                              Card *card, CardGroup *target, int targetIndex, int targetTopIndex, Card *targetTop)
{
    // A card pointer means nothing for an empty pile, so it is dropped before the checks below.
    // Throughout the method 0 means "not allowed", and a higher result means a better move.
    if (source && source->GetNumCards() <= 0)
        card = nullptr;
    if (target && target->GetNumCards() <= 0)
        targetTop = nullptr;
    // A missing target is accepted only for click parts, which have a negative to.
    if (!part || (!target && part->to >= 0))
        return 0;
    const _TutPlayPartType &r = part->rules;
    const _GenVars &v = m_gen->gen.vars;
    // Index and pointer must name the same card; a mismatch means the caller holds outdated data,
    // and reading on could go past the end of the pile.
    if (card && (!source || cardIndex < 0 || cardIndex >= source->GetNumCards() || source->GetCard((short)cardIndex) != card))
    {
        DebugError(ENG_FUNC, "Invalid from card");
        return 0;
    }
    if (targetTop && (targetTopIndex < 0 || targetTopIndex >= target->GetNumCards() ||
                      target->GetCard((short)targetTopIndex) != targetTop))
    {
        DebugError(ENG_FUNC, "Invalid to card");
        return 0;
    }
    if (card && card == targetTop)
    {
        if (strict)
            DebugErrorCode(ENG_FUNC, 'IERR');
        return 0;
    }
    float w = 0;
    // The rank that an empty target demands, with 0 for any rank. It is kept outside the block
    // because the empty-target rule further down reads it too.
    int l = 0;
    if (target && card)
    {
        // The move must fit.
        if (target->GetNumCards() >= target->GetMaxCards())
            return 0;
        if (!targetTop && r.requiredEmptyRank > 0 && (int)card->rank != r.requiredEmptyRank)
            return 0;
        // Card index 0 means the entire source pile would move into an empty one, which gains
        // nothing. Bringing cards to a foundation is exempt, and so are special rules: in Gaps
        // each move fills an empty place.
        if (strict && cardIndex == 0 && !targetTop && !r.specialRule &&
            !(part->to == TUT_KIND_FOUNDATION && part->from != TUT_KIND_FOUNDATION))
            return 0;
        // A stacked target takes single cards, so a card with others on top of it is refused.
        if (cardIndex != source->GetNumCards() - 1 && target->alignment == CARDS_ALIGN_STACK)
            return 0;
        if (!targetTop)
        {
            if ((part->to == TUT_KIND_TABLEAU && v.dropEmptyTableau == GEN_RULE_NOTHING_ON_EMPTY) ||
                (part->to == TUT_KIND_FAN && v.dropEmptyFan == GEN_RULE_NOTHING_ON_EMPTY))
                return 0;
            if (part->to == TUT_KIND_TABLEAU)
                l = v.tableauSpaceRank;
            else if (part->to == TUT_KIND_FAN)
                l = v.fanSpaceRank;
            else if (part->to == TUT_KIND_FOUNDATION)
            {
                l = v.baseRank;
                if (v.dropFoundation == GEN_RULE_TWO_WAY_FOUNDATIONS)
                {
                    // The first four piles start with an Ace and build up, the rest start with a
                    // King and build down, so a rank rule of the opposite sign is turned away.
                    if (targetIndex < 4)
                    {
                        l = CARDS_RANK_ACE;
                        if (r.rankRule > 0)
                            return 0;
                    }
                    else
                    {
                        l = CARDS_RANK_KING;
                        if (r.rankRule < 0)
                            return 0;
                    }
                    // With eight foundations each suit gets one pile in each group of four. A card
                    // can't open a second pile if another one in the same group already begins
                    // with its suit.
                    if (v.numFoundations == 8)
                    {
                        const int first = targetIndex < 4 ? 0 : 4;
                        for (int i = first; i < first + 4; i++)
                        {
                            CardGroup &f = m_gen->gen.foundations[i];
                            if (i != targetIndex && f.GetNumCards() > 0 && f.GetCard(0)->suit == card->suit)
                                return 0;
                        }
                    }
                }
            }
            // A setting of -1 means one rank below the base rank: base 5 gives 4, and base 1 wraps
            // round to 13.
            if (l == -1)
                l = v.baseRank > 1 ? v.baseRank - 1 : 13;
            if (l != 0 && (int)card->rank != l && !(l == 1 && card->rank == CARDS_RANK_ACE_HIGH))
                return 0;
        }
        else
        {
            if (r.suitRule)
            {
                // The sign of the rule is compared with the fact: a positive rule fails on
                // differing suits, a negative one on equal suits. The colour rule works the same
                // way.
                const bool same = card->suit == targetTop->suit;
                if ((r.suitRule > 0) != same)
                    return 0;
                w += r.suitWeight * 20;
            }
            if (r.colourRule)
            {
                const bool same = IsRed(card->suit) == IsRed(targetTop->suit);
                if ((r.colourRule > 0) != same)
                    return 0;
                w += r.colourWeight * 20;
            }
            if (r.rankRule)
            {
                const int cr = m_gen->GetCardRank(card, v.acesHigh), tr = m_gen->GetCardRank(targetTop, v.acesHigh);
                // k is 1 when the target is one rank above the card, -1 when it is one below, and
                // 0 when the two aren't neighbours.
                int k = 0;
                if (m_gen->IsRankOneLower(tr, cr))
                    k = 1;
                else if (m_gen->IsRankOneHigher(tr, cr))
                    k = -1;
                // Makes King and Ace neighbours in both directions for types that expect it,
                // whatever the rank helpers answered. If the game's own rules don't wrap, that is
                // just noted and the match still counts.
                if (r.expectsWrap)
                {
                    if (!v.ranksWrap)
                        DebugNote("(Ranks wrapped problem)  ");
                    const int cv = card->rank == CARDS_RANK_ACE_HIGH ? 1 : (int)card->rank;
                    const int tv = targetTop->rank == CARDS_RANK_ACE_HIGH ? 1 : (int)targetTop->rank;
                    if (cv == 13 && tv == 1)
                        k = 1;
                    else if (cv == 1 && tv == 13)
                        k = -1;
                }
                // For type 'J', a red 6 on a black 7 gives k = 1 and passes, while a red 8 on it
                // gives -1 and is refused. Rule 3 refuses only k = 0.
                if (r.rankRule == 3 ? k == 0 : (r.rankRule > 0 ? k != 1 : k != -1))
                    return 0;
                // On occupied foundations the rank alone can't tell an ascending pile from a
                // descending one, so the index decides: below 4 builds up, from 4 on builds down.
                const bool twoWay = IsCode("TWEN") ||
                                    (part->to == TUT_KIND_FOUNDATION && m_gen->IsGameATournamentTypeGame());
                if (twoWay && part->to == TUT_KIND_FOUNDATION && r.rankRule != 3 &&
                    ((r.rankRule > 0 && targetIndex < 4) || (r.rankRule < 0 && targetIndex >= 4)))
                    return 0;
                w += r.rankWeight * 20;
                if (r.rankRule == 2)
                    w += (float)targetTop->rank;
                else if (r.rankRule == -2)
                    w += 14.0f - (float)targetTop->rank;
            }
        }
    }
    // The empty-target rule.
    if (target)
    {
        // With an empty rule of -2 an empty target passes only if it demands a definite rank and
        // the card has it; where any rank would do (l is 0) it is still refused.
        if (r.emptyRule == 1 && targetTop)
            return 0;
        if (r.emptyRule < 0 && !targetTop && !(r.emptyRule == -2 && card && l != 0 && (int)card->rank == l))
            return 0;
    }
    if (r.specialRule)
    {
        if (!SpecialHolds(part, source, sourceIndex, card, target, targetIndex, targetTop))
            return 0;
        w += r.specialWeight;
    }
    // The factor of 100 keeps the rule scores above from lifting a move past one of higher
    // priority.
    w += part->priority * 100.0f;
    w += r.baseWeight;
    if (card && target && !targetTop && cardIndex == 0)
        w += r.wholePileBonus * 20.0f;
    if (card && cardIndex > 0 && !source->GetCard((short)(cardIndex - 1))->face_up)
        w += r.uncoverBonus * 20.0f;
    return w > 0 ? w : 0;
}

void TutPlay::AddArrows()
{
    if (m_num_parts < 0 || m_num_parts > TUT_PLAY_MAX_PARTS)
    {
        DebugError(ENG_FUNC, "TP not ok.");
        return;
    }
    const int first = m_num_arrows;
    // Moves are collected before clicks, so if the arrow table fills up it is the clicks that are
    // lost.
    for (int i = 0; i < m_num_parts; i++)
        if (!m_parts[i].rules.redealClick && m_parts[i].to >= 0)
            AddMoveArrows(&m_parts[i]);
    for (int i = 0; i < m_num_parts; i++)
        if (m_parts[i].to < 0)
            AddClickArrows(&m_parts[i]);
    // Runs after both passes so that moves and clicks compete with each other; a redeal click
    // survives only when no better suggestion exists.
    KeepBest(first);
}

void TutPlay::AddMoveArrows(_TutPlayPart *part)
{
    CardGroup *sources[GEN_MAX_FANS], *targets[GEN_MAX_FANS];
    const int ns = GetPiles(part->from, sources, GEN_MAX_FANS, false);
    const int nt = GetPiles(part->to, targets, GEN_MAX_FANS, true);
    if (!ns || !nt)
    {
        DebugNote("Not supported for %d (%d) to %d (%d)", part->from, ns, part->to, nt);
        return;
    }
    const bool scorpion = m_gen->IsCurrentGameAScorpionTypeGame(1);
    const bool tournament = m_gen->IsGameATournamentTypeGame();
    for (int s = 0; s < ns; s++)
    {
        CardGroup *src = sources[s];
        const int count = src->GetNumCards();
        if (count <= 0)
            continue;
        // The plain case offers just the top card.
        int firstIndex = count - 1, lastIndex = count - 1;
        if (!(src->alignment == CARDS_ALIGN_STACK || part->rules.pickRule == 2 || part->rules.topOnly))
        {
            // Otherwise the face-up run is offered as a whole, by its lowest card. In a pile of
            // seven with cards 4 to 6 face up, only index 4 is tried.
            if (src->GetCard((short)(count - 1))->face_up)
                while (firstIndex > 0 && src->GetCard((short)(firstIndex - 1))->face_up)
                    firstIndex--;
            lastIndex = firstIndex;
        }
        if (scorpion)
        {
            // In these games a face-up card can be taken with whatever lies on it, so the range
            // reaches down to just above the nearest face-down card. With cards 0 to 2 face down
            // and lastIndex 6, indices 3 to 6 are tried.
            firstIndex = 0;
            for (int i = lastIndex; i >= 0; i--)
                if (!src->GetCard((short)i)->face_up)
                {
                    firstIndex = i + 1;
                    break;
                }
            if (firstIndex > lastIndex)
                continue;
        }
        // A place id is its set's base plus the pile's number, so this yields the number that
        // UpdatePointersOnGenCurrentChange later uses to find the pile again.
        const int sourceIndex = src->place_id - m_gen->GetGroupSetFromPlace(src->place_id);
        for (int ci = firstIndex; ci <= lastIndex; ci++)
        {
            Card *card = src->GetCard((short)ci);
            // Only a card the player can see is suggested (a face-down stock card is not).
            if (!card->face_up || !CanPickUp(src, ci))
                continue;
            // A card that already lies properly on the one beneath is passed over; moving it to an
            // equal spot gains nothing and could send the player back and forth. For CICY this
            // holds just between piles of the same kind, so its foundation moves stay available.
            if (ci > 0)
            {
                const Card *below = src->GetCard((short)(ci - 1));
                const bool oneHigher = below->face_up && m_gen->IsRankOneLower(below->rank, card->rank);
                const bool oneLower = below->face_up && m_gen->IsRankOneHigher(below->rank, card->rank);
                if ((IsCode("DSCR") || IsCode("DSC2")) && oneHigher && below->suit == card->suit)
                    continue;
                if ((IsCode("CHSO") || IsCode("CHS2")) && oneHigher && IsRed(below->suit) != IsRed(card->suit))
                    continue;
                if (IsCode("CICY") && part->from == part->to && (oneHigher || oneLower) && below->suit == card->suit)
                    continue;
            }
            for (int t = 0; t < nt; t++)
            {
                CardGroup *dst = targets[t];
                // Any face-up card of the pile can be a source here, so without this test one
                // could be matched with the top card of its own pile.
                if (scorpion && dst == src)
                    continue;
                const int targetIndex = dst->place_id - m_gen->GetGroupSetFromPlace(dst->place_id);
                const int tc = dst->GetNumCards();
                if (tournament && tc == 0)
                {
                    // Empty places of one kind are interchangeable, so only the lowest-numbered
                    // one gets an arrow. Foundations are compared within their own group of four:
                    // an empty pile 6 is skipped while 4 or 5 is empty too.
                    bool lowerEmpty = false;
                    if (part->to == TUT_KIND_RESERVE)
                        for (int j = 0; j < targetIndex; j++)
                            lowerEmpty |= m_gen->gen.reserves[j].GetNumCards() == 0;
                    if (part->to == TUT_KIND_FOUNDATION)
                        for (int j = targetIndex < 4 ? 0 : 4; j < targetIndex; j++)
                            lowerEmpty |= m_gen->gen.foundations[j].GetNumCards() == 0;
                    if (lowerEmpty)
                        continue;
                }
                Card *top = tc > 0 ? dst->GetCard((short)(tc - 1)) : nullptr;
                if (top == card || (top && !top->face_up))
                    continue;
                const float w = CalcMoveWeight(1, part, src, sourceIndex, ci, card, dst, targetIndex, tc - 1, top);
                if (w <= 0 || m_num_arrows >= TUT_PLAY_MAX_ARROWS)
                    continue;
                // Two script lines can match the same move. The first one found stays, even if a
                // later line has a higher priority, so overlapping lines must be written best
                // first.
                bool twice = false;
                for (int a = 0; a < m_num_arrows; a++)
                    twice |= m_arrows[a].targetPile == dst && m_arrows[a].targetTop == top &&
                             m_arrows[a].sourcePile == src && m_arrows[a].card == card;
                if (twice)
                    continue;
                _TutPlayArrow &a = m_arrows[m_num_arrows++];
                memset(&a, 0, sizeof(a));
                a.sourcePile = src;
                a.card = card;
                a.fromKind = part->from;
                a.sourceIndex = sourceIndex;
                a.cardIndex = ci;
                a.targetPile = dst;
                a.targetTop = top;
                a.toKind = part->to;
                a.targetIndex = targetIndex;
                a.targetTopIndex = tc - 1;
                a.weight = w;
                // Tells SetupArrow whether the card lies uncovered at the top of its pile.
                a.topCard = ci == count - 1;
                a.part = part;
                _Vector3d start = *card->GetAbsolutePosition();
                // An empty target has no card to aim at, so the arrow ends at the pile's own
                // position.
                _Vector3d end = top ? *top->GetAbsolutePosition() : dst->position;
                SetupArrow(&a, start, end);
            }
        }
    }
}

void TutPlay::AddClickArrows(_TutPlayPart *part)
{
    CardGroup *pile = nullptr;
    _Gen &g = m_gen->gen;
    // Special click parts exist for removing a King by itself. Among the reserves the search stops
    // at the first pile with a King on top, so one such part gives at most one arrow.
    if (part->rules.specialRule)
    {
        if (!IsCode("PYRA"))
            return;
        if (part->from == TUT_KIND_STOCK)
            pile = &g.deck;
        else if (part->from == TUT_KIND_WASTE)
            pile = &g.waste;
        else if (part->from == TUT_KIND_RESERVE)
            for (int i = 0; i < g.vars.numReserves && !pile; i++)
                if (g.reserves[i].GetNumCards() > 0 && g.reserves[i].GetTopCard()->rank == CARDS_RANK_KING)
                    pile = &g.reserves[i];
        if (!pile || pile->GetNumCards() <= 0 || pile->GetTopCard()->rank != CARDS_RANK_KING)
            return;
    }
    else
    {
        if (part->from != TUT_KIND_STOCK)
        {
            DebugNote("Unexpected from where [%d]", part->from);
            return;
        }
        pile = &g.deck;
        // Deal clicks need a filled stock and redeal clicks an empty one, so the two kinds can't
        // appear together.
        if (pile->GetNumCards() <= 0)
        {
            if (!part->rules.redealClick)
                return;
            if ((IsCode("PYRA") || IsCode("GAPS") || IsCode("FRTO")) && g.vars.familyCounter <= 0)
                return;
            // Turning the waste over needs cards in it: with both empty the click would do
            // nothing, and the tutorial would point at it for ever instead of coming to its end.
            if (g.vars.wasteInPlay && g.waste.GetNumCards() <= 0)
                return;
        }
        else if (part->rules.redealClick)
            return;
    }
    if (m_num_arrows >= TUT_PLAY_MAX_ARROWS)
        return;
    _TutPlayArrow &a = m_arrows[m_num_arrows++];
    memset(&a, 0, sizeof(a));
    a.sourcePile = pile;
    a.fromKind = part->from;
    a.sourceIndex = pile->place_id - m_gen->GetGroupSetFromPlace(pile->place_id);
    // Marks an arrow without a card: UpdatePointersOnGenCurrentChange then leaves its card null.
    // The weight is still 0 at this point and is worked out in KeepBest.
    a.cardIndex = -1;
    a.toKind = part->to;
    a.topCard = 1;
    a.part = part;
    const float cw = m_gen->cards ? m_gen->cards->GetCardWidth() : 0;
    const float ch = m_gen->cards ? m_gen->cards->GetCardHeight() : 0;
    const _Vector3d end = pile->position;
    // The start is set off from the pile to give the arrow a length and a direction. Without card
    // sizes both points coincide, and SetupArrow leaves the arrow with zero length.
    const _Vector3d start = {end.x + 0.3f * cw, end.y - 0.8f * ch, end.z};
    SetupArrow(&a, start, end);
}

void TutPlay::KeepBest(int firstNew)
{
    if (m_num_arrows <= firstNew)
        return;
    float best = 0;
    for (int i = firstNew; i < m_num_arrows; i++)
    {
        _TutPlayArrow &a = m_arrows[i];
        // Move arrows arrive already weighed; this catches the click arrows. They have no target,
        // which CalcMoveWeight accepts because their to is negative.
        if (a.weight <= 0)
            a.weight = CalcMoveWeight(1, a.part, a.sourcePile, a.sourceIndex, -1, nullptr, a.targetPile,
                                      a.targetIndex, a.targetTopIndex, a.targetTop);
        if (a.weight > best)
            best = a.weight;
    }
    // Packs the winners to the front in place; kept can't pass i, so no unread arrow is
    // overwritten. Ties all stay: weights 740, 740 and 501 leave two arrows. If nothing scored
    // above 0, all the new arrows are dropped.
    int kept = firstNew;
    if (best > 0)
        for (int i = firstNew; i < m_num_arrows; i++)
            if (m_arrows[i].weight >= best)
            {
                if (kept != i)
                    m_arrows[kept] = m_arrows[i];
                kept++;
            }
    m_num_arrows = kept;
}

void TutPlay::SetupArrow(_TutPlayArrow *arrow, const _Vector3d &startIn, const _Vector3d &end)
{
    // Only elements of m_arrows are accepted, so a copy of an arrow held elsewhere is left
    // untouched.
    if (!arrow || arrow < m_arrows || arrow >= m_arrows + TUT_PLAY_MAX_ARROWS)
        return;
    const float cw = m_gen->cards ? m_gen->cards->GetCardWidth() : 0;
    const float ch = m_gen->cards ? m_gen->cards->GetCardHeight() : 0;
    _Vector3d start = startIn;
    // A card with others on it is mostly covered, so the arrow starts a quarter of a card height
    // away from its centre.
    if (!arrow->topCard)
        start.y += ch / 4;
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float len = sqrtf(dx * dx + dy * dy);
    arrow->length = len;
    arrow->arcCount = 0;
    memset(arrow->matrix, 0, sizeof(arrow->matrix));
    // Stops before the division by len below; the matrix stays all zero.
    if (len <= 0)
    {
        DebugNote("Start pos = end pos");
        arrow->length = 0;
        return;
    }
    // Scale (L, 3, 1), shift by L/2 along x, turn towards the end, move to the start: a unit
    // quad centred on the origin spans the arrow, 3 units wide.
    const float c = dx / len, s = dy / len;
    // From (0, 0) to (30, 40) the length is 50, c is 0.6 and s is 0.8. The x axis becomes (30,
    // 40), the width axis (-2.4, 1.8) and the centre (15, 20), so x from -0.5 to 0.5 runs exactly
    // from start to end.
    float *m = arrow->matrix;
    m[0] = len * c;
    m[1] = len * s;
    m[4] = -3 * s;
    m[5] = 3 * c;
    m[10] = 1;
    m[12] = start.x + len / 2 * c;
    m[13] = start.y + len / 2 * s;
    m[14] = start.z;
    m[15] = 1;
    int n = (int)len;
    // One sample is taken per unit of length, capped one short of the array size because the loop
    // below writes n + 1 points.
    if (n > TUT_PLAY_MAX_ARC - 1)
        n = TUT_PLAY_MAX_ARC - 1;
    // Short arrows, and those that move less than a card width sideways, get no curved ribbon; an
    // arcCount of 0 says so.
    if (n < 7 || fabsf(dx) < cw)
        n = 0;
    arrow->arcCount = n;
    if (!n)
        return;
    float px[TUT_PLAY_MAX_ARC], py[TUT_PLAY_MAX_ARC];
    for (int i = 0; i <= n; i++)
    {
        // Dividing by n - 1 puts point n - 1 exactly on the end. Point n lies beyond it and serves
        // only to give the last sample a direction. With n = 7, f runs from 0 to 1 over points 0
        // to 6, and point 7 has 7/6.
        const float f = (float)i / (float)(n - 1);
        px[i] = start.x + f * dx;
        // The sine lifts the path by 0.3 of its length at the middle and by nothing at the ends:
        // an arrow of length 40 rises by 12.
        py[i] = start.y + f * dy + 0.3f * len * sinf((float)M_PI * f);
    }
    for (int i = 0; i < n; i++)
    {
        float ux = px[i + 1] - px[i], uy = py[i + 1] - py[i];
        const float ul = sqrtf(ux * ux + uy * uy);
        if (ul > 0)
            ux /= ul, uy /= ul;
        // The two edges of the ribbon, 1.6 units to either side across the direction.
        arrow->arc[i][0] = px[i] - uy * 1.6f;
        arrow->arc[i][1] = py[i] + ux * 1.6f;
        arrow->arc[i][2] = px[i] + uy * 1.6f;
        arrow->arc[i][3] = py[i] - ux * 1.6f;
    }
}

bool TutPlay::CheckPlayOver(double now, float frameTime, bool cardsMoving)
{
    const int n = m_num_arrows;
    // Scales the cycle so that many arrows go round faster: a smaller f shortens the waits and
    // speeds up both fades.
    const float f = (53.0f - (float)n) / 53.0f;
    // State 99 is the pause between two arrows. Once it is over, the new arrow starts to fade in
    // during this same call and its display time is set.
    if (m_fade_state == 99 && now >= m_fade_time)
    {
        m_fade_state = 1;
        m_fade_time = now + 2 * f;
    }
    if (m_fade_state == 1)
    {
        m_opacity += 3 * frameTime / f;
        if (m_opacity >= 1)
            m_opacity = 1, m_fade_state = 0;
    }
    else if (m_fade_state == -1)
    {
        m_opacity -= 4 * frameTime / f;
        if (m_opacity <= 0)
            m_opacity = 0, m_fade_state = 0;
    }
    else if (m_fade_state == 0 && !m_hold && n > 1 && now > m_fade_time)
    {
        if (m_opacity > 0)
            m_fade_state = -1;
        else
        {
            m_current_arrow = (m_current_arrow + 1) % n;
            m_text_index = 0;
            m_fade_time = now + 0.7 * f;
            m_fade_state = 99;
            m_text_switch_time = now + 3.0;
        }
    }
    if (now > m_text_switch_time)
    {
        const _TutPlayArrow *a = GetArrow(m_current_arrow);
        if (a && a->part)
        {
            // Goes on to the next hint and returns to the first at an empty slot, so a part with
            // two hints alternates between 0 and 1.
            m_text_index = (m_text_index + 1) % 3;
            if (!a->part->hints[m_text_index])
                m_text_index = 0;
        }
        m_text_switch_time = now + 3.0;
    }
    // The tutorial is over when nothing is left to suggest, provided no cards are moving or held,
    // as the arrow list can be empty for a moment in those cases.
    return !cardsMoving && m_gen->gen.selection.group.num_cards <= 0 && n == 0;
}

const char *TutPlay::GetCurrentHint() const
{
    // With hold on, the arrows are shown together and the text follows the first one. The returned
    // string belongs to the part and is valid only until the scripts are cleared or set up again.
    const _TutPlayArrow *a = GetArrow(m_hold ? 0 : m_current_arrow);
    if (!a || !a->part || m_text_index < 0 || m_text_index > 2)
        return nullptr;
    return a->part->hints[m_text_index];
}

void TutPlay::GetArrowColour(int index, float rgba[4]) const
{
    static const float kColours[4][3] = {
        {0.3216f, 0.7216f, 1.0f}, {1.0f, 1.0f, 0.3176f}, {0.498f, 1.0f, 0.498f}, {1.0f, 0.498f, 0.498f}};
    rgba[0] = rgba[1] = rgba[2] = 1.0f;
    if (m_hold)
    {
        // The double remainder keeps the colour index within 0 to 3 even for a negative arrow
        // index: -1 gives 3.
        const float *c = kColours[(index % 4 + 4) % 4];
        rgba[0] = c[0], rgba[1] = c[1], rgba[2] = c[2];
    }
    // Held arrows are on screen together, so more than seven of them are drawn fainter to keep the
    // cards readable.
    rgba[3] = m_opacity * (m_hold && m_num_arrows > 7 ? 0.225f : 0.3f);
}
