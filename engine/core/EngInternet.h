#pragma once
// Reading a URL on the calling thread (blocking), for the few requests that wait for
// their answer. Direct connection, no cache, no user interface.

// The size an error text buffer passed to the readers must have; longer texts are cut.
#define ENG_INTERNET_ERROR_TEXT_SIZE 256

// Whether the internet can be reached at all; always true on this platform.
char EngInternetIsConnected();

// Reads url into buffer, which holds size bytes: at most size - 1 bytes of data followed
// by a zero. *length (when given) receives the bytes stored. On failure error_text (when
// given, ENG_INTERNET_ERROR_TEXT_SIZE bytes) receives error_prefix, " - " and the reason;
// a reply that does not fit fails with the reason "Reply larger than the buffer" and
// keeps what fitted. A negative time-out becomes 10 s.
char EngInternetReadURL(const char *url, char *buffer, unsigned size, int *length, char *error_text,
                        const char *error_prefix, int timeout_seconds);
char EngInternetConnectAndReadURL(const char *url, char *buffer, unsigned size, int *length, char *error_text,
                                  const char *error_prefix, int timeout_seconds);
