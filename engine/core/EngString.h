#pragma once
// Bounded string copies and substring search.

// Copies at most size-1 characters and always terminates; null for a null dst.
char *EngSafeStrcpy(char *dst, const char *src, unsigned size);
// True for 0, tab, line feed, carriage return and blank.
char EngStrIsWordEnd(char c);
// First occurrence of find in str; with whole_word the match must end at a word end.
const char *EngStrStr(const char *str, const char *find, char whole_word);
char *EngStrStr(char *str, const char *find, char whole_word);
const char *EngStrIStr(const char *str, const char *find, char whole_word);
char *EngStrIStr(char *str, const char *find, char whole_word);
const char *EngStrOrNone(const char *s);
// The four characters of a code in a shared buffer that the next call overwrites.
const char *EngMainFourCharsToString(unsigned code);
