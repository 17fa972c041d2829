#pragma once
// Videos: the list of recorded games that can be watched, one folder kind at a time (the
// tutorial videos or the sample games), sorted by the games' display names.

#include <vector>

#include "mwin/MWinGame.h"
#include "screens/extras/VideosPlayback.h"

class Videos
{
public:
    // Keeps a copy of the game's hosts; fatal without any.
    explicit Videos(const MWinGame &game);

    // Rebuilds the list from the folder of a kind; false when it ends up empty.
    bool UpdateList(int kind);
    // Scans the folder of one kind and appends its entries.
    void DoUpdateList(int kind);
    // The entry, or null ("Invalid num").
    const _VideoFileInfo *GetVideoInfo(int index) const;
    int GetNumEntries() const { return (int)m_list.size(); }
    void FreeList() { m_list.clear(); }

    // The game file name a recording's file name stands for: letters and digits only, with the
    // older names of three games renamed.
    static void GameFilenameFromRecordingName(const char *name, char *out, int size);

private:
    MWinGame m_game;
    std::vector<_VideoFileInfo> m_list;
};
