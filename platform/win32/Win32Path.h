#pragma once
// The program's names of files and the system's. The program joins paths with '\' and keeps
// its texts (player, deck and board names among them) in 8-bit ISO 8859-1; the system's file
// names are '/'-separated UTF-8. Paths that come from the system (the home folder, a folder the
// player chose in the file chooser) reach the program as UTF-8 and must come back unchanged, so
// the mapping keeps every well-formed UTF-8 sequence of two or more bytes as it is and encodes
// every other byte from 0x80 up as the ISO 8859-1 letter it stands for. A name typed in the
// program whose ISO 8859-1 bytes happen to form a UTF-8 sequence ("Ã©") is the one name that
// does not come back as typed; the name checks of the program keep such pairs out.

#include <string>

// The system's form of a program path: '\' becomes '/', ISO 8859-1 letters become UTF-8.
std::string Win32SystemPath(const char *path);
// The program's form of a name the system gave (a directory entry): every UTF-8 sequence of
// a letter up to U+00FF becomes that one byte; any other sequence, and any byte that is not
// well-formed UTF-8, stays as it is.
std::string Win32ProgramName(const char *name);
// True when the program's form of a system name leads back to that same name. A name that is
// not UTF-8 (written in another encoding by another program), or whose program form reads as
// another UTF-8 name, does not: the program could list it but never open it.
bool Win32NameComesBack(const char *name);
// The length (2 to 4) of the well-formed UTF-8 sequence of more than one byte that starts at
// text, or 0 when none starts there.
int Win32Utf8SequenceLength(const unsigned char *text);
