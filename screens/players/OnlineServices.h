#pragma once
// Whether the game's online services are set up. Every service (the world score lists and their
// submission, deck publishing, recommending, the new-version check and its downloads) is reached
// at an address that is a setting of Security.ini; a copy of the game without that address has
// no such service, and then nothing goes online: the player is told once, plainly, instead.

class MWin;

// True when the address setting (Security.ini) names a service.
bool OnlineServiceIsSetUp(const char *address_setting);
// The sentence the player reads when a service is not set up.
const char *OnlineServicesNotSetUpTitle();
const char *OnlineServicesNotSetUpText();
// Its first line alone, for a line of a screen that stays empty without its service.
const char *OnlineServicesNotSetUpLine();
// True when the service is set up. Otherwise the log notes which action was not tried and the
// toolkit shows the "not set up" popup (when mwin is given and no other popup is up): false.
bool OnlineServiceCheckSetUp(MWin *mwin, const char *address_setting, const char *action);
