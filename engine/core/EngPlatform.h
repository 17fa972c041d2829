#pragma once
// The platform questions that portable code asks. Constants on this platform: a desktop,
// form factor 0, named "Windows".

char EngPlatformIsDesktop();
// 0 here; phones and tablets have other values (2 = tablet).
char EngPlatformGetFormFactor();
char EngPlatformIsTablet();
// The name written into the log banner and the log viewer's copied text.
const char *EngPlatformGetName();

// Compares exactly n characters as signed chars with A-Z folded to a-z: -1 at the first
// character where a is smaller, 1 where it is greater, 0 when all n are equal. It does not
// stop at a terminator, so n must not exceed either text. -1 for a null argument.
int EngStrnicmp(const char *a, const char *b, unsigned n);
