#pragma once
// Cryptographic random bytes from the system.

// Fills count bytes; false (buffer contents unspecified) when the system source fails.
char Win32RandomGetBytes(void *buffer, unsigned count);
