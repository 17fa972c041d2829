#include "screens/players/UserName.h"

#include <cstring>

#include "engine/core/EngString.h"

// Characters that no player name holds; the two separators among them keep every name inside
// the players' folder.
static const char kForbiddenCharacters[] = "\t{}[]|\\/!@#$%^&*()_+:;\"'<>,?";

static const char *const kReservedWords[] = {"quillfen", "qfmonitor", "qf monitor", "unset",
                                             "unselected", "not selected", "fuck", "shit",
                                             "cunt", "whore", "bastard", "fart"};

static int CountOf(const char *text, char c)
{
    int n = 0;
    for (; *text; text++)
        n += *text == c;
    return n;
}

bool UserIsNameOk(const char *name, int bound, bool *tooLong)
{
    if (tooLong)
        *tooLong = false;
    if (!name)
        return false;
    if (name[0] == 0 || name[0] == '\t' || name[0] == ' ')
        return false;
    const size_t length = strnlen(name, bound > 0 ? (size_t)bound : 0);
    if (bound <= 0 || length >= (size_t)bound)
    {
        if (tooLong)
            *tooLong = true;
        return false;
    }
    if (name[length - 1] == ' ' || name[length - 1] == '\t')
        return false;
    if (strpbrk(name, kForbiddenCharacters))
        return false;
    // A name becomes part of a file name: no parent-folder step, whatever the folder code does.
    if (strstr(name, ".."))
        return false;
    for (const char *word : kReservedWords)
        if (EngStrIStr(name, word, 0))
            return false;
    return CountOf(name, '.') <= 2 && CountOf(name, ' ') <= 2 && CountOf(name, '-') <= 2;
}
