#pragma once
// ExtrasHost: what the video screens (recordings list and video player) ask of the game, beside
// PlayersHost and OptionsHost.

class VideoPlayback;
class Videos;

class ExtrasHost
{
public:
    // The recorded-game player as the video screens drive it, and the recordings list; null
    // while the game has none.
    virtual VideoPlayback *GetVideoPlayback() = 0;
    virtual Videos *GetVideosList() = 0;

protected:
    ~ExtrasHost() = default;
};
