#pragma once
// The player-name rule. Every player file operation applies it before a path is built (bound
// USER_NAME_BOUND_FILES), and the new-player screen applies it to what is typed
// (USER_NAME_BOUND_NEW_PLAYER).

#define USER_NAME_BOUND_FILES 32      // names of up to 31 characters
#define USER_NAME_BOUND_NEW_PLAYER 20 // names of up to 19 characters

// True when name may be a player's name: not empty, shorter than bound, no leading blank or
// trailing blank, none of the characters \t{}[]|\/!@#$%^&*()_+:;"'<>,?, no "..", none of the
// reserved words in any case, at most two full stops, two spaces and two hyphens. tooLong
// (optional) is set when the name was refused for its length alone.
bool UserIsNameOk(const char *name, int bound, bool *tooLong);
