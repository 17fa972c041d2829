// The current games list: copies of the 116 game records sorted by display name, and the
// per-code table of their positions.

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngList.h"
#include "engine/core/EngString.h"
#include "rules/GenClass.h"

// The engine being sorted for; set only while a sort runs.
static GenClass *gen_sort_context = nullptr;

// Gives the code for slot i of gameNumByCode. Slot 37 takes table entry 40 and slots 38 to 40 take
// entries 37 to 39; an index out of range gives "?".
const char *GenGetCodeOfCodeEntry(int i)
{
    if (i < 0 || i >= GEN_NUM_GAMES)
        return "?";
    // The code order differs from the table's in entries 37..40 only.
    static const int entries37to40[4] = {40, 37, 38, 39};
    if (i >= 37 && i <= 40)
        return FullGameList[entries37to40[i - 37]].code;
    return FullGameList[i].code;
}

// The game records themselves stay in memory; with the count at 0 the range checks in the lookups
// turn every position away.
void GenClass::ResetGamesList()
{
    numCurrentGames = 0;
    gamesListSetup = 0;
    gameStringResult[0] = 0;
    gameStringParts[0][0] = 0;
    gameStringParts[1][0] = 0;
}

// Appends a code unless it is already there, so a repeated code takes one place and the first one
// keeps its position. The list stops growing at GEN_NUM_GAMES entries.
void GenClass::GamesAddGameCodeToGameCodeList(EngIndexedList *list, const char *code)
{
    if (!list)
        return;
    if (!code || !code[0])
    {
        DebugError(ENG_FUNC, "No game code");
        return;
    }
    const int n = list->GetNumEntries();
    for (int i = 0; i < n; i++)
    {
        const char *entry = (const char *)list->GetEntryData(i, nullptr);
        if (entry && strcmp(entry, code) == 0)
            return;
    }
    if (n >= GEN_NUM_GAMES)
    {
        DebugError(ENG_FUNC, "Too many games");
        return;
    }
    // Entries have one fixed size, four characters and the terminator, and are zero-filled before
    // the copy.
    char entry[5] = {0};
    EngSafeStrcpy(entry, code, sizeof(entry));
    list->Add(entry, sizeof(entry));
}

// Fills only the last slot of the current list, so the caller must raise numCurrentGames first:
// for the first game the count goes to 1 and number is 0.
char GenClass::GamesSetupGameFromList(int number, const char *code)
{
    if (number != numCurrentGames - 1 || number < 0 || number >= GEN_NUM_GAMES)
    {
        DebugError(ENG_FUNC, "Invalid game number %d [%d]", number, numCurrentGames);
        return false;
    }
    // A null code matches nothing and ends in the error report below.
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (code && strcmp(FullGameList[i].code, code) == 0)
        {
            memcpy(&currentGames[number], &FullGameList[i], sizeof(currentGames[number]));
            return true;
        }
    DebugError(ENG_FUNC, "Could not find game code <%s>", code ? code : "");
    return false;
}

// Orders two list entries by display name. The comparison takes no argument for the engine, so
// gen_sort_context must be set before the sort starts; without it all entries count as equal.
int GenClass_GamesSortGameCodesListCB(const void *a, const void *b)
{
    GenClass *g = gen_sort_context;
    if (!g)
    {
        DebugError(ENG_FUNC, "No context.");
        return 0;
    }
    const char *codeA = (const char *)EngIndexedList_GetDataFromSortPointer(a, 0);
    const char *codeB = (const char *)EngIndexedList_GetDataFromSortPointer(b, 0);
    if (!codeA || !codeB)
        return 0;
    // An unknown code gives -1, which GetFullListGameName turns into its invalid-name text, so
    // such an entry is still sorted by a real string.
    const int numA = g->GetFullListGameNumFromGameCode(codeA);
    const int numB = g->GetFullListGameNumFromGameCode(codeB);
    // The name of A must survive the lookup of B, which reuses the token buffer only.
    char nameA[256];
    EngSafeStrcpy(nameA, g->GetFullListGameName(numA), sizeof(nameA));
    const char *nameB = g->GetFullListGameName(numB);
    const int c = strcmp(nameA, nameB); // strcmp compares as unsigned characters
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Collects the codes, sorts them by display name, copies the records in that order and then
// rebuilds the code table. The order depends on the names in use when it runs, so after another
// run a stored position may stand for a different game; the code is the stable key.
char GenClass::GamesSetupCurrentGames()
{
    gamesListSetup = 0;
    numCurrentGames = 0;
    EngIndexedList list(0);
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        GamesAddGameCodeToGameCodeList(&list, FullGameList[i].code);
    gamesListSetup = 1;
    gen_sort_context = this;
    list.Sort(GenClass_GamesSortGameCodesListCB);
    // Cleared straight after the sort, so a later comparison outside a sort is reported and does
    // not use an old engine pointer.
    gen_sort_context = nullptr;
    const int n = list.GetNumEntries();
    for (int i = 0; i < n; i++)
    {
        const char *code = (const char *)list.GetEntryData(i, nullptr);
        // The count goes up before the call because GamesSetupGameFromList accepts only the
        // position numCurrentGames - 1.
        const int position = numCurrentGames++;
        GamesSetupGameFromList(position, code);
    }
    // Must come after the copying, since it searches currentGames for the positions.
    GamesSetupCodeGameNums();
    list.RemoveAllEntries();
    return true;
}

// Fills the list in table order with no sorting. It leaves gamesListSetup alone, so the lookups
// that test that flag answer as they did before.
void GenClass::GamesSetupAllGames()
{
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        memcpy(&currentGames[i], &FullGameList[i], sizeof(currentGames[i]));
    numCurrentGames = GEN_NUM_GAMES;
    GamesSetupCodeGameNums();
}

// A code missing from the current list is stored as -1, without an error report. Run it after any
// change to the order of currentGames, or the stored positions go stale.
void GenClass::GamesSetupCodeGameNums()
{
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        gameNumByCode[i] = GamesGetGameNumFromNameCode(GenGetCodeOfCodeEntry(i), 0);
}

// Needs gamesListSetup as well as a valid position. The "?" it returns on failure is tested for by
// GetFullListGameNumFromGameNum, so the two must stay the same.
const char *GenClass::GamesGetGameNameCode(int num)
{
    if (!gamesListSetup)
    {
        DebugError(ENG_FUNC, "Games list not setup");
        return "?";
    }
    if (num < 0 || num >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game num passed in");
        return "?";
    }
    return currentGames[num].code;
}

const char *GenClass::GamesGetGameFilenameSameForAll(int num)
{
    if (!gamesListSetup)
    {
        DebugError(ENG_FUNC, "Games list not setup");
        return "(Invalid Filename)";
    }
    if (num < 0 || num >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game num passed in");
        return "(Invalid Filename)";
    }
    return currentGames[num].filename;
}

// A negative number stands for the current game. If currentGameNum is negative too, the range
// check after it catches that.
const char *GenClass::GetGameFilename(int num)
{
    if (num < 0)
        num = currentGameNum;
    if (num < 0 || num >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game number %d", num);
        return "XXX";
    }
    return currentGames[num].filename;
}

// Returns a position in the current list, not in the full table. A null code skips the search and
// gives -1; complain decides only whether a failure is reported.
int GenClass::GamesGetGameNumFromNameCode(const char *code, char complain)
{
    if (code)
        for (int i = 0; i < numCurrentGames; i++)
            if (strcmp(currentGames[i].code, code) == 0)
                return i;
    if (complain)
        DebugError(ENG_FUNC, "Could not find code <%s>", code ? code : "");
    return -1;
}

// An empty code or an empty list is reported, but a code that is simply not there gives a quiet
// false.
char GenClass::DoesFullGameGameCodeExistInCurrentGamesList(const char *code)
{
    if (!code || !code[0])
    {
        DebugError(ENG_FUNC, "No filename");
        return false;
    }
    if (numCurrentGames <= 0)
    {
        DebugError(ENG_FUNC, "No games");
        return false;
    }
    return GamesGetGameNumFromNameCode(code, 0) >= 0;
}

// Takes a position in the current list and turns it into a full-table number. If that fails, the
// -1 is refused by GetFullListGameString, which returns an empty string.
const char *GenClass::GetGameString(char kind, int num, int section)
{
    if (num < 0)
        num = currentGameNum;
    return GetFullListGameString(kind, GetFullListGameNumFromGameNum(num), section, num == currentGameNum);
}

void GenClass::GotoScreen(int screen, int data)
{
    GenScreens *screens = mwin ? mwin->GetScreens() : nullptr;
    if (!screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    // The data travels as a plain number inside the pointer argument; it is not an address and
    // must not be dereferenced.
    screens->GotoScreen((unsigned)screen, (void *)(long)data);
}
