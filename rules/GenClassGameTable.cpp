// Lookups in the game table (full-list numbers, codes, file names, display names) and the
// rule texts composed from a game's rule-text record.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngString.h"
#include "rules/GenClass.h"

// Converts between game numbers, codes and file names, and builds display names and rule texts
// from them. Two numberings are in use: positions in FullGameList, which GameRulesTexts shares,
// and positions in currentGames, which may be in another order; the game code is the link between
// them. Names are looked up under a token made of GN_ and the file name, built in the shared
// gameTokenBuffer. Section titles and rule texts are built in gameStringResult, so a caller must
// copy one before asking for the next.
static int gen_missing_name_reports = 0;

// A bad number is reported and answered with "?", so callers can use the result as a string
// without a null test.
const char *GenClass::GetFullListGameFilenameFromNum(int num)
{
    if (num < 0 || num >= GEN_NUM_GAMES)
    {
        DebugError(ENG_FUNC, "Invalid full game num %d", num);
        return "?";
    }
    return FullGameList[num].filename;
}

const char *GenClass::GetFullListGameCodeFromNum(int num)
{
    if (num < 0 || num >= GEN_NUM_GAMES)
    {
        DebugError(ENG_FUNC, "Invalid full game num %d", num);
        return "?";
    }
    return FullGameList[num].code;
}

// The match is exact, including case, and the first hit wins. An empty code and an unknown one
// both give -1.
int GenClass::GetFullListGameNumFromGameCode(const char *code)
{
    if (!code || !code[0])
    {
        DebugError(ENG_FUNC, "No game code");
        return -1;
    }
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (strcmp(FullGameList[i].code, code) == 0)
            return i;
    DebugError(ENG_FUNC, "Could not find game code [%s]", code);
    return -1;
}

int GenClass::GamesGetFullListGameNumFromFilenameCaseInsensitive(const char *filename)
{
    if (!filename || !filename[0])
    {
        DebugError(ENG_FUNC, "No filename");
        return -1;
    }
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (strcasecmp(FullGameList[i].filename, filename) == 0)
            return i;
    DebugError(ENG_FUNC, "Could not find file <%s>", filename);
    return -1;
}

// Goes from a position in the current list to one in the full list by way of the code.
int GenClass::GetFullListGameNumFromGameNum(int num)
{
    const char *code = GamesGetGameNameCode(num);
    // "?" is how GamesGetGameNameCode signals failure; stopping here avoids a second error report
    // from a search for a code that does not exist.
    if (!code || strcmp(code, "?") == 0)
        return -1;
    return GetFullListGameNumFromGameCode(code);
}

// Without a translation the English name of the same table entry is used, so a valid number still
// yields a name.
const char *GenClass::GetFullListGameName(int num)
{
    if (num < 0 || num >= GEN_NUM_GAMES)
    {
        DebugError(ENG_FUNC, "Invalid full game num %d", num);
        return "(Invalid Game Name)";
    }
    snprintf(gameTokenBuffer, sizeof(gameTokenBuffer), "GN_%s", FullGameList[num].filename);
    const int token = EngLanguagesGetTokenNum(gameTokenBuffer, 1);
    if (token >= 0)
        return EngLanguagesGetTokenFirstSubText(token);
    DebugError(ENG_FUNC, "No translation for <%s>", gameTokenBuffer);
    return GameRulesTexts[num].englishName;
}

// Makes the same token as GetFullListGameName but leaves the choice of the English fallback to the
// language call.
const char *GenClass::GetFullListGameNameFromGameCode(const char *code)
{
    const int num = GetFullListGameNumFromGameCode(code);
    if (num < 0)
        return "(Invalid Game)";
    snprintf(gameTokenBuffer, sizeof(gameTokenBuffer), "GN_%s", FullGameList[num].filename);
    return EngLanguagesGetStringOrDefault(gameTokenBuffer, GameRulesTexts[num].englishName);
}

// Here num is a position in currentGames, so it is checked against numCurrentGames and not against
// GEN_NUM_GAMES.
const char *GenClass::GetGameName(int num)
{
    if (num < 0 || num >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game num: %d [%d]", num, numCurrentGames);
        return "(Invalid Game Name)";
    }
    snprintf(gameTokenBuffer, sizeof(gameTokenBuffer), "GN_%s", currentGames[num].filename);
    const int token = EngLanguagesGetTokenNum(gameTokenBuffer, 1);
    if (token >= 0)
        return EngLanguagesGetTokenFirstSubText(token);
    // Missing translations are reported 25 times in all, then the fallback goes on silently. The
    // counter is shared by all GenClass objects and is not reset here.
    if (gen_missing_name_reports < 25)
    {
        gen_missing_name_reports++;
        DebugError(ENG_FUNC, "[%d] No translation for <%s>", num, gameTokenBuffer);
    }
    // GameRulesTexts follows the full table's order, so num cannot index it directly; the entry is
    // found by code first.
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (strcmp(FullGameList[i].code, currentGames[num].code) == 0)
            return GameRulesTexts[i].englishName;
    // If the code is not in the full table either, the file name serves as the name.
    return currentGames[num].filename;
}

const char *GenClass::GetGameDisplayName(int num, char)
{
    return GetGameName(num);
}

// Kind 1 gives the game's name, 2 its objective, 3 a section's title and 4 that section's rules in
// one string; other kinds give "XXX" once the number and section pass the check. The last argument
// is not used.
const char *GenClass::GetFullListGameString(char kind, int num, int section, char)
{
    // Kinds 1 and 2 do not look at section, so any value passes for them; the others need 0 to 7.
    if (num < 0 || num >= GEN_NUM_GAMES || (kind != 1 && kind != 2 && (section < 0 || section > 7)))
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return "";
    }
    const _GameRulesText &t = GameRulesTexts[num];
    switch (kind)
    {
        case 1:
            return GetFullListGameName(num);
        case 2:
            return EngLanguagesGetText(t.objectiveToken);
        case 3:
        {
            const _GameRulesSection &s = t.sections[section];
            // Cleared first, so a section with nothing to show returns an empty string and not the
            // text of the previous call.
            gameStringResult[0] = 0;
            if (s.count < 2 && !s.titleToken[0])
                return gameStringResult;
            char *title = gameStringParts[0];
            // Two or more piles put the count into the title text: a count of 8 passes "8" as the
            // token's argument. A count of 1 or less uses the title as it stands.
            if (s.count >= 2)
            {
                char number[16];
                snprintf(number, sizeof(number), "%d", s.count);
                title[0] = 0;
                EngLanguagesSetStringFromTokenWith1Arg(s.titleToken, number, title,
                                                       sizeof(gameStringParts[0]));
            }
            else
                EngSafeStrcpy(title, EngLanguagesGetText(s.titleToken), sizeof(gameStringParts[0]));
            // A place is added in brackets after the title, giving the form "title (place)";
            // without one the title stands alone.
            if (s.placeToken[0])
            {
                EngSafeStrcpy(gameStringParts[1], EngLanguagesGetText(s.placeToken),
                              sizeof(gameStringParts[1]));
                snprintf(gameStringResult, sizeof(gameStringResult), "%s (%s)", title, gameStringParts[1]);
            }
            else
                snprintf(gameStringResult, sizeof(gameStringResult), "%s", title);
            return gameStringResult;
        }
        case 4:
        {
            const _GameRulesSection &s = t.sections[section];
            gameStringResult[0] = 0;
            size_t used = 0;
            for (int i = 0; i < 4; i++)
            {
                // Empty slots may lie between filled ones; skipping them keeps stray spaces out of
                // the result.
                if (!s.ruleTokens[i][0])
                    continue;
                EngSafeStrcpy(gameStringParts[0], EngLanguagesGetText(s.ruleTokens[i]),
                              sizeof(gameStringParts[0]));
                // The joining space is written only once there is text before it. With texts of 10
                // and 5 characters, used goes from 0 to 10 and then, with the space, to 16.
                const int wrote = snprintf(gameStringResult + used, sizeof(gameStringResult) - used, "%s%s",
                                           used ? " " : "", gameStringParts[0]);
                if (wrote < 0)
                    break;
                used += (size_t)wrote;
                // snprintf returns the length it wanted to write, so used can pass the end of the
                // buffer. Stopping here keeps the unsigned subtraction above from wrapping round;
                // the text is cut but still terminated.
                if (used >= sizeof(gameStringResult) - 1)
                {
                    used = sizeof(gameStringResult) - 1;
                    break;
                }
            }
            return gameStringResult;
        }
        default:
            return "XXX";
    }
}
