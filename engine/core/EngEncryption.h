#pragma once
// Encrypted record files and the Blowfish routine of the web payloads.
//
// A record is one block of bytes laid out by its owner, stored as a 16-byte initialisation
// vector followed by the record encrypted with AES-128 in counter mode (little-endian
// counter over the whole block, block i of the key stream = AES of IV + i) under the one
// process-wide key. There is no header, length or check value: the reader must know the
// length n, and a file holding one record is exactly n + 16 bytes long. Nothing protects
// the contents, so every reader checks the fields of what it decrypted.

class EngFile;

// Sets the key from a password of 1 to 16 characters (padded with zero bytes to 16). A
// second call replaces the key. Failure leaves the state unchanged.
char EngEncryptionInit(const char *password);
char EngEncryptionIsSetup();

// A new block of n + 16 bytes (vector, then cipher text) that the caller frees with
// EngFree; null on failure. The vector comes from the system's cryptographic source.
unsigned char *EngEncryptionEncrypt(const void *data, unsigned n);
// buffer holds the vector and n bytes of cipher text and has room for n + 17 bytes: the n
// bytes of plain text are written to its front, followed by a zero byte.
char EngEncryptionDecrypt(unsigned char *buffer, unsigned n);

// Writes one record as a whole file through EngFileWriter: the old file stays as it was unless
// the new one is complete.
[[nodiscard]] char EngEncryptionEncryptAndWriteToFile(const char *path, const void *data, unsigned n);
// Writes one record at the file's current position (opened for writing or appending).
[[nodiscard]] char EngEncryptionEncryptAndWriteToOpenFile(EngFile *file, const void *data, unsigned n);
// Reads a file holding exactly one record of n bytes; any other file length is refused.
// The output is written only after a successful decryption.
char EngEncryptionReadFromFileAndDecrypt(const char *path, void *output, unsigned n);
// Reads the next record of n bytes at the file's position; fails quietly at the end of the
// file, so callers can read a sequence of records.
char EngEncryptionReadFromOpenFileAndDecrypt(EngFile *file, void *output, unsigned n);

// Encrypts data in place with Blowfish in ECB mode under key (a text of 8 to 56
// characters): every whole 8-byte block, as two big-endian 32-bit halves; a final part of
// fewer than 8 bytes stays as it is. data must be at least 8 bytes long.
char EngEncryptionEncryptDataUsingBlowfishEncryption(const char *key, void *data, unsigned length);
