// The per-game options of the player: a table of up to 500 entries keyed by the game's
// four-letter code, and the cached lookup of the game in play.

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngString.h"
#include "rules/GenTypes.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserGame.h"

// Picks the lowest allowed autoplay level, counted from 1, and stores 0 when the game has no
// autoplay or no level is allowed. With the allowed flags {0, 1, 1}, i = 0 is passed over, i = 1
// sets level 2 and the loop stops. On an error the entry is left untouched.
void UserClass::SetDefaultAutoplayLevelForFullGameNum(int fullNum, _UserSingleGameOptions *entry)
{
    if (!game)
    {
        DebugError(ENG_FUNC, "No game.");
        return;
    }
    const _FullGameListEntry *g = game->GetFullListGame(fullNum);
    if (fullNum < 0 || fullNum >= GEN_NUM_GAMES || !g || !entry)
    {
        DebugError(ENG_FUNC, "Invalid full game num %d", fullNum);
        return;
    }
    EngUInt8 level = 0;
    if (g->autoplay)
    {
        for (int i = 0; i < 3 && !level; i++)
            if (g->autoplayLevelAllowed[i])
                level = (EngUInt8)(i + 1);
    }
    // This game gets level 0 whatever its table flags allow.
    if (strcmp(g->code, "SIRT") == 0)
        level = 0;
    entry->autoplayLevel = level;
}

// Appends one default entry at index numInUse. It does not look for an existing entry with the
// same code; GetGameOptionsForCurrentGame searches the table before calling it.
bool UserClass::AddDefaultGameOptionsToAllGameOptions(const char *code)
{
    if (!code || !code[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (allGames.numInUse >= USER_MAX_GAME_OPTIONS)
    {
        DebugError(ENG_FUNC, "No space");
        return false;
    }
    // A missing game gives -1 and so fails in the same way as an unknown code.
    const int fullNum = game ? game->GetFullListGameNumFromGameCode(code) : -1;
    if (fullNum < 0)
    {
        DebugError(ENG_FUNC, "Game code problem [%s]", code);
        return false;
    }
    // The slot may still hold old values, because emptying a full table resets only numInUse;
    // hence the explicit zeros below.
    _UserSingleGameOptions *entry = &allGames.entries[allGames.numInUse];
    EngSafeStrcpy(entry->code, code, sizeof(entry->code));
    entry->submissionResult = 0;
    entry->elapsedTime = 0;
    entry->score = 0;
    SetDefaultAutoplayLevelForFullGameNum(fullNum, entry);
    entry->cleared9 = 0;
    entry->timesPlayed = 0;
    // Counted last, so the early returns above leave the table as it was.
    allGames.numInUse++;
    return true;
}

// Without a game the table ends up empty but with the current version; entries can then be added
// one at a time on demand.
void UserClass::SetDefaultAllGamesOptions()
{
    memset(&allGames, 0, sizeof(allGames));
    allGames.version = USER_GAME_OPTIONS_VERSION;
    allGames.numInUse = 0;
    if (!game)
        return;
    const int count = game->GetNumFullListGames();
    for (int i = 0; i < count; i++)
    {
        const _FullGameListEntry *g = game->GetFullListGame(i);
        if (g && g->code[0])
            AddDefaultGameOptionsToAllGameOptions(g->code);
        else
            DebugError(ENG_FUNC, "No game code for entry %d.", i);
    }
}

// Returns null without a game and the fallback record on other failures. Otherwise the pointer
// leads into allGames.entries, so a later rebuild or emptying of the table reuses the memory
// behind it.
_UserSingleGameOptions *UserClass::GetGameOptionsForCurrentGame()
{
    if (!game)
    {
        DebugError(ENG_FUNC, "No game.");
        return nullptr;
    }
    if (!DebugErrorIfFalse(loaded, "UserClass::GetGameOptionsForCurrentGame", "User not loaded"))
        return &fallback;
    const int gameNum = game->GetCurrentGameNum();
    const int numGames = game->GetNumCurrentGames();
    if (gameNum < 0 || gameNum >= numGames)
    {
        DebugError(ENG_FUNC, "Invalid game num: %d [%d]", gameNum, numGames);
        return &fallback;
    }
    // A version mismatch throws away the stored options and rebuilds the table from defaults.
    if (!EngMiscIsFloatAlmostEqual(allGames.version, USER_GAME_OPTIONS_VERSION))
        SetDefaultAllGamesOptions();

    // The game number and the list size together are the cache key; a change in either looks up
    // the full number again and forces a new search.
    if (gameNum != cacheGameNum || numGames != cacheNumGames)
    {
        cacheGameNum = gameNum;
        cacheNumGames = numGames;
        cacheFullGameNum = game->GetFullListGameNumFromGameNum(gameNum);
        cacheEntryIndex = -1;
    }
    const _FullGameListEntry *g = cacheFullGameNum >= 0 ? game->GetFullListGame(cacheFullGameNum) : nullptr;
    if (!g)
    {
        DebugError(ENG_FUNC, "Invalid full game num: %d [%d]", gameNum, numGames);
        return &fallback;
    }
    const char *wanted = g->code;
    // The index may be out of date after the table was rebuilt or emptied, so both its range and
    // the code stored there are checked before it is used.
    if (cacheEntryIndex >= 0 && cacheEntryIndex < allGames.numInUse)
    {
        _UserSingleGameOptions *cached = &allGames.entries[cacheEntryIndex];
        if (strcmp(cached->code, wanted) == 0)
            return cached;
        DebugNoteOfTypeWithName(2, ENG_FUNC, "FGON %d for FGN %d is [%s] not [%s]", cacheEntryIndex,
                                cacheFullGameNum, cached->code, wanted);
    }
    cacheEntryIndex = -1;
    for (int i = 0; i < allGames.numInUse; i++)
    {
        if (strcmp(allGames.entries[i].code, wanted) == 0)
        {
            cacheEntryIndex = i;
            return &allGames.entries[i];
        }
    }
    // Drops the existing entries to make room: numInUse goes from 500 to 0, the new entry takes
    // index 0, and the cache index below becomes 0.
    if (allGames.numInUse >= USER_MAX_GAME_OPTIONS)
    {
        DebugError(ENG_FUNC, "Game options are full. Emptying...");
        allGames.numInUse = 0;
    }
    if (!AddDefaultGameOptionsToAllGameOptions(wanted))
    {
        DebugError(ENG_FUNC, "Could not add game options.");
        return &fallback;
    }
    cacheEntryIndex = allGames.numInUse - 1;
    return &allGames.entries[cacheEntryIndex];
}
