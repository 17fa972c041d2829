/*
 * Encrypts and decrypts fixed-length records with AES in counter mode, in memory, as whole files
 * or inside an open file, and has a separate Blowfish routine that takes its own key.
 * EngEncryptionInit must succeed first, since it fills the key and cipher index that the record
 * functions share. Writers go through EngEncryptionEncrypt, which returns the vector and cipher
 * text as one block, and then store that block. Readers fetch the same n + 16 bytes into a scratch
 * buffer, decrypt there and copy out only a complete result.
 */
#include "engine/core/EngEncryption.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngRandom.h"

#include <tomcrypt.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
const unsigned kIvSize = 16;
const unsigned kKeySize = 16;
// Room for the vector and the zero byte behind the plain text.
const unsigned kLargestRecord = UINT_MAX - kIvSize - 1;

unsigned char key[kKeySize];
char setup = false;
int cipher_index = -1;

// Counter mode as the files use it: the counter is the whole block, least significant
// byte first, and block 0 of the key stream is the cipher of the vector itself.
int StartCounterMode(const unsigned char *iv, symmetric_CTR *ctr)
{
    // The 0 asks the library for the cipher's default number of rounds. Encryption and decryption
    // both start here, so key, counter direction and counter width cannot drift apart between
    // them.
    return ctr_start(cipher_index, iv, key, (int)kKeySize, 0, CTR_COUNTER_LITTLE_ENDIAN, ctr);
}

} // namespace

// All checks come before the first change to the shared state, so a refused password leaves an
// earlier key in use. Registering the same cipher again is harmless: the library returns the slot
// it already has.
char EngEncryptionInit(const char *password)
{
    size_t length = password ? strlen(password) : 0;
    if (length < 1 || length > kKeySize)
    {
        DebugError(ENG_FUNC, "Invalid password");
        return false;
    }
    int index = register_cipher(&aes_desc);
    if (index < 0 || find_cipher("aes") < 0)
    {
        DebugError(ENG_FUNC, "Error registering cipher.");
        return false;
    }
    // Clearing first matters on a second call: after a 16-character password, "abc" must give 3
    // bytes of text and 13 zero bytes, not the tail of the old key.
    memset(key, 0, sizeof(key));
    memcpy(key, password, length);
    cipher_index = index;
    setup = true;
    return true;
}

char EngEncryptionIsSetup()
{
    return setup;
}

// The vector is drawn straight into the first 16 bytes of the result and the cipher text follows
// it, so a record of 100 bytes yields a block of 116. Each failure after the allocation frees the
// block, so the caller owns something only when the result is not null.
unsigned char *EngEncryptionEncrypt(const void *data, unsigned n)
{
    if (!setup)
    {
        DebugError(ENG_FUNC, "Encryption not setup");
        return nullptr;
    }
    if (!data || n == 0 || n > kLargestRecord)
    {
        DebugError(ENG_FUNC, "Invalid data");
        return nullptr;
    }
    unsigned char *out = (unsigned char *)EngMalloc(n + kIvSize, "EngEncryptionEncrypt", false);
    if (!out)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    // A predictable vector would repeat the key stream across files.
    if (EngRandomGetSystemRandomBytes(out, kIvSize) != 0)
    {
        DebugError(ENG_FUNC, "Could not get random bytes for the initialisation vector");
        EngFree(out, false, "EngEncryptionEncrypt");
        return nullptr;
    }
    symmetric_CTR ctr;
    int err = StartCounterMode(out, &ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_start error: %s", error_to_string(err));
        EngFree(out, false, "EngEncryptionEncrypt");
        return nullptr;
    }
    err = ctr_encrypt((const unsigned char *)data, out + kIvSize, n, &ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_encrypt error: %s", error_to_string(err));
        ctr_done(&ctr);
        EngFree(out, false, "EngEncryptionEncrypt");
        return nullptr;
    }
    err = ctr_done(&ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_done error: %s", error_to_string(err));
        EngFree(out, false, "EngEncryptionEncrypt");
        return nullptr;
    }
    return out;
}

char EngEncryptionDecrypt(unsigned char *buffer, unsigned n)
{
    if (!setup)
    {
        DebugError(ENG_FUNC, "Encryption not setup");
        return false;
    }
    if (!buffer || n == 0 || n > kLargestRecord)
    {
        DebugError(ENG_FUNC, "Invalid data");
        return false;
    }
    unsigned char iv[kIvSize];
    // The vector is copied out because the first decrypted block is written over its place in the
    // buffer.
    memcpy(iv, buffer, kIvSize);
    symmetric_CTR ctr;
    int err = StartCounterMode(iv, &ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_start error: %s", error_to_string(err));
        return false;
    }
    err = ctr_setiv(iv, kIvSize, &ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_setiv error: %s", error_to_string(err));
        ctr_done(&ctr);
        return false;
    }
    // Plain text goes to the front of the buffer: decrypt strictly front to back, one
    // block at a time, so that no cipher byte is overwritten before it is read.
    for (unsigned done = 0; done < n; done += kIvSize)
    {
        // With n = 20 the first round reads bytes 16 to 31 and writes 0 to 15, the second reads 32
        // to 35 and writes 16 to 19. Only the last round may be shorter than 16, as the key stream
        // runs on in ctr between calls.
        unsigned chunk = n - done < kIvSize ? n - done : kIvSize;
        unsigned char block[kIvSize];
        memcpy(block, buffer + kIvSize + done, chunk);
        err = ctr_decrypt(block, buffer + done, chunk, &ctr);
        if (err != CRYPT_OK)
        {
            DebugError(ENG_FUNC, "ctr_decrypt error: %s", error_to_string(err));
            ctr_done(&ctr);
            return false;
        }
    }
    buffer[n] = 0;
    err = ctr_done(&ctr);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "ctr_done error: %s", error_to_string(err));
        return false;
    }
    return true;
}

char EngEncryptionEncryptAndWriteToFile(const char *path, const void *data, unsigned n)
{
    if (!path || !path[0])
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    unsigned char *encrypted = EngEncryptionEncrypt(data, n);
    if (!encrypted)
        return false;
    // Through the whole-file writer: a failed write leaves the old record file as it was.
    char ok = EngFileOpenWriteAndClose(path, false, encrypted, n + kIvSize);
    EngFree(encrypted, false, "EngEncryptionEncryptAndWriteToFile");
    return ok;
}

char EngEncryptionEncryptAndWriteToOpenFile(EngFile *file, const void *data, unsigned n)
{
    if (!file)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    unsigned char *encrypted = EngEncryptionEncrypt(data, n);
    if (!encrypted)
        return false;
    // There is no way back here as there is with a whole file: a write that fails midway can leave
    // part of the record in the file.
    char ok = file->Write(encrypted, n + kIvSize);
    EngFree(encrypted, false, "EngEncryptionEncryptAndWriteToOpenFile");
    return ok;
}

// Reads n + 16 bytes, decrypts them and only then copies the n bytes of plain text out.
static char ReadAndDecrypt(EngFile *file, void *output, unsigned n, char complain)
{
    // The sum cannot wrap round, because both callers have refused n above kLargestRecord.
    unsigned char *buffer = (unsigned char *)EngMalloc(n + kIvSize + 1, "EngEncryptionReadAndDecrypt", false);
    if (!buffer)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    char ok = file->Read(buffer, n + kIvSize, complain) && EngEncryptionDecrypt(buffer, n);
    if (ok)
        memcpy(output, buffer, n);
    // The buffer may hold plain text, so it is overwritten after success and failure alike before
    // it goes back to the heap.
    memset(buffer, 0, n + kIvSize + 1);
    EngFree(buffer, false, "EngEncryptionReadAndDecrypt");
    return ok;
}

char EngEncryptionReadFromFileAndDecrypt(const char *path, void *output, unsigned n)
{
    if (!path || !path[0] || !output || n == 0)
        return false;
    if (n > kLargestRecord)
    {
        DebugError(ENG_FUNC, "Invalid data");
        return false;
    }
    // With no length stored in the file, the size is the one sign that it holds this kind of
    // record: n = 100 accepts exactly 116 bytes.
    if (EngFileGetFileSize(path, false) != n + kIvSize)
    {
        DebugError("EERFD", "Bad size in file <%s>", path);
        return false;
    }
    EngFile file;
    if (!file.OpenForReading(path, false, true))
        return false;
    char ok = ReadAndDecrypt(&file, output, n, true);
    file.Close();
    return ok;
}

char EngEncryptionReadFromOpenFileAndDecrypt(EngFile *file, void *output, unsigned n)
{
    if (!file || !output || n == 0 || n > kLargestRecord)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // Without complain only a read that gets nothing is quiet, which is the normal end of a
    // sequence. A record cut short is still reported by EngFile::Read.
    return ReadAndDecrypt(file, output, n, false);
}

char EngEncryptionEncryptDataUsingBlowfishEncryption(const char *key_text, void *data, unsigned length)
{
    if (!data || length < 8)
    {
        DebugError(ENG_FUNC, "Invalid data (must be at least 8 bytes long).");
        return false;
    }
    size_t key_length = key_text ? strlen(key_text) : 0;
    if (key_length < 8)
    {
        DebugError(ENG_FUNC, "Invalid key.");
        return false;
    }
    symmetric_key schedule;
    // Only the lower limit of the key length is tested above; a key longer than Blowfish allows is
    // refused by the setup call and reported below.
    int err = blowfish_setup((const unsigned char *)key_text, (int)key_length, 0, &schedule);
    if (err != CRYPT_OK)
    {
        DebugError(ENG_FUNC, "Invalid key. (%s)", error_to_string(err));
        return false;
    }
    unsigned char *bytes = (unsigned char *)data;
    // For a length of 20 the blocks at 0 and 8 are encrypted and bytes 16 to 19 stay plain. Should
    // a block fail, those before it are already changed.
    for (unsigned i = 0; i + 8 <= length; i += 8)
    {
        err = blowfish_ecb_encrypt(bytes + i, bytes + i, &schedule);
        if (err != CRYPT_OK)
        {
            DebugError(ENG_FUNC, "blowfish_ecb_encrypt error: %s", error_to_string(err));
            zeromem(&schedule, sizeof(schedule));
            return false;
        }
    }
    zeromem(&schedule, sizeof(schedule));
    return true;
}
