// Pile layouts: the per-game card scale and X and Y values read from the layout file, keyed by
// the file name of the game whose layout a game shares.

#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLayout.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/core/EngWinMain.h"
#include "engine/pc/EngWindow.h"
#include "rules/GenClass.h"

static const char *const gen_default_layout_path = "Data\\Main\\0110.dat";
static char gen_layout_path[1024] = "Data\\Main\\0110.dat";

void GenClass::SetLayoutFilePath(const char *path)
{
    EngSafeStrcpy(gen_layout_path, (path && path[0]) ? path : gen_default_layout_path,
                  sizeof(gen_layout_path));
}

void GenClass::SetCurrentGame(int num)
{
    currentGameNum = num;
    EngWindow *window = eng_main_program ? eng_main_program->GetMainWindow() : nullptr;
    if (window)
    {
        char title[128];
        snprintf(title, sizeof(title), "%s - %s", game->GetProgramName(), GetGameName(num));
        window->SetTitle(title);
    }
    LoadGameLayout(nullptr, 1);
}

char GenClass::LoadGameLayout(const char *code, char complain)
{
    layoutCardScale = 1.0f;
    layoutHasCardScale = 0;
    layoutNumXVars = layoutNumYVars = 0;
    for (int i = 0; i < GEN_LAYOUT_MAX_VARS; i++)
    {
        layoutXVars[i] = layoutYVars[i] = 0;
        layoutSecondXVars[i] = layoutSecondYVars[i] = 0;
    }
    layoutSecondCardScale = 0;
    layoutSecondNumXVars = layoutSecondNumYVars = 0;
    if (code && code[0])
        return GameLayoutsLoadFromFile(code);
    if (gamesListSetup && currentGameNum >= 0)
        return GameLayoutsLoadFromFile(GamesGetGameNameCode(currentGameNum));
    if (complain)
    {
        DebugError(ENG_FUNC, "No current game.");
        return false;
    }
    return true;
}

char GenClass::GameLayoutsLoadFromFile(const char *code)
{
    if (!code || !code[0])
    {
        DebugError(ENG_FUNC, "No game code.");
        return false;
    }
    EngFile file;
    if (!file.OpenForReading(gen_layout_path, 1, 1))
        return false;
    GameLayoutsReadLinesFromFile(code, &file, 0);
    file.Close();
    return true;
}

char GenClass::GameLayoutsReadVarFromLine(const char *line, const char *key, float *value)
{
    if (!line || !key || !key[0] || !strstr(line, key))
        return false;
    if (line[0] != key[0] || (key[1] && line[1] != key[1]))
        return false;
    char format[160];
    snprintf(format, sizeof(format), "%s: %%f", key);
    float read = 0;
    if (sscanf(line, format, &read) == 1 && value)
        *value = read;
    return true;
}

void GenClass::GameLayoutsReadLinesFromFile(const char *code, EngFile *file, char secondFile)
{
    const char *owner = "GenClass::GameLayoutsReadLinesFromFile";
    char *line = (char *)EngMalloc(256, owner, 1);
    char *key = (char *)EngMalloc(128, owner, 1);
    char *format = (char *)EngMalloc(128, owner, 1);
    if (!line || !key || !format)
    {
        if (line)
            EngFree(line, 0, owner);
        if (key)
            EngFree(key, 0, owner);
        if (format)
            EngFree(format, 0, owner);
        return;
    }
    const char *family = GameLayoutsGetLayoutGameCode(code);
    int start = 0;
    while (file->ReadLine(line, 255))
    {
        for (int n = start; n < GEN_NUM_GAMES; n++)
        {
            // Only the family's games are looked for in the line (a new deal reads the file again).
            if (strcmp(FullGameList[n].code, family) != 0)
                continue;
            const char *name = GetFullListGameFilenameFromNum(n);
            snprintf(key, 128, "%s_", name);
            if (strncmp(line, key, strlen(key)) != 0)
                continue;
            snprintf(key, 128, "%s_CS", name);
            if (strstr(line, key))
            {
                snprintf(format, 128, "%s: %%f %%f", key);
                float second = 0;
                sscanf(line, format, &layoutCardScale, &second);
                layoutHasCardScale = 1;
                start = n;
                if (secondFile)
                    layoutSecondCardScale = 1;
            }
            for (int i = 0; i < GEN_LAYOUT_MAX_VARS; i++)
            {
                snprintf(key, 128, "%s_X_%d", name, i);
                if (GameLayoutsReadVarFromLine(line, key, &layoutXVars[i]))
                {
                    start = n;
                    if (layoutNumXVars < i + 1)
                        layoutNumXVars = i + 1;
                    if (secondFile)
                    {
                        layoutSecondXVars[i] = 1;
                        layoutSecondNumXVars++;
                    }
                }
            }
            for (int i = 0; i < GEN_LAYOUT_MAX_VARS; i++)
            {
                snprintf(key, 128, "%s_Y_%d", name, i);
                if (GameLayoutsReadVarFromLine(line, key, &layoutYVars[i]))
                {
                    start = n;
                    if (layoutNumYVars < i + 1)
                        layoutNumYVars = i + 1;
                    if (secondFile)
                    {
                        layoutSecondYVars[i] = 1;
                        layoutSecondNumYVars++;
                    }
                }
            }
        }
    }
    EngFree(line, 0, owner);
    EngFree(key, 0, owner);
    EngFree(format, 0, owner);
}

const char *GenClass::GameLayoutsGetLayoutGameCode(const char *code)
{
    static const struct
    {
        const char *codes[5];
        const char *family;
    } map[] = {
        {{"CAIS", "GDMS"}, "BADO"},
        {{"CHS2"}, "CHSO"},
        {{"DEHN"}, "DOKL"},
        {{"FOTE"}, "FOTH"},
        {{"BAGA", "THCE"}, "FRCE"},
        {{"KLO2", "LAVE", "LAV2", "EHVN", "BLAL"}, "KLON"},
        {{"TSAD"}, "LBLU"},
        {{"PEEK"}, "OSMO"},
        {{"CRUL"}, "PERS"},
        {{"POSQ"}, "POSH"},
        {{"TUTO"}, "PYRA"},
        {{"DSCR", "DSC2", "SCR2", "WASP"}, "SCOR"},
        {{"SP3S", "SP2S", "SP1S"}, "SPID"},
        {{"SPT3", "SPT2", "SPT1"}, "SPTT"},
        {{"LNIV"}, "TOUR"},
        {{"RUSO"}, "YUKO"},
    };
    if (!code)
        return code;
    for (auto &row : map)
        for (const char *c : row.codes)
            if (c && strcmp(c, code) == 0)
                return row.family;
    return code;
}

float GenClass::GameLayoutsGetCurGameXVar(int num, char quiet)
{
    if (num >= 0 && num < layoutNumXVars && num < GEN_LAYOUT_MAX_VARS)
        return layoutXVars[num];
    if (!quiet)
        DebugError(ENG_FUNC, "Invalid var num %d", num);
    return 0;
}

float GenClass::GameLayoutsGetCurGameYVar(int num, char quiet)
{
    if (num >= 0 && num < layoutNumYVars && num < GEN_LAYOUT_MAX_VARS)
        return layoutYVars[num];
    if (!quiet)
        DebugError(ENG_FUNC, "Invalid var num %d", num);
    return 0;
}

float GenClass::GameLayoutsGetCurGameCardScale()
{
    return layoutHasCardScale ? layoutCardScale : 1.0f;
}

void GenClass::ReloadGameLayout()
{
    LoadGameLayout(nullptr, 0);
}

_EngLayout GenClass::GetLayout()
{
    // The toolkit always lays its screens out for the desktop on this platform.
    if (!mwin)
        DebugError(ENG_FUNC, "No MWin.");
    return EngLayoutGetLayout(-1);
}
