// Whether the online services are set up, and the player's popup when they are not.

#include "screens/players/OnlineServices.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngSecuritySettings.h"
#include "mwin/MWin.h"

// The setting counts as an address once it holds one character that is neither a space nor a tab.
// A missing setting reads as "" and one of two spaces is skipped to its end, so both give false,
// as does a null name.
bool OnlineServiceIsSetUp(const char *address_setting)
{
    if (!address_setting)
        return false;
    const char *value = EngSecuritySettingsGetValue(address_setting, "");
    while (*value == ' ' || *value == '\t')
        value++;
    return *value != 0;
}

const char *OnlineServicesNotSetUpTitle()
{
    return EngLanguagesGetStringOrDefault("General_OnlineNotSetUpTitle", "ONLINE SERVICES");
}

const char *OnlineServicesNotSetUpText()
{
    return EngLanguagesGetStringOrDefault(
        "General_OnlineNotSetUp",
        "Online services are not set up in this copy of the game.\n\nThe world score lists, deck publishing, "
        "recommending\nand the new-version check each need the address of\ntheir service in the file Security.ini "
        "beside the game.");
}

const char *OnlineServicesNotSetUpLine()
{
    // The caller gets this static buffer, so it must not free it, and the next call writes over
    // it. A first line of 200 bytes would be cut to 159 and the closing zero.
    static char line[160];
    const char *text = OnlineServicesNotSetUpText();
    size_t n = strcspn(text, "\n");
    if (n >= sizeof(line))
        n = sizeof(line) - 1;
    memcpy(line, text, n);
    line[n] = 0;
    return line;
}

bool OnlineServiceCheckSetUp(MWin *mwin, const char *address_setting, const char *action)
{
    if (OnlineServiceIsSetUp(address_setting))
        return true;
    DebugNote("%s: online services are not set up (no %s).", action ? action : "Online", address_setting);
    // With another popup up the message is dropped, not queued, but the result is still false.
    if (mwin && !mwin->IsPopupOn())
        mwin->PopupMessage(OnlineServicesNotSetUpTitle(), OnlineServicesNotSetUpText());
    return false;
}
