#pragma once
// The player-name rule that every player file operation applies before a name becomes part of a
// path, and that the new-player screen applies to what the player types.

// True when name is a valid player name shorter than bound characters. too_long (optional) is set
// when the name fails only for its length. Refused: no name, a leading NUL, tab or space, a
// trailing space or tab, any of \t{}[]|\/!@#$%^&*()_+:;"'<>,? , a reserved word anywhere
// (ignoring case), more than 2 full stops, spaces or hyphens.
char UserIsNameOk(const char *name, int bound, char *too_long);
