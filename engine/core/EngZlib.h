#pragma once
// The encoder of payloads sent to the web services: Blowfish (ECB, key of the caller),
// zlib at level 9, then base64 made safe for a URL or a form field ('+' -> '-', '/' -> '.',
// '=' -> '_'). The keys are settings of the callers; nothing here stores one.

// A new text (EngFree it): the first prefix_length characters of prefix, then the encoded
// payload. The payload must be at least 8 bytes and the key at least 8 characters long.
// flag is not used. Null on failure.
char *EngZlibEncryptCompressAndEncodeToBase64Data(const char *key, const void *data, unsigned length,
                                                  char flag, unsigned prefix_length, const char *prefix);
// One-shot compression into the zlib format (header, deflate data, Adler-32). *dst_size is
// the capacity on entry and the compressed length on success. A negative level means 9.
char EngZlibDeflateData(const char *src, unsigned src_size, char *dst, unsigned *dst_size, int level);
// '+' -> '-', '/' -> '.', '=' -> '_' in place.
void EngZlibMakeBase64UrlSafe(char *text);
// The largest size the one-shot compression can give for src_size bytes (zlib's compressBound).
unsigned EngZlibCompressBound(unsigned src_size);
