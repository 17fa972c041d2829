// The player-name rule.

#include "game/UserNameCheck.h"

#include <cstring>

#include "engine/core/EngString.h"

namespace
{
// Refuses a name at the first test it fails: the ends and length first, then single characters,
// reserved words and separator counts.
const char *const user_name_forbidden_chars = "\t{}[]|\\/!@#$%^&*()_+:;\"'<>,?";

const char *const user_name_reserved_words[] = {
    "quillfen", "qfmonitor", "qf monitor", "unset", "unselected", "not selected",
    "fuck",     "shit",      "cunt",       "whore", "bastard",    "fart",
};

#define USER_NAME_MAX_EACH_SEPARATOR 2
} // namespace

char UserIsNameOk(const char *name, int bound, char *too_long)
{
    if (too_long)
        *too_long = false;
    if (!name)
        return false;
    if (name[0] == 0 || name[0] == '\t' || name[0] == ' ')
        return false;
    size_t length = strlen(name);
    // The bound includes the closing NUL: with 16, 15 characters pass and 16 fail. A negative
    // bound is caught before the cast would make it huge.
    if (bound <= 0 || length >= (size_t)bound)
    {
        // Length is judged before characters, so a long name with a forbidden character also
        // reports too_long.
        if (too_long)
            *too_long = true;
        return false;
    }
    char last = name[length - 1];
    if (last == ' ' || last == '\t')
        return false;
    int stops = 0, spaces = 0, hyphens = 0;
    for (size_t i = 0; i < length; i++)
    {
        if (strchr(user_name_forbidden_chars, name[i]))
            return false;
        stops += name[i] == '.';
        spaces += name[i] == ' ';
        hyphens += name[i] == '-';
    }
    // Words match inside longer ones, so "Farthing" is refused for "fart".
    for (const char *word : user_name_reserved_words)
    {
        if (EngStrIStr(name, word, false))
            return false;
    }
    return stops <= USER_NAME_MAX_EACH_SEPARATOR && spaces <= USER_NAME_MAX_EACH_SEPARATOR &&
           hyphens <= USER_NAME_MAX_EACH_SEPARATOR;
}
