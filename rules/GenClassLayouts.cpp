// Pile layouts: the per-game card scale and X and Y values read from the layout file, keyed by
// the file name of the game whose layout a game shares.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Reads the card scale and the pile positions of a game from a text file and hands them out by
// index. SetCurrentGame and ReloadGameLayout go through LoadGameLayout, which clears the old
// values, to GameLayoutsLoadFromFile; that takes the lines from GenLayoutLines and lets
// GameLayoutsReadLines pick out those of the game's layout family. The getters answer from the
// last load, so a load must come first. The path and the kept lines are shared by all GenClass
// objects.
static const char *const gen_default_layout_path = "Data\\Main\\0110.dat";
// Starts out as the default path, so layouts can be loaded before SetLayoutFilePath has been
// called.
static char gen_layout_path[1024] = "Data\\Main\\0110.dat";

// The layout file's lines as the reading takes them (pieces of at most 254 characters), kept
// from the last reading with the file's size and time: each new deal starts the game afresh and
// sets its layout again, and the file is read again only when it is another file or has changed.
namespace
{
struct GenLayoutFileLines
{
    std::string path;
    unsigned size = 0, time = 0;
    // The other fields count only while this is true.
    bool read = false;
    std::vector<std::string> lines;
};
GenLayoutFileLines gen_layout_lines;

// Returns null if the file cannot be opened. The pointer leads into the shared record, so it must
// not be held across another reading or a change of path.
const std::vector<std::string> *GenLayoutLines(const char *path)
{
    GenLayoutFileLines &kept = gen_layout_lines;
    if (kept.read && kept.path == path && EngFileExists(path, 0) && EngFileGetFileSize(path, 1) == kept.size &&
        EngFileGetLastModifiedTime(path) == kept.time)
        return &kept.lines;
    // The record is marked invalid before the file is opened, so a failed opening cannot leave old
    // lines to be taken for current ones.
    kept.read = false;
    kept.lines.clear();
    EngFile file;
    if (!file.OpenForReading(path, 1, 1))
        return nullptr;
    char line[256];
    while (file.ReadLine(line, 255))
        kept.lines.emplace_back(line);
    file.Close();
    kept.size = EngFileGetFileSize(path, 1);
    kept.time = EngFileGetLastModifiedTime(path);
    kept.path = path;
    // Set last, once the path, size and time all belong to the lines just read.
    kept.read = true;
    return &kept.lines;
}
} // namespace

// A null or empty path goes back to the default. The kept lines are dropped as well, so the next
// load reads the file even if the path is the same.
void GenClass::SetLayoutFilePath(const char *path)
{
    EngSafeStrcpy(gen_layout_path, (path && path[0]) ? path : gen_default_layout_path,
                  sizeof(gen_layout_path));
    gen_layout_lines = GenLayoutFileLines();
}

void GenClass::SetCurrentGame(int num)
{
    // Must be set before LoadGameLayout below, which takes the game from it when no code is
    // passed.
    currentGameNum = num;
    EngWindow *window = eng_main_program ? eng_main_program->GetMainWindow() : nullptr;
    if (window)
    {
        char title[128];
        // The program name comes from game, which must therefore be set whenever there is a main
        // window. A long title is cut to 127 characters.
        snprintf(title, sizeof(title), "%s - %s", game->GetProgramName(), GetGameName(num));
        window->SetTitle(title);
    }
    LoadGameLayout(nullptr, 1);
}

// A code that is passed in takes precedence over the current game. Everything is reset first, so a
// game without lines in the file ends with scale 1 and no positions, not with those of the game
// before.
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
    // With no current game the result depends on complain: set, it is an error and gives false;
    // clear, the reset values count as success.
    if (complain)
    {
        DebugError(ENG_FUNC, "No current game.");
        return false;
    }
    return true;
}


// True means the file was read, not that it held a line for this game.
char GenClass::GameLayoutsLoadFromFile(const char *code)
{
    if (!code || !code[0])
    {
        DebugError(ENG_FUNC, "No game code.");
        return false;
    }
    const std::vector<std::string> *lines = GenLayoutLines(gen_layout_path);
    if (!lines)
        return false;
    GameLayoutsReadLines(code, *lines, 0);
    return true;
}

// Returns whether the line mentions the key; value changes only if a number is read. With the key
// A_X_1, a line starting A_X_10: also returns true, but the format expects a colon where the line
// has 0, so nothing is read and value stays.
char GenClass::GameLayoutsReadVarFromLine(const char *line, const char *key, float *value)
{
    if (!line || !key || !key[0] || !strstr(line, key))
        return false;
    if (line[0] != key[0] || (key[1] && line[1] != key[1]))
        return false;
    char format[160];
    // The doubled percent sign leaves a single %f after the key, so the text becomes the pattern
    // for the sscanf below.
    snprintf(format, sizeof(format), "%s: %%f", key);
    float read = 0;
    if (sscanf(line, format, &read) == 1 && value)
        *value = read;
    return true;
}

// Stores the values of every line that belongs to the family of code. With secondFile set it also
// marks which values were found, in the layoutSecond fields.
void GenClass::GameLayoutsReadLines(const char *code, const std::vector<std::string> &lines, char secondFile)
{
    const char *owner = "GenClass::GameLayoutsReadLines";
    char *key = (char *)EngMalloc(128, owner, 1);
    char *format = (char *)EngMalloc(128, owner, 1);
    if (!key || !format)
    {
        if (key)
            EngFree(key, 0, owner);
        if (format)
            EngFree(format, 0, owner);
        return;
    }
    // Only the family's own games read a line: found once, not for each of the file's hundreds
    // of lines over the table's hundred games.
    const char *family = GameLayoutsGetLayoutGameCode(code);
    int members[GEN_NUM_GAMES], num_members = 0;
    for (int n = 0; n < GEN_NUM_GAMES; n++)
        if (strcmp(FullGameList[n].code, family) == 0)
            members[num_members++] = n;
    int start = 0;
    for (const std::string &text : lines)
    {
        const char *line = text.c_str();
        for (int m = 0; m < num_members; m++)
        {
            const int n = members[m];
            // start is the table number of the last game matched, so from then on members that
            // stand earlier in the table are passed over.
            if (n < start)
                continue;
            const char *name = GetFullListGameFilenameFromNum(n);
            const size_t name_length = strlen(name);
            // The underscore must follow the name directly; otherwise a game named AB would also
            // take the lines of one named ABC.
            if (strncmp(line, name, name_length) != 0 || line[name_length] != '_')
                continue;
            snprintf(key, 128, "%s_CS", name);
            if (strstr(line, key))
            {
                snprintf(format, 128, "%s: %%f %%f", key);
                float second = 0;
                // The second number is read and dropped, and a line with only one still sets the
                // scale. If none can be read, the scale keeps the value it had.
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
                    // Holds the highest index plus one, not the number of lines: with only X_0 and
                    // X_3 present it is 4, and positions 1 and 2 stay 0.
                    if (layoutNumXVars < i + 1)
                        layoutNumXVars = i + 1;
                    if (secondFile)
                    {
                        layoutSecondXVars[i] = 1;
                        // Unlike layoutNumXVars, this goes up by one for each match.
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
    EngFree(key, 0, owner);
    EngFree(format, 0, owner);
}

// Games that share a layout are mapped to the one whose lines they use, for example PEEK to OSMO.
// A code not in the map is its own family, and null is handed back. The result is not looked up
// again, so a family code must not itself stand among the codes of another row.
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
    // Rows with fewer than five codes are filled up with null pointers, hence the null test before
    // the comparison.
    for (auto &row : map)
        for (const char *c : row.codes)
            if (c && strcmp(c, code) == 0)
                return row.family;
    return code;
}

// Gives 0 for an index past the highest one loaded. A stored position can be 0 as well, so the
// result alone does not show whether the value exists.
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

// Loads the current game's values again and stays quiet when no game is chosen yet.
void GenClass::ReloadGameLayout()
{
    LoadGameLayout(nullptr, 0);
}

// A missing mwin is only reported; the layout comes from the engine call either way.
_EngLayout GenClass::GetLayout()
{
    // The toolkit always lays its screens out for the desktop on this platform.
    if (!mwin)
        DebugError(ENG_FUNC, "No MWin.");
    return EngLayoutGetLayout(-1);
}
