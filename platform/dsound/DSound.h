#pragma once
// The sound layer: a DirectSound-shaped object model of static sound buffers mixed by our own
// mixer into one SDL2 audio output, and the RIFF file reader (the "mmio" functions) that the
// engine reads WAVE files with.
//
// Buffers hold uncompressed PCM (8-bit unsigned or 16-bit signed, one or two channels). Each
// playing buffer is resampled from its current frequency to the output rate by linear
// interpolation and scaled by its volume (hundredths of a decibel, 0 full, -10000 silent);
// any number of buffers play at once.
//
// When no audio output can be opened (no sound card, or SDL's dummy driver refusing) the objects
// still work and play silently: positions do not advance.
//
// The output opens as the first buffer starts playing (before Play returns), with the primary
// buffer's format set by then, and closes again once it has mixed a second with nothing playing
// (an open output wakes every few milliseconds to mix silence); the next buffer started opens it
// again.
//
// Releasing the sound object releases every buffer it made; pointers to them are dead after.

#include "platform/d3d9/D3D9Types.h"

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

// --- Result codes ---
constexpr HRESULT DS_OK = 0;
constexpr HRESULT E_POINTER = D3D_MAKE_HRESULT(0x80004003);
constexpr HRESULT E_ACCESSDENIED = D3D_MAKE_HRESULT(0x80070005);
constexpr HRESULT CLASS_E_NOAGGREGATION = D3D_MAKE_HRESULT(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = D3D_MAKE_HRESULT(0x80040154);
constexpr HRESULT DSERR_ALLOCATED = D3D_MAKE_HRESULT(0x8878000A);
constexpr HRESULT DSERR_CONTROLUNAVAIL = D3D_MAKE_HRESULT(0x8878001E);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = D3D_MAKE_HRESULT(0x88780032);
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_PRIOLEVELNEEDED = D3D_MAKE_HRESULT(0x88780046);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_BADFORMAT = D3D_MAKE_HRESULT(0x88780064);
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DSERR_NODRIVER = D3D_MAKE_HRESULT(0x88780078);
constexpr HRESULT DSERR_ALREADYINITIALIZED = D3D_MAKE_HRESULT(0x88780082);
constexpr HRESULT DSERR_NOAGGREGATION = CLASS_E_NOAGGREGATION;
constexpr HRESULT DSERR_BUFFERLOST = D3D_MAKE_HRESULT(0x88780096);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = D3D_MAKE_HRESULT(0x887800A0);
constexpr HRESULT DSERR_UNINITIALIZED = D3D_MAKE_HRESULT(0x887800AA);
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DSERR_ACCESSDENIED = E_ACCESSDENIED;
constexpr HRESULT DSERR_BUFFERTOOSMALL = D3D_MAKE_HRESULT(0x887800B4);
constexpr HRESULT DSERR_DS8_REQUIRED = D3D_MAKE_HRESULT(0x887800BE);
constexpr HRESULT DSERR_OBJECTNOTFOUND = D3D_MAKE_HRESULT(0x88781161);

// --- Constants ---
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;

constexpr WORD WAVE_FORMAT_PCM = 1;

// --- Records ---
struct GUID
{
    DWORD data1;
    WORD data2, data3;
    BYTE data4[8];
};
typedef const GUID &REFIID;
extern const GUID IID_IDirectSound3DBuffer;
extern const GUID IID_IDirectSoundBuffer;

#pragma pack(push, 2)
// 18 bytes, as WAVE files and the engine's records lay it out.
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX layout");

struct DSBUFFERDESC
{
    DWORD dwSize; // sizeof(DSBUFFERDESC), 36
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX *lpwfxFormat;
    GUID guid3DAlgorithm;
};

// --- Objects ---
class IDSoundUnknown
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT QueryInterface(REFIID iid, void **out) = 0;

protected:
    virtual ~IDSoundUnknown() = default;
};

class IDirectSoundBuffer : public IDSoundUnknown
{
public:
    virtual HRESULT GetStatus(DWORD *status) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX *format, DWORD size, DWORD *written) = 0;
    // Primary buffer only: the output format of the mix.
    virtual HRESULT SetFormat(const WAVEFORMATEX *format) = 0;
    // Static buffers hand out the memory itself (one part; the second is always empty).
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void **part1, DWORD *bytes1, void **part2, DWORD *bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(void *part1, DWORD bytes1, void *part2, DWORD bytes2) = 0;
    virtual HRESULT GetCurrentPosition(DWORD *play, DWORD *write) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG *volume) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT GetFrequency(DWORD *frequency) = 0;
};

// The 3D settings of a buffer. They are kept; the mix is not positioned in space.
class IDirectSound3DBuffer : public IDSoundUnknown
{
public:
    virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT GetMode(DWORD *mode) = 0;
    virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
    virtual HRESULT GetMinDistance(float *distance) = 0;
    virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
    virtual HRESULT GetMaxDistance(float *distance) = 0;
};

class IDirectSound8 : public IDSoundUnknown
{
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC *desc, IDirectSoundBuffer **out,
                                      IDSoundUnknown *outer) = 0;
    virtual HRESULT Compact() = 0;
};

// The default output only (device must be null). Starts SDL's audio; the output itself opens
// with the first sound played, and without one the object still works silently.
HRESULT DirectSoundCreate8(const GUID *device, IDirectSound8 **out, IDSoundUnknown *outer);

// --- For tests and measurements ---
// When on, sound objects created afterwards open no audio output; their mix is pulled with
// DSoundMixForTesting instead. Off by default.
void DSoundSetManualOutputForTesting(bool manual);
// Mixes the next frames of output (interleaved 16-bit, the output's channel count) of the
// object. False when the object is null.
bool DSoundMixForTesting(IDirectSound8 *sound, short *out, int frames);
// The output's rate and channel count.
bool DSoundGetOutputFormat(IDirectSound8 *sound, int *rate, int *channels);
// Whether the object's audio output is open now.
bool DSoundIsOutputOpen(IDirectSound8 *sound);
// The linear gain of a volume in hundredths of a decibel (0 for -10000 and below).
float DSoundGainFromVolume(LONG volume);
