#pragma once
// TutPlay: the scripted tutorials. For the game in play it builds a short script of parts, each
// a kind of move (say, from the waste to a tableau, other colour, one rank lower) or a click
// (dealing from the stock) with a priority, rules, weights and up to three hint texts. After
// every change of the cards it searches the moves and clicks the parts describe, rates them,
// keeps the best-rated ones and shows them as arrows from the card to where it goes, with the
// part's hint below the table. When nothing is left to suggest, the tutorial's play is over.

#include <functional>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class GenClass;
class CardGroup;
class Card;

#define TUT_PLAY_MAX_PARTS 10
#define TUT_PLAY_MAX_ARROWS 52
#define TUT_PLAY_MAX_ARC 30

// Place kinds named by parts; a click part has no target kind.
enum
{
    TUT_KIND_NONE = -1,
    TUT_KIND_FOUNDATION = 10,
    TUT_KIND_CELL = 100,
    TUT_KIND_TABLEAU = 200,
    TUT_KIND_FAN = 300,
    TUT_KIND_STOCK = 400,
    TUT_KIND_WASTE = 500,
    TUT_KIND_RESERVE = 600,
};

// The rules and weights of a part.
struct _TutPlayPartType
{
    EngInt32 pickRule; // 2: only the top card of a source pile may move
    float spare;
    EngInt8 suitRule; // 2 same suit as the target's top card, -2 another suit
    float suitWeight;
    EngInt8 colourRule; // as the suit rule, with colours
    float colourWeight;
    EngInt8 rankRule; // 1 one below the target's top, -1 one above, 3 either; 2 / -2 with a bonus
    EngUInt8 expectsWrap;
    float rankWeight;
    EngInt8 emptyRule; // 1 only onto an empty pile, -1 never, -2 only with the pile's rank
    EngUInt8 spare2;
    EngUInt8 requiredEmptyRank;
    EngUInt8 topOnly;
    EngInt8 uncoverBonus;
    EngInt8 wholePileBonus;
    EngUInt8 redealClick;
    EngUInt8 specialRule;
    float specialWeight;
    float baseWeight;
};

struct _TutPlayPart
{
    char *hints[3];
    EngInt32 from;
    EngInt32 to;
    EngInt8 priority;
    _TutPlayPartType rules;
};

struct _TutPlayArrow
{
    CardGroup *sourcePile;
    Card *card;
    EngInt32 fromKind;
    EngInt32 sourceIndex;
    EngInt32 cardIndex;
    CardGroup *targetPile;
    Card *targetTop;
    EngInt32 toKind;
    EngInt32 targetIndex;
    EngInt32 targetTopIndex;
    float weight;
    EngUInt8 topCard;
    float length;
    EngInt32 arcCount;
    float arc[TUT_PLAY_MAX_ARC][4];
    float matrix[16];
    _TutPlayPart *part;
};

class TutPlay : public GenTutPlay
{
public:
    // The engine is required; modeOn says whether tutorial mode is on.
    TutPlay(GenClass *gen, std::function<bool()> modeOn);
    ~TutPlay() override;
    TutPlay(const TutPlay &) = delete;
    TutPlay &operator=(const TutPlay &) = delete;

    // The script of the game in play, then its arrows when the tutorial is on.
    void Start();
    void Setup();
    void ClearScripts();
    bool IsOn();
    bool HasScriptForCurrentGame();
    // Called after every rebuild of the engine's pickable-cards list.
    void UpdateArrows() override;
    // Called when the engine's live game state is replaced: the arrows' cards again.
    void UpdatePointersOnGenCurrentChange() override;
    // The weight of a move (card null: a click on the source pile); 0 = not suggested.
    float CalcMoveWeight(char strict, _TutPlayPart *part, CardGroup *source, int sourceIndex, int cardIndex,
                         Card *card, CardGroup *target, int targetIndex, int targetTopIndex, Card *targetTop);
    // The fade and hint cycle of one frame; true when no suggestion is left and nothing moves
    // (the tutorial's play is over).
    bool CheckPlayOver(double now, float frameTime, bool cardsMoving);
    // The arrow geometry from start to end.
    void SetupArrow(_TutPlayArrow *arrow, const _Vector3d &start, const _Vector3d &end);

    // --- What the drawing and the tests read ---
    int GetNumParts() const { return m_num_parts; }
    const _TutPlayPart *GetPart(int i) const { return i >= 0 && i < m_num_parts ? &m_parts[i] : nullptr; }
    int GetNumArrows() const { return m_num_arrows; }
    const _TutPlayArrow *GetArrow(int i) const { return i >= 0 && i < m_num_arrows ? &m_arrows[i] : nullptr; }
    bool IsHolding() const { return m_hold; }
    int GetCurrentArrow() const { return m_current_arrow; }
    int GetTextIndex() const { return m_text_index; }
    // How many times the arrows were searched again since the tutorial began.
    unsigned GetUpdateCount() const { return m_updates; }
    float GetOpacity() const { return m_opacity; }
    EngInt8 GetFadeState() const { return m_fade_state; }
    // The hint text now shown (null for none).
    const char *GetCurrentHint() const;
    // The colour of an arrow: white, or when all are shown at once one of four by index.
    void GetArrowColour(int index, float rgba[4]) const;
    // Shows the arrows one at a time (as FRTO does) or all at once.
    void SetHoldForTest(bool hold) { m_hold = hold; }
    // The part types of the scripts, by letter.
    static const _TutPlayPartType *PartType(char letter);

private:
    void SetPlayPart(const char *t1, const char *t2, const char *t3, int from, int to, int priority, char type);
    void AddArrows();
    void AddMoveArrows(_TutPlayPart *part);
    void AddClickArrows(_TutPlayPart *part);
    void KeepBest(int firstNew);
    int GetPiles(int kind, CardGroup **piles, int max, bool target);
    bool IsCode(const char *code);
    const char *CurrentCode();
    bool SpecialHolds(_TutPlayPart *part, CardGroup *source, int sourceIndex, Card *card, CardGroup *target,
                      int targetIndex, Card *targetTop);
    bool CanPickUp(CardGroup *pile, int cardIndex);
    void FreeParts();

    GenClass *m_gen;
    std::function<bool()> m_mode_on;
    int m_num_parts = 0;
    _TutPlayPart m_parts[TUT_PLAY_MAX_PARTS] = {};
    int m_num_arrows = 0;
    _TutPlayArrow m_arrows[TUT_PLAY_MAX_ARROWS] = {};
    int m_current_arrow = 0;
    bool m_hold = false;
    EngInt8 m_fade_state = 0;
    double m_fade_time = 0;
    float m_opacity = 0;
    int m_text_index = 0;
    double m_text_switch_time = 0;
    unsigned m_updates = 0;
};
