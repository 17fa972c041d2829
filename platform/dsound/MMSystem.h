#pragma once
// RIFF files read chunk by chunk (the "mmio" functions): open, descend into a chunk, read from
// it, ascend out of it, close. Paths may use backslashes.
//
// Chunks are checked against the file: a chunk whose size reaches past its parent (or past the
// end of the file) is not found, so a damaged file fails at the descent instead of handing out a
// size the data does not have. Reads never go past the end of the chunk descended into last.

#include "platform/d3d9/D3D9Types.h"

typedef DWORD FOURCC;
typedef UINT MMRESULT;
struct MMIOFile;
typedef MMIOFile *HMMIO;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMIOERR_CANNOTOPEN = 259;
constexpr MMRESULT MMIOERR_CANNOTREAD = 261;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 263;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;

constexpr DWORD MMIO_READ = 0x0;
constexpr DWORD MMIO_ALLOCBUF = 0x10000;
constexpr UINT MMIO_FINDCHUNK = 0x10;
constexpr UINT MMIO_FINDRIFF = 0x20;
constexpr UINT MMIO_FINDLIST = 0x40;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d)
{
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) |
           (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}
constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

struct MMCKINFO
{
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
};

// Not filled by this layer; callers pass null.
struct MMIOINFO;

// Only reading is offered: null for any other mode or a file that does not open.
HMMIO mmioOpenA(const char *file, MMIOINFO *info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// flags 0: the chunk that starts at the current position. MMIO_FINDCHUNK: the next chunk of id
// chunk->ckid; MMIO_FINDRIFF / MMIO_FINDLIST: the next RIFF / LIST chunk of form chunk->fccType.
// Searches stay inside parent when given. On success the position is at the chunk's data (after
// the form type for RIFF and LIST) and chunk describes it.
MMRESULT mmioDescend(HMMIO file, MMCKINFO *chunk, const MMCKINFO *parent, UINT flags);
// Moves to the end of the chunk (and its pad byte).
MMRESULT mmioAscend(HMMIO file, MMCKINFO *chunk, UINT flags);
// Bytes read (fewer at the end of the current chunk or file), -1 on failure.
LONG mmioRead(HMMIO file, char *buffer, LONG count);
