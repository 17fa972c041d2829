// The recordings list (see VideosList.h).

#include "screens/extras/VideosList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "rules/GenClass.h"
#include "screens/extras/ExtrasHost.h"
#include "screens/options/OptionsHost.h"

namespace
{
// Accepts names holding ".rec" in lower case, the same text at which DoUpdateList cuts the name.
char VideosRecFilter(int, const char *name, const char *, void *)
{
    return name && strstr(name, ".rec") != nullptr;
}
} // namespace

// DoUpdateList uses m_game without testing it and relies on this check.
Videos::Videos(const MWinGame &game) : m_game(game)
{
    DebugExitIfFalse(bool(game), ENG_FUNC, "No game_p.");
}

// Drops spaces and punctuation, then maps an old name to the current one, ignoring case. "Las
// Vegas Easier" becomes "LasVegasEasier" and then "LasVegas2". A null name gives empty text, and a
// long one is cut to fit the buffer.
void Videos::GameFilenameFromRecordingName(const char *name, char *out, int size)
{
    if (!out || size <= 0)
        return;
    int n = 0;
    // The cast matters because isalnum is undefined for the negative values a plain char can hold.
    for (const char *p = name ? name : ""; *p && n < size - 1 && n < 640; p++)
        if (isalnum((unsigned char)*p))
            out[n++] = *p;
    out[n] = 0;
    static const char *const renames[][2] = {
        {"SpidersCrossingTripleDeck", "SpidersCrossingTD"},
        {"KlondikeEasier", "Klondike2"},
        {"LasVegasEasier", "LasVegas2"},
    };
    for (const auto &r : renames)
        if (!strcasecmp(out, r[0]))
        {
            snprintf(out, (size_t)size, "%s", r[1]);
            break;
        }
}

// Clears first because DoUpdateList appends. Pointers got earlier from GetVideoInfo are invalid
// after this call. The sort compares bytes, so capitals come before small letters, and recordings
// of the same game keep their folder order.
bool Videos::UpdateList(int kind)
{
    m_list.clear();
    DoUpdateList(kind);
    std::stable_sort(m_list.begin(), m_list.end(), [](const _VideoFileInfo &a, const _VideoFileInfo &b) {
        return strcmp(a.displayName, b.displayName) < 0;
    });
    return !m_list.empty();
}

// An unknown kind, a missing host object or a missing folder adds nothing, which UpdateList then
// reports as an empty list.
void Videos::DoUpdateList(int kind)
{
    if (kind < 0 || kind > 2)
        return;
    VideoPlayback *playback = m_game.Get<ExtrasHost>()->GetVideoPlayback();
    GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass();
    if (!playback || !gen)
        return;
    const char *folder = playback->GetRecordingsFolder(kind, 0);
    if (!folder || !folder[0] || !EngFileDirectoryExists(folder))
        return;
    DirList list;
    if (!list.OpenDir(folder, VideosRecFilter, nullptr) || !list.PrepareToGetFilenamesInDir())
        return;
    // An empty name, not a null one, marks the end of the folder.
    for (const char *name = list.GetNextFilenameInDir(); *name; name = list.GetNextFilenameInDir())
    {
        char base[128];
        snprintf(base, sizeof(base), "%s", name);
        if (char *ext = strstr(base, ".rec"))
            *ext = 0;
        char file[641];
        GameFilenameFromRecordingName(base, file, sizeof(file));
        const int num = gen->GamesGetFullListGameNumFromFilenameCaseInsensitive(file);
        // A recording that matches no known game is left out, so the list can be shorter than the
        // folder.
        if (num < 0)
            continue;
        _VideoFileInfo info;
        memset(&info, 0, sizeof(info));
        snprintf(info.filename, sizeof(info.filename), "%s", base);
        info.dirType = kind;
        snprintf(info.gameCode, sizeof(info.gameCode), "%s", gen->GetFullListGameCodeFromNum(num));
        char token[96];
        snprintf(token, sizeof(token), "GN_%s", gen->GetFullListGameFilenameFromNum(num));
        const char *display = EngLanguagesGetString(token, 0);
        // The name falls back in steps: the translated one, the game's own name, and at last the
        // file name.
        if (!display || !display[0])
            display = gen->GetFullListGameName(num);
        if (!display)
            display = "";
        snprintf(info.displayName, sizeof(info.displayName), "%.63s", display[0] ? display : base);
        char path[1024];
        snprintf(path, sizeof(path), "%s/%s", folder, name);
        // Whole kilobytes, rounded down: 1500 bytes give 1 and 900 bytes give 0.
        info.sizeKB = (EngInt32)(EngFileGetFileSize(path, 0) >> 10);
        m_list.push_back(info);
    }
    list.CloseDir();
}

// The pointer leads into the list itself, so a caller that needs the entry past the next
// UpdateList or FreeList must copy it, as WatchCB does.
const _VideoFileInfo *Videos::GetVideoInfo(int index) const
{
    if (index < 0 || index >= (int)m_list.size())
    {
        DebugError(ENG_FUNC, "Invalid num %d (%d)", index, (int)m_list.size());
        return nullptr;
    }
    return &m_list[(size_t)index];
}
