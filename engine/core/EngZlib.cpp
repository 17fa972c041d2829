/*
 * Turns a payload into text that can travel in a URL: a copy is encrypted, compressed and encoded
 * to base64 behind an optional prefix, and then three characters are replaced. Each step feeds the
 * next, and a failure at one of them gives null. The compression can also be called alone, with
 * the caller supplying the output buffer and its capacity.
 */
#include "engine/core/EngZlib.h"

#include "engine/core/EngBase64.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>

// The zlib interface version the stream record is declared against.
static const char *const kZlibVersion = "1.2.5";

char EngZlibDeflateData(const char *src, unsigned src_size, char *dst, unsigned *dst_size, int level)
{
    if (!src || !dst || !dst_size)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const char *version = zlibVersion();
    // Only the first character of the version must match; another 1.x version merely gives a note.
    if (!version || version[0] != '1')
    {
        DebugError(ENG_FUNC, "incopatible zlib versions (%s vs %s)", version ? version : "", kZlibVersion);
        return false;
    }
    if (strcmp(version, kZlibVersion) != 0)
        DebugNoteWithName(ENG_FUNC, "warning: different zlib version (%s vs %s)", version, kZlibVersion);

    z_stream stream;
    memset(&stream, 0, sizeof(stream));
    int err = deflateInit_(&stream, level < 0 ? 9 : level, kZlibVersion, (int)sizeof(z_stream));
    if (err != Z_OK)
    {
        DebugError(ENG_FUNC, "deflateInit() error %d", err);
        return false;
    }
    stream.next_in = (Bytef *)src;
    stream.avail_in = src_size;
    stream.next_out = (Bytef *)dst;
    stream.avail_out = *dst_size;
    // The whole input goes in with one Z_FINISH call, so only Z_STREAM_END means a complete
    // stream. Z_OK or Z_BUF_ERROR means that the output space ran out first.
    err = deflate(&stream, Z_FINISH);
    if (err == Z_STREAM_END)
    {
        if (stream.avail_in != 0)
        {
            DebugError(ENG_FUNC, "deflate() internal error 1");
            deflateEnd(&stream);
            return false;
        }
        uLong total = stream.total_out;
        err = deflateEnd(&stream);
        if (err != Z_OK)
        {
            DebugError(ENG_FUNC, "deflateEnd() error: %d", err);
            return false;
        }
        if (total > *dst_size)
        {
            DebugError(ENG_FUNC, "deflate() internal error 2");
            return false;
        }
        *dst_size = (unsigned)total;
        return true;
    }
    deflateEnd(&stream);
    if (err == Z_OK || err == Z_BUF_ERROR)
        DebugError(ENG_FUNC, "out buffer not big enough");
    else
        DebugError(ENG_FUNC, "deflate() error %d", err);
    return false;
}

void EngZlibMakeBase64UrlSafe(char *text)
{
    if (!text)
        return;
    // The replacements do not occur in standard base64, so the change can be undone: "ab+/="
    // becomes "ab-._" here.
    for (; *text; text++)
    {
        if (*text == '+')
            *text = '-';
        else if (*text == '/')
            *text = '.';
        else if (*text == '=')
            *text = '_';
    }
}

namespace
{
// Frees a work buffer on each way out of the encoder, so the early returns need no clean-up.
struct FreeBlock
{
    void operator()(void *p) const { EngFree(p, false, "EngZlibEncryptCompressAndEncodeToBase64Data"); }
};
using Block = std::unique_ptr<char, FreeBlock>;
} // namespace

char *EngZlibEncryptCompressAndEncodeToBase64Data(const char *key, const void *data, unsigned length,
                                                  char flag, unsigned prefix_length, const char *prefix)
{
    const char *owner = "EngZlibEncryptCompressAndEncodeToBase64Data";
    if (!key)
    {
        DebugError(ENG_FUNC, "No cipher");
        return nullptr;
    }
    if (!data || length == 0)
    {
        DebugError(ENG_FUNC, "No data.");
        return nullptr;
    }
    if ((prefix_length && !prefix) || (prefix && !prefix_length))
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    // Keeps 2 * length + 1 below within 32 bits: the largest length, 2147483647, gives 4294967295.
    // A prefix shorter than prefix_length is refused, since memcpy would read past its end.
    if (length > (UINT_MAX - 1) / 2 || (prefix && strnlen(prefix, prefix_length) < prefix_length))
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }

    Block plain((char *)EngMalloc(length + 1, owner, true));
    if (!plain)
        return nullptr;
    // The encryption works in place, so it gets a copy and the caller's data stays as it was.
    memcpy(plain.get(), data, length);
    if (!EngEncryptionEncryptDataUsingBlowfishEncryption(key, plain.get(), length))
    {
        DebugError(ENG_FUNC, "Could not encrpyt data.");
        return nullptr;
    }

    // Encrypted bytes hardly shrink and zlib adds a header and a checksum, so the output can be
    // longer than the input. The variable is the capacity going in and the compressed length
    // afterwards.
    unsigned compressed_size = 2 * length;
    Block compressed((char *)EngMalloc(compressed_size + 1, owner, true));
    if (!compressed)
        return nullptr;
    if (!EngZlibDeflateData(plain.get(), length, compressed.get(), &compressed_size, 9))
    {
        DebugError(ENG_FUNC, "Could not delfate data.");
        return nullptr;
    }

    std::unique_ptr<EngBase64> base64(EngBase64::Create());
    if (!base64)
    {
        DebugError(ENG_FUNC, "No base64.");
        return nullptr;
    }
    unsigned encoded_length = EngBase64::GetEncodedLength(compressed_size);
    if (encoded_length == 0)
    {
        DebugError(ENG_FUNC, "No encoded data.");
        return nullptr;
    }
    char *out = (char *)EngMalloc(prefix_length + encoded_length + 1, owner, true);
    if (!out)
        return nullptr;
    if (prefix_length)
        memcpy(out, prefix, prefix_length);
    base64->Encode(compressed.get(), (int)compressed_size, out + prefix_length);
    out[prefix_length + encoded_length] = 0;
    // Starts behind the prefix, so a '+' or '=' in the prefix stays unchanged.
    EngZlibMakeBase64UrlSafe(out + prefix_length);
    return out;
}

unsigned EngZlibCompressBound(unsigned src_size)
{
    return static_cast<unsigned>(compressBound(src_size));
}
