#pragma once
// What the video screens (the recordings list and the video player) ask of the recorded-game
// player of the game application, and one entry of the recordings list.

#include "engine/core/EngTypes.h"

class MWinButton;

// Folder kinds of recordings.
enum _AnimPlayerDirType
{
    ANIMPLAYER_DIR_TUTORIALS = 0,
    ANIMPLAYER_DIR_SAMPLES = 1,
    ANIMPLAYER_DIR_USER = 2,
};

// One entry of the recordings list.
struct _VideoFileInfo
{
    char filename[128]; // as found in the folder, without ".rec"
    EngInt32 dirType;   // _AnimPlayerDirType
    char gameCode[5];
    char displayName[64];
    EngInt32 sizeKB;
};

typedef void (*VideoPlaybackStartCB)(void *data);

class VideoPlayback
{
public:
    virtual ~VideoPlayback() = default;
    // The folder of a kind of recordings.
    virtual const char *GetRecordingsFolder(int dirType, char userFolder) = 0;
    // Stops any playback and plays an entry's recording, started from the recordings screen;
    // startCB runs once the recorded game is dealt. False (nothing started) when it cannot.
    virtual bool WatchVideo(const _VideoFileInfo *info, VideoPlaybackStartCB startCB, void *data) = 0;
    // Confines the playback to a control's screen area shrunk by the insets; the title control
    // shows the recording's title.
    virtual void SetViewportFromButton(MWinButton *title, MWinButton *view, float ix, float iy) = 0;
    virtual bool TogglePause() = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetLoop(bool on) = 0;
    virtual bool GetLoop() const = 0;
    virtual int GetSpeed() const = 0;
    virtual int GetMaxSpeed() const = 0;
    virtual int ChangeSpeed(signed char step) = 0;
    virtual void RestartPlayback() = 0;
};
