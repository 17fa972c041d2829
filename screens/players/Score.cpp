// Score: construction, the scoring systems of the games, the running score and the texts
// that describe a scoring system.

#include "screens/players/Score.h"

#include <cstdio>
#include <cstring>

#include "cards/Card.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngString.h"

Score::Score(ScoreRules *rules, ScoresHost *host) : m_rules(rules), m_host(host)
{
    DebugExitIfFalse(rules != nullptr, ENG_FUNC, "No gen_p.");
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game_p.");
    EngSafeStrcpy(m_score_text, "0", sizeof(m_score_text));
    EngSafeStrcpy(m_path, "Unset.sco", sizeof(m_path));
    EngSafeStrcpy(m_rule_text, "???", sizeof(m_rule_text));
    memset(m_table, 0, sizeof(m_table));
    memset(&m_last_added, 0, sizeof(m_last_added));
    // The clock function keeps the bare host pointer, so the host must live as long as m_main can
    // call it.
    m_main = std::make_unique<ScoresMain>([host] { return host->Now(); });
}

Score::~Score()
{
    FreeSubset();
    m_main.reset();
}

// --- Scoring systems ---

namespace
{
// One group of games that score alike. The function edits a record that already holds the
// defaults, so a row names only what differs from them.
struct ScoreSystemRow
{
    const char *codes; // four-letter codes separated by spaces
    void (*apply)(_ScoreSystem *s);
};

// Cheat undos then cost nothing extra, and the description drops their line and speaks of undos in
// general.
void NoCheat(_ScoreSystem *s)
{
    s->penalty_per_cheat_undo = 0;
}

// The table is searched from the top and the first row with the game's code wins, so a code
// belongs in one row only. A game in no row keeps the defaults unchanged.
const ScoreSystemRow kSystems[] = {
    {"AGBE BLAL CHSO CHS2 DEHN DOKL DOYU EHVN HARP KDN8 KLON KLO2 LAVE LAV2 MIMI NUTE STON STRE WCLF YUKO",
     [](_ScoreSystem *s) { s->first_rule = 1; }},
    {"FRCE THCE", [](_ScoreSystem *s) { s->first_rule = 1, NoCheat(s); }},
    {"NEYO", [](_ScoreSystem *s) { s->first_rule = 1, NoCheat(s), s->penalty_per_undo = 100; }},
    {"CRUL FOR8 FOTH FOTE PERS WAMO DSCR DSC2 SCOR SCR2 SCII SCI2 TBMI WASP",
     [](_ScoreSystem *s) { s->first_rule = 2; }},
    {"BAGA PENG", [](_ScoreSystem *s) { s->first_rule = 2, NoCheat(s); }},
    {"COLE SPID SP3S SP2S SP1S SPTD SPTT SPT3 SPT2 SPT1 SPCO SCTD",
     [](_ScoreSystem *s) { s->first_rule = 2, s->second_rule = 6; }},
    {"SIMO SIMJ",
     [](_ScoreSystem *s)
     {
         // Two rules work as a pair here: a same-suit step earns the 50 points of rule 2, and a
         // step that fails it can still earn the second rule's points under rule 6, which ignores
         // suits.
         s->first_rule = 2, s->second_rule = 6, s->points_per_foundation_card = 0, s->points_per_rule_card = 50;
         NoCheat(s);
     }},
    {"AGSO", [](_ScoreSystem *s) { s->first_rule = 3; }},
    {"TAPO", [](_ScoreSystem *s) { s->first_rule = 5; }},
    {"BADO GDMS", [](_ScoreSystem *s) { s->first_rule = 6, NoCheat(s); }},
    {"CUWH", [](_ScoreSystem *s) { s->first_rule = 21, NoCheat(s), s->penalty_per_undo = 100; }},
    {"GAPS",
     [](_ScoreSystem *s)
     {
         s->first_rule = 21, s->points_per_foundation_card = 0, s->points_per_rule_card = 50;
         NoCheat(s), s->penalty_per_undo = 100;
     }},
    {"INTE KING LNIV SHAM", [](_ScoreSystem *s) { NoCheat(s); }},
    {"FRTO GIZA PYRA TUTO", [](_ScoreSystem *s) { NoCheat(s), s->penalty_per_undo = 100; }},
    {"BUBI", [](_ScoreSystem *s) { s->points_per_foundation_card = 25, NoCheat(s), s->penalty_per_undo = 100; }},
    {"COLR", [](_ScoreSystem *s) { s->penalty_per_no_move = 0, s->penalty_per_cheat_undo = 50; }},
    {"GRCL", [](_ScoreSystem *s) { s->start_deduction = 120; }},
    {"TWEN", [](_ScoreSystem *s) { s->start_deduction = 80; }},
    {"OSMO PEEK", [](_ScoreSystem *s) { s->penalty_per_no_move = 5, s->start_deduction = 50; }},
    {"ACCO SPIR",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_SHORTER_TABLEAU, s->points_per_foundation_card = 0;
         NoCheat(s), s->penalty_per_undo = 100;
     }},
    {"BARO",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_CARDS_REMOVED, s->points_per_foundation_card = 0, s->points_per_rule_card = 0;
         NoCheat(s), s->penalty_per_undo = 100;
     }},
    {"MEMO MEM2",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_CARDS_REMOVED, s->points_per_foundation_card = 0, s->points_per_rule_card = 0;
         s->penalty_per_undo = 0, NoCheat(s);
     }},
    {"MOCA",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_CARDS_REMOVED, s->points_per_foundation_card = 0, s->points_per_rule_card = 0;
     }},
    {"POSQ POSH",
     [](_ScoreSystem *s)
     {
         // Zero seconds switches the time penalty off, both in the score and in the description.
         s->custom_bonus = SCORE_BONUS_POKER, s->points_per_foundation_card = 0, s->seconds_per_penalty = 0;
         NoCheat(s), s->penalty_per_undo = 100;
     }},
    {"TRPE",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_TRIPEAKS, s->points_per_foundation_card = 0, s->points_per_rule_card = 50;
         NoCheat(s), s->penalty_per_undo = 100;
     }},
    {"CLOC",
     [](_ScoreSystem *s)
     {
         s->custom_bonus = SCORE_BONUS_CLOCK, s->points_per_foundation_card = 0, s->points_per_rule_card = 0;
         s->penalty_per_undo = 0, NoCheat(s);
     }},
};

// Finds a whole four-letter code in a space-separated list. For "KLO2" in "KLON KLO2" the first
// compare fails, the search jumps past the space and the second one matches. Codes of another
// length are refused first, so "KLO" cannot match the start of "KLON".
bool CodeInList(const char *code, const char *list)
{
    const size_t n = strlen(code);
    if (n != 4)
        return false;
    for (const char *p = list; *p;)
    {
        // p[4] is read only after four characters matched, so it is at worst the list's closing
        // zero.
        if (strncmp(p, code, 4) == 0 && (p[4] == ' ' || p[4] == 0))
            return true;
        p = strchr(p, ' ');
        if (!p)
            break;
        p++;
    }
    return false;
}

bool IsCode(ScoreRules *rules, const char *code)
{
    return strcmp(rules->GameCode(), code) == 0;
}
} // namespace

void Score::GetScoringSystem(_ScoreSystem *system)
{
    if (!system)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    *system = _ScoreSystem();
    const char *code = m_rules->GameCode();
    // The record was just set to its defaults, which the rows rely on; nothing from the caller's
    // earlier contents survives.
    for (const ScoreSystemRow &row : kSystems)
    {
        if (CodeInList(code, row.codes))
        {
            row.apply(system);
            break;
        }
    }
}

// --- The running score ---

void Score::UpdateScoreStr()
{
    snprintf(m_score_text, sizeof(m_score_text), "%d", m_host->CurrentGameScore());
}

// The zero and its text are written first because CalculateCurrentScore returns without touching
// either while the score is frozen.
void Score::ResetCurrentScore()
{
    m_host->SetCurrentGameScore(0);
    UpdateScoreStr();
    CalculateCurrentScore();
}

// Works the whole score out again from the table, the clock and the event counts instead of adding
// to the last one, so calling it twice in the same state gives the same result.
void Score::CalculateCurrentScore()
{
    if (m_rules->IsScoreFrozen())
        return;
    _ScoreSystem s;
    GetScoringSystem(&s);
    // Counts the cards that have left the stock and waste and are still in play. With 52 cards, 24
    // in the stock and none in the waste or out of play, 28 cards earn the points. The sums are
    // long long so that large counts cannot overflow before the limits below.
    long long base = (long long)(m_rules->NumCards() - m_rules->StockCards() - m_rules->WasteCards() -
                                 m_rules->CardsOutOfPlay()) *
                         s.points_per_stock_card -
                     s.start_deduction;
    for (int i = 0; i < m_rules->NumFoundations(); i++)
        base += (long long)m_rules->FoundationCards(i) * s.points_per_foundation_card;
    if (s.first_rule >= 0 || s.second_rule >= 0)
    {
        int first = 0, second = 0;
        // Kind 1 is the tableau and kind 0 the fans; the same number goes on to the rule check as
        // its tableau flag.
        for (int kind = 1; kind >= 0; kind--)
        {
            const bool tableau = kind == 1;
            for (int i = 0; i < m_rules->NumPiles(tableau); i++)
            {
                const int n = m_rules->PileCards(tableau, i);
                // A lone card has no neighbour, so it is checked with a null upper card. Only the
                // GAPS form of rule 21 can score it; the other rules return 0.
                if (n == 1)
                {
                    Card *only = m_rules->PileCard(tableau, i, 0);
                    if (only && only->face_up)
                    {
                        int r = CheckTableauFanRule(s.first_rule, (char)kind, i, only, nullptr);
                        first += r;
                        if (!r)
                            second += CheckTableauFanRule(s.second_rule, (char)kind, i, only, nullptr);
                    }
                    continue;
                }
                // A pile of n cards has n - 1 neighbouring pairs, and a pair counts only with both
                // cards face up. In a pile of five with the first two face down, only the last two
                // pairs can score.
                for (int j = 1; j < n; j++)
                {
                    Card *lower = m_rules->PileCard(tableau, i, j - 1);
                    Card *upper = m_rules->PileCard(tableau, i, j);
                    if (!lower || !upper || !lower->face_up || !upper->face_up)
                        continue;
                    int r = CheckTableauFanRule(s.first_rule, (char)kind, i, lower, upper);
                    first += r;
                    // The second rule is tried only when the first fails, so no pair is paid
                    // twice.
                    if (!r)
                        second += CheckTableauFanRule(s.second_rule, (char)kind, i, lower, upper);
                }
            }
        }
        base += (long long)first * s.points_per_rule_card + (long long)second * s.points_per_second_rule_card;
    }
    long long steps = 0;
    // Both divisions drop the remainder, so only completed steps cost points: 1259 tenths are 125
    // seconds, which at 30 seconds a step make 4 steps. The test also keeps a zero from becoming a
    // divisor.
    if (s.seconds_per_penalty > 0)
        steps = (long long)(m_host->GameTimeTenths() / 10) / s.seconds_per_penalty;
    base -= (long long)m_rules->NoMoveEvents() * s.penalty_per_no_move +
            (long long)m_rules->NormalUndos() * s.penalty_per_undo +
            (long long)m_rules->CheatUndos() * s.penalty_per_cheat_undo + steps * s.penalty_per_time_step;
    if (s.custom_bonus != SCORE_BONUS_NONE)
        base += m_rules->CustomBonus(s.custom_bonus);
    // Penalties can outweigh the points, but the score never goes below 0. The upper limit is the
    // largest int, so the cast below keeps the value.
    if (base < 0)
        base = 0;
    if (base > 0x7FFFFFFF)
        base = 0x7FFFFFFF;
    // Stored before the text is made, because UpdateScoreStr reads the score back from the host.
    m_host->SetCurrentGameScore((int)base);
    UpdateScoreStr();
}

// Returns 1 when the cards meet the rule and 0 otherwise; the caller multiplies by the points. A
// negative rule means none is set and scores nothing.
int Score::CheckTableauFanRule(int rule, char tableau, int pile, Card *lower, Card *upper)
{
    if (rule < 0)
        return 0;
    switch (rule)
    {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    {
        if (!lower || !upper)
            return 0;
        const int a = lower->suit, b = upper->suit;
        // Suits 0 and 2 share one colour, the other suits the second. For suits 0 and 2, rules 3
        // and 5 are met while 1 and 2 fail; rule 6 leaves the suits test true for any pair.
        const bool red_a = a == 0 || a == 2, red_b = b == 0 || b == 2;
        bool suits = true;
        if (rule == 1)
            suits = red_a != red_b;
        else if (rule == 2)
            suits = a == b;
        else if (rule == 3)
            suits = red_a == red_b;
        else if (rule == 5)
            suits = a != b;
        return suits && m_rules->IsRankOneLower(lower->rank, upper->rank) ? 1 : 0;
    }
    // Rule 21 has no meaning of its own: the game code decides what is checked, so a new game
    // given this rule needs a branch here and in GetRuleDescription.
    case 21:
        if (IsCode(m_rules, "CUWH"))
        {
            if (!lower || !upper)
                return 0;
            // Two cards of equal rank count whatever their suits; cards of neighbouring rank count
            // only within one suit.
            return (lower->rank == upper->rank ||
                    (lower->suit == upper->suit && m_rules->IsRankOneLower(lower->rank, upper->rank)))
                       ? 1
                       : 0;
        }
        if (IsCode(m_rules, "GAPS"))
        {
            // Here a pile is one place in a row and is judged by its single card, so a call with
            // an upper card or for a fan scores nothing.
            if (upper || !tableau || !lower || pile < 0)
                return 0;
            // Rows are 13 piles long, starting at 0, 13, 26 and 39; pile 30 belongs to the row
            // starting at 26.
            const int start = pile >= 39 ? 39 : pile >= 26 ? 26 : pile >= 13 ? 13 : 0;
            Card *head = m_rules->PileCards(true, start) > 0 ? m_rules->PileCard(true, start, 0) : nullptr;
            if (!head)
                return 0;
            // A card scores only if its row is in order from the first place up to it: one suit,
            // ranks rising from 2. For pile 28, piles 26 to 28 must hold 2, 3 and 4 of the same
            // suit. Those three then earn 150 at 50 each, and cards beyond the first break earn
            // nothing.
            for (int p = start; p <= pile; p++)
            {
                Card *c = m_rules->PileCards(true, p) > 0 ? m_rules->PileCard(true, p, 0) : nullptr;
                if (!c || c->suit != head->suit || c->rank != p - start + 2)
                    return 0;
            }
            return 1;
        }
        // These two games get 0 without an error being reported.
        if (IsCode(m_rules, "BARO") || IsCode(m_rules, "TRPE"))
            return 0;
        DebugError(ENG_FUNC, "Unknow custom game %d", m_rules->CurrentGameNum());
        return 0;
    default:
        DebugError(ENG_FUNC, "Unknow rule %d", rule);
        return 0;
    }
}

// --- Descriptions ---

const char *Score::GetRuleDescription(int rule)
{
    const char *token = nullptr;
    switch (rule)
    {
    case 1: token = "Score_SysRuleAlternateDown"; break;
    case 2: token = "Score_SysRuleSameSuitDown"; break;
    case 3: token = "Score_SysRuleSameColourDown"; break;
    case 5: token = "Score_SysRuleDiffSuitDown"; break;
    case 6: token = "Score_SysRuleAnySuitDown"; break;
    case 21:
        if (IsCode(m_rules, "GAPS"))
            token = "Score_SysRuleGaps";
        else if (IsCode(m_rules, "CUWH"))
            token = "Score_SysRuleCurdsAndWhey";
        else
            DebugError(ENG_FUNC, "Unknow custom game %d", m_rules->CurrentGameNum());
        break;
    default: DebugError(ENG_FUNC, "Unknow rule %d", rule); break;
    }
    EngSafeStrcpy(m_rule_text, token ? EngLanguagesGetText(token) : "???", sizeof(m_rule_text));
    return m_rule_text;
}

// Describes the same record the score is calculated from, so a change in kSystems shows up in
// both. Parts worth 0 get no line, and each line ends with a blank one.
const char *Score::GetScoringSystemDescription()
{
    _ScoreSystem s;
    GetScoringSystem(&s);
    std::string out;
    char line[512];
    auto add = [&](const char *token, const char *sign, int value)
    {
        snprintf(line, sizeof(line), "%s: %s%d\n\n", EngLanguagesGetText(token), sign, value);
        out += line;
    };
    switch (s.custom_bonus)
    {
    case SCORE_BONUS_SHORTER_TABLEAU: out += std::string("\n") + EngLanguagesGetText("Score_SysShoterTab") + "\n\n"; break;
    case SCORE_BONUS_CARDS_REMOVED:
        out += std::string("\n") + EngLanguagesGetText("Score_SysEveryCardRemoved") + ": +50\n\n";
        break;
    case SCORE_BONUS_POKER: out += std::string("\n") + EngLanguagesGetText("Score_SysPoker") + "\n\n"; break;
    case SCORE_BONUS_TRIPEAKS: out += std::string("\n") + EngLanguagesGetText("Score_SysTriPeaks") + ": +50\n\n"; break;
    case SCORE_BONUS_CLOCK: out += std::string("\n") + EngLanguagesGetText("Score_SysClock") + ": +100\n\n"; break;
    default: break;
    }
    if (s.points_per_foundation_card > 0)
        add(s.start_deduction > 0 ? "Score_SysEveryNewCardFnd" : "Score_SysEveryCardFnd", "+",
            s.points_per_foundation_card);
    // Shown as a minus although the calculation adds it: the score pays for cards that have left
    // the stock and waste, so each one still there is short of these points.
    if (s.points_per_stock_card > 0)
        add("Score_SysEveryCardStockWaste", "-", s.points_per_stock_card);
    const bool has_tableau = m_rules->NumPiles(true) > 0, has_fans = m_rules->NumPiles(false) > 0;
    // Names only the kinds of pile the game has at the moment; with neither present the wording
    // covers both.
    const char *place = has_tableau ? (has_fans ? "Score_SysTabOrFan" : "Score_SysTab")
                                    : (has_fans ? "Score_SysFan" : "Score_SysTabAndOrFan");
    const int rules[2] = {s.first_rule, s.second_rule};
    const int points[2] = {s.points_per_rule_card, s.points_per_second_rule_card};
    for (int i = 0; i < 2; i++)
    {
        if (rules[i] < 0 || points[i] <= 0)
            continue;
        char text[256] = "";
        // The rule text is copied into the local buffer at once, since the second pass reuses the
        // buffer GetRuleDescription returns.
        EngLanguagesSetStringFromTokenWith2Args("Score_SysForXInY", GetRuleDescription(rules[i]),
                                               EngLanguagesGetText(place), text, sizeof(text));
        snprintf(line, sizeof(line), "%s: +%d\n\n", text, points[i]);
        out += line;
    }
    if (s.penalty_per_time_step > 0 && s.seconds_per_penalty > 0)
    {
        char text[256] = "";
        if (s.seconds_per_penalty == 1)
            EngSafeStrcpy(text, EngLanguagesGetText("Score_SysEverySecondPlaying"), sizeof(text));
        else
        {
            char step[16];
            snprintf(step, sizeof(step), "%d", s.seconds_per_penalty);
            EngLanguagesSetStringFromTokenWith1Arg("Score_SysEveryNSecondsPlaying", step, text, sizeof(text));
        }
        snprintf(line, sizeof(line), "%s: -%d\n\n", text, s.penalty_per_time_step);
        out += line;
    }
    // The undo line says "normal" only when cheat undos have a line of their own below.
    if (s.penalty_per_undo > 0)
        add(s.penalty_per_cheat_undo > 0 ? "Score_SysEveryNormalUndo" : "Score_SysEveryUndo", "-",
            s.penalty_per_undo);
    if (s.penalty_per_cheat_undo > 0)
        add("Score_SysEveryCheatUndo", "-", s.penalty_per_cheat_undo);
    if (s.penalty_per_no_move > 0)
        add("Score_SysEveryNoMove", "-", s.penalty_per_no_move);
    // Drops the last blank line, so "A: +10" is not followed by two empty line ends.
    if (out.size() > 2 && out.compare(out.size() - 2, 2, "\n\n") == 0)
        out.resize(out.size() - 2);
    // The pointer returned leads into m_path, so the text lasts until that buffer is next written
    // and is cut to its size.
    EngSafeStrcpy(m_path, out.c_str(), sizeof(m_path));
    return m_path;
}
