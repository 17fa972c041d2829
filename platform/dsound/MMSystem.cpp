/*
 * Loads a whole RIFF file into memory and walks its chunks through a cursor and a stack of chunk
 * ends. Opening yields the handle that the other calls share; a descent finds a chunk header from
 * the cursor onwards, moves the cursor to its data and pushes its end. Reads and later descents
 * stop at the innermost end, so a sibling chunk is reachable only after ascending out of the
 * current one. Closing frees the handle and its data.
 */
#include "platform/dsound/MMSystem.h"
#include "platform/win32/Win32Path.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The whole file is held in memory: RIFF sound files are small, and every check of a chunk
// against the file's size is then exact.
struct MMIOFile
{
    std::vector<BYTE> data;
    DWORD position = 0;
    // Ends of the chunks descended into and not yet left, innermost last.
    std::vector<DWORD> ends;
};

namespace
{

// Larger files are refused at the open.
constexpr long kMaxFileBytes = 256L * 1024 * 1024;

// Little-endian, at any alignment. The caller must have checked that four bytes remain.
DWORD ReadU32(const BYTE *p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

DWORD CurrentLimit(const MMIOFile *f)
{
    // The cast cannot truncate, since the open refuses files above kMaxFileBytes.
    return f->ends.empty() ? static_cast<DWORD>(f->data.size()) : f->ends.back();
}

} // namespace

HMMIO mmioOpenA(const char *file, MMIOINFO *info, DWORD flags)
{
    // Only the low two bits choose the access mode, so MMIO_ALLOCBUF passes and has no effect.
    if (!file || !*file || info || (flags & 0x3) != MMIO_READ)
        return nullptr;
    const std::string path = Win32SystemPath(file);
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return nullptr;
    MMIOFile *f = new (std::nothrow) MMIOFile;
    bool ok = f != nullptr;
    long size = -1;
    if (ok && std::fseek(fp, 0, SEEK_END) == 0)
        size = std::ftell(fp);
    ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(fp, 0, SEEK_SET) == 0;
    if (ok)
    {
        // An allocation failure must not escape here, or the fp handle would stay open and f would
        // leak.
        try
        {
            f->data.resize(static_cast<size_t>(size));
        }
        catch (...)
        {
            ok = false;
        }
    }
    // An empty file opens successfully; descents into it then find no chunk.
    if (ok && size > 0)
        ok = std::fread(f->data.data(), 1, static_cast<size_t>(size), fp) == static_cast<size_t>(size);
    std::fclose(fp);
    if (!ok)
    {
        delete f;
        return nullptr;
    }
    return f;
}

MMRESULT mmioClose(HMMIO file, UINT flags)
{
    delete file;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioDescend(HMMIO file, MMCKINFO *chunk, const MMCKINFO *parent, UINT flags)
{
    if (!file || !chunk)
        return MMIOERR_CHUNKNOTFOUND;
    DWORD limit = CurrentLimit(file);
    if (parent)
    {
        unsigned long long parent_end =
            static_cast<unsigned long long>(parent->dwDataOffset) + parent->cksize;
        // A parent can only narrow the search, never widen it past the innermost open chunk.
        if (parent_end < limit)
            limit = static_cast<DWORD>(parent_end);
    }
    DWORD pos = file->position;
    for (;;)
    {
        // The first test keeps the unsigned subtraction from wrapping; the second ensures a full
        // 8-byte header.
        if (pos > limit || limit - pos < 8)
            return MMIOERR_CHUNKNOTFOUND;
        const BYTE *p = file->data.data() + pos;
        FOURCC id = ReadU32(p);
        DWORD size = ReadU32(p + 4);
        DWORD data_offset = pos + 8;
        // A chunk that claims more than its parent holds is damaged: nothing after it can be trusted.
        if (size > limit - data_offset)
            return MMIOERR_CHUNKNOTFOUND;
        bool list = id == FOURCC_RIFF || id == FOURCC_LIST;
        FOURCC type = 0;
        if (list)
        {
            if (size < 4)
                return MMIOERR_CHUNKNOTFOUND;
            type = ReadU32(p + 8);
        }
        bool match;
        if (flags & MMIO_FINDRIFF)
            match = id == FOURCC_RIFF && type == chunk->fccType;
        else if (flags & MMIO_FINDLIST)
            match = id == FOURCC_LIST && type == chunk->fccType;
        else if (flags & MMIO_FINDCHUNK)
            match = id == chunk->ckid;
        else
            match = true;
        if (match)
        {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = type;
            chunk->dwDataOffset = data_offset;
            chunk->dwFlags = 0;
            // A RIFF chunk at 0 with size 36 has its data at 8, the position at 12 after the form
            // type, and its end at 44.
            file->position = data_offset + (list ? 4 : 0);
            try
            {
                file->ends.push_back(data_offset + size);
            }
            catch (...)
            {
                return MMIOERR_CANNOTREAD;
            }
            return MMSYSERR_NOERROR;
        }
        // Chunks are padded to an even size.
        unsigned long long next = static_cast<unsigned long long>(data_offset) + size + (size & 1);
        if (next > limit)
            return MMIOERR_CHUNKNOTFOUND;
        pos = static_cast<DWORD>(next);
    }
}

MMRESULT mmioAscend(HMMIO file, MMCKINFO *chunk, UINT flags)
{
    if (!file || !chunk)
        return MMIOERR_CANNOTSEEK;
    unsigned long long end = static_cast<unsigned long long>(chunk->dwDataOffset) + chunk->cksize;
    end += chunk->cksize & 1;
    // The pad byte may be absent at the end of the file.
    if (end > file->data.size())
        end = file->data.size();
    // Leave this chunk and every chunk inside it.
    while (!file->ends.empty() && file->ends.back() <= chunk->dwDataOffset + chunk->cksize)
    {
        // A last child can end on the same byte as its parent. With ends 44 and 44, ascending from
        // the child pops one entry and leaves the parent open.
        bool was_this = file->ends.back() == chunk->dwDataOffset + chunk->cksize;
        file->ends.pop_back();
        if (was_this)
            break;
    }
    file->position = static_cast<DWORD>(end);
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char *buffer, LONG count)
{
    if (!file || count < 0 || (!buffer && count > 0))
        return -1;
    DWORD limit = CurrentLimit(file);
    // Ascending past a pad byte can leave the position one beyond the parent's end, where the
    // subtraction would wrap.
    DWORD available = file->position < limit ? limit - file->position : 0;
    DWORD n = static_cast<DWORD>(count) < available ? static_cast<DWORD>(count) : available;
    if (n)
        std::memcpy(buffer, file->data.data() + file->position, n);
    file->position += n;
    return static_cast<LONG>(n);
}
