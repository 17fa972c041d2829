// The advert records (see GameAds.h).

#include "screens/extras/GameAds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPlatform.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"
#include "screens/extras/Updater.h"
#include "screens/extras/Various.h"

namespace
{
// Record classes of the table.
enum : unsigned
{
    // The classes are single bits, so one row can combine them: AD_DESKTOP | AD_DOWNLOAD |
    // AD_UPDATER is 1 + 64 + 128 = 193. Has tests them with a bitwise and, so a new class needs
    // the next free power of two.
    AD_DESKTOP = 1,   // offered on the desktop
    AD_PHONE = 2,
    AD_TABLET = 4,
    AD_ANDROID = 8,
    AD_BLACKBERRY = 16,
    // A class of its own, not a mask of the platform bits above: a row with AD_ALL does not answer
    // to AD_PHONE or AD_ANDROID.
    AD_ALL = 32,
    AD_DOWNLOAD = 64, // a desktop and a Mac download
    // Independent of AD_DOWNLOAD: the Mahjong row has an updater program but no direct download
    // link.
    AD_UPDATER = 128,
};

// The constant source text of one advert. A row's position in kAds is its advert number, which
// callers store, so inserting or moving a row changes the meaning of stored numbers and of the
// fixed range in GameAdsSetupAvailableAds.
struct _GameAdsInfo
{
    unsigned classes;
    const char *page_code;
    // Goes into the tell-a-friend query and also forms the file name of the Windows and Mac
    // downloads, so changing it changes those addresses too.
    const char *friend_code;
    // Either may be null. Rows shown with the centre picture name the same file twice.
    const char *pic1, *pic2;
    // Read through GameAdsGetUpdaterProgram when the row has AD_UPDATER; the other rows hold 0.
    int updater_program;
    const char *title;
    // Unused lines are empty strings rather than null, because Fill copies the four of them
    // without a check.
    const char *desc[4];
};

// The rows: the maker's games and their editions, and this product's own editions (21 to 26).
const _GameAdsInfo kAds[GAME_ADS_NUM_ADS] = {
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "spadework", "Spadework", "SpadeworkPC1.jpg", "SpadeworkPC2.jpg", 1,
     "Spadework", {"Classic Spades against clever computer partners.", "Bid, trump and team up across the table.", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "spadework2", "Spadework2", "Spadework2PC1.jpg", "Spadework2PC2.jpg", 2,
     "Spadework 2", {"The sequel: new tables, new partners, new rules.", "Play Spades the way you like it.", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "heartline", "Heartline", "HeartlinePC1.jpg", "HeartlinePC2.jpg", 3,
     "Heartline", {"Hearts with style: avoid the tricks, shoot the moon.", "", "", ""}},
    {AD_TABLET, "heartline_ipad", "HeartlineIPad", "HeartlineIPad.jpg", "HeartlineIPad.jpg", 0,
     "Heartline", {"Hearts on your iPad.", "", "", ""}},
    {AD_UPDATER, "mahjong", "Mahjong", nullptr, nullptr, 4, "Quillfen Mahjong", {"Tile matching for everyone.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "cribbage", "Cribbage", "CribbagePC1.jpg", "CribbagePC2.jpg", 5,
     "Cribbage Corner", {"Fifteen two, fifteen four: Cribbage with a real board.", "", "", ""}},
    {AD_TABLET, "cribbage_ipad", "CribbageIPad", "CribbageIPad.jpg", "CribbageIPad.jpg", 0,
     "Cribbage Corner", {"Cribbage on your iPad.", "", "", ""}},
    {AD_ANDROID, "cribbage_android", "CribbageAndroid", "CribbageAndroid1.png", nullptr, 0,
     "Cribbage Corner", {"Cribbage on your Android phone or tablet.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "bridge", "Bridge", "BridgePC1.jpg", "BridgePC2.jpg", 6,
     "Bridge Lane", {"Contract Bridge for beginners and experts.", "Bidding help, hints and replays.", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "pontoon", "Pontoon", "PontoonPC1.jpg", "PontoonPC2.jpg", 7,
     "Pontoon Plus", {"Twist or stick: the card game of 21.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "whist", "Whist", "WhistPC1.jpg", "WhistPC2.jpg", 8,
     "Whist Hall", {"Whist, Solo Whist and Knock-Out Whist in one hall.", "", "", ""}},
    {AD_PHONE, "whist_ip", "WhistIP", "WhistIP1.jpg", "WhistIP2.jpg", 0, "Whist Hall", {"Whist on your iPhone.", "", "", ""}},
    {AD_TABLET, "whist_ipad", "WhistIPad", "WhistIPad.jpg", "WhistIPad.jpg", 0, "Whist Hall", {"Whist on your iPad.", "", "", ""}},
    {AD_ANDROID, "whist_android", "WhistAndroid", "WhistAndroid1.jpg", "WhistAndroid2.jpg", 0,
     "Whist Hall", {"Whist on your Android phone or tablet.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "canasta", "Canasta", "CanastaPC1.jpg", "CanastaPC2.jpg", 9,
     "Canasta Club", {"Melds, canastas and a club of friendly opponents.", "", "", ""}},
    {AD_PHONE, "canasta_ip", "CanastaIP", "CanastaIP1.jpg", nullptr, 0, "Canasta Club", {"Canasta on your iPhone.", "", "", ""}},
    {AD_TABLET, "canasta_ipad", "CanastaIPad", "CanastaIPad.jpg", "CanastaIPad.jpg", 0,
     "Canasta Club", {"Canasta on your iPad.", "", "", ""}},
    {AD_ANDROID, "canasta_android", "CanastaAndroid", "CanastaAndroid1.jpg", "CanastaAndroid2.jpg", 0,
     "Canasta Club", {"Canasta on your Android phone or tablet.", "", "", ""}},
    {0, "all", "All", "CanastaPC1.jpg", "CanastaPC2.jpg", 0, "Quillfen Games", {"All our games in one place.", "", "", ""}},
    {AD_ALL, "all", "All", "AllGames.jpg", "AllGames.jpg", 0,
     "Quillfen Games", {"Card games for every platform.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "gin", "Gin", "GinPC1.jpg", "GinPC2.jpg", 10,
     "Gin Parlour", {"Gin Rummy, knock and gin: a quiet parlour game.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "corvella", "Corvella", "CorvellaPC1.jpg", "CorvellaPC2.jpg", 11,
     "Free Corvella", {"116 patience games with beautiful 3D cards.", "Klondike, FreeCell, Spider, Pyramid and many more.",
                            "Tutorials, statistics and online scores.", ""}},
    {AD_DESKTOP | AD_PHONE, "corvella_ip", "CorvellaIP", "CorvellaIP1.jpg", "CorvellaIP2.jpg", 0,
     "Free Corvella", {"All the patience games on your iPhone.", "", "", ""}},
    {AD_DESKTOP | AD_TABLET, "corvella_ipad", "CorvellaIPad", "CorvellaIPad.jpg", "CorvellaIPad.jpg", 0,
     "Free Corvella", {"All the patience games on your iPad.", "", "", ""}},
    {AD_DESKTOP | AD_ANDROID, "corvella_android", "CorvellaAndroid", "CorvellaAndroid1.jpg", "CorvellaAndroid2.jpg", 0,
     "Free Corvella", {"All the patience games on Android phones and tablets.", "", "", ""}},
    {AD_DESKTOP | AD_BLACKBERRY, "corvella_bb", "CorvellaBB", "CorvellaBB1.jpg", "CorvellaBB2.jpg", 0,
     "Free Corvella", {"All the patience games on your BlackBerry.", "", "", ""}},
    {0, "corvella_rt_desktop", "CorvellaRTDesktop", "CorvellaPC1.jpg", "CorvellaPC2.jpg", 0,
     "Free Corvella", {"The Windows store edition.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "rummy", "Rummy", "RummyPC1.jpg", "RummyPC2.jpg", 12,
     "Rummy Room", {"Rummy, Kalooki and friends around one table.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "euchre", "Euchre", "EuchrePC1.jpg", "EuchrePC2.jpg", 13,
     "Euchre Camp", {"Euchre with bowers, loners and a lively camp.", "", "", ""}},
    {AD_DESKTOP | AD_DOWNLOAD | AD_UPDATER, "skat", "Skat", "SkatPC1.jpg", "SkatPC2.jpg", 16,
     "Skat Tavern", {"Skat as it is played in the tavern.", "", "", ""}},
    {0, "piquet", "Piquet", nullptr, nullptr, 0, "Piquet", {"Coming soon.", "", "", ""}},
};

// The copies handed out to callers. They add the capitals title and the offered flag to the
// constant text, and share the index of kAds.
_GameAdsRecord game_ads_records[GAME_ADS_NUM_ADS];
bool game_ads_filled = false;
// Stays within 0 to GAME_ADS_NUM_ADS - 1, since GameAdsSetCurGameAd corrects its input and Step
// wraps. Has and the link builders index kAds with it unchecked.
int game_ads_current = 0;
// Owned by the caller and written on each Store, so it must stay valid until another pointer or
// null is set.
EngInt32 *game_ads_variable = nullptr;
char game_ads_links_path[400] = "";
char game_ads_from_prog[64] = "Unknown";
char game_ads_user_text[80] = "";
GameAdsPicFilenameCB game_ads_pic_cb = nullptr;
EngTexture game_ads_pic1, game_ads_pic2;
// One buffer shared by the advert page link and the tell-a-friend link: building either overwrites
// the other, and OpenLink opens whichever was built last.
char game_ads_link[512];

void Fill()
{
    // The table is built on first use and not again. A second pass would wipe the offered flags
    // through the memset below.
    if (game_ads_filled)
        return;
    game_ads_filled = true;
    for (int i = 0; i < GAME_ADS_NUM_ADS; i++)
    {
        _GameAdsRecord &r = game_ads_records[i];
        memset(&r, 0, sizeof(r));
        EngSafeStrcpy(r.title, kAds[i].title, sizeof(r.title));
        EngSafeStrcpy(r.title_caps, kAds[i].title, sizeof(r.title_caps));
        // Runs over the whole buffer, terminator included, which is harmless because just the
        // letters a to z change: "Spadework 2" becomes "SPADEWORK 2".
        for (char &c : r.title_caps)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        for (int d = 0; d < 4; d++)
            EngSafeStrcpy(r.desc[d], kAds[i].desc[d], sizeof(r.desc[d]));
    }
}

// Keeps the caller's variable in step with the current advert, so selection code goes through
// here.
void Store(int ad)
{
    game_ads_current = ad;
    if (game_ads_variable)
        *game_ads_variable = ad;
}

// Moves to the nearest offered advert in the given direction (1 or -1), wrapping at both ends, and
// stores it. On the desktop, stepping forward from 2 passes 3 and 4, which are not offered, and
// stops at 5.
int Step(int direction)
{
    Fill();
    int ad = game_ads_current;
    for (int i = 0; i < GAME_ADS_NUM_ADS; i++)
    {
        // Adding the table size first keeps the remainder from going negative: from 0 backwards,
        // (0 - 1 + 31) % 31 = 30.
        ad = (ad + direction + GAME_ADS_NUM_ADS) % GAME_ADS_NUM_ADS;
        if (game_ads_records[ad].offered)
            break;
    }
    // With nothing offered the loop makes a full circle of 31 steps and the selection stays where
    // it was.
    if (!game_ads_records[ad].offered)
        ad = game_ads_current;
    Store(ad);
    return ad;
}

// True when the current advert has at least one of the given bits, so a combined mask asks "any of
// these".
bool Has(unsigned cls)
{
    return (kAds[game_ads_current].classes & cls) != 0;
}

// The program closes first; the link opens as it ends.
void OpenLink()
{
    VariousGoOnline(nullptr, nullptr, game_ads_link, 0, 0, 1, 1);
}

// Second half of GameAdsDownloadAdvertisedGame, run as the exit callback. It works from the
// current advert again, so the selection must not change between the quit request and the exit.
void DownloadAtExitCB()
{
    GameAdsDownloadAdvertisedGame();
}
} // namespace

// Rebuilds the offered flags from scratch, so it can be called repeatedly. The result tells
// whether this is a desktop, not whether it succeeded. The current advert is not moved;
// GameAdsSetCurGameAd brings it onto an offered one.
char GameAdsSetupAvailableAds()
{
    Fill();
    for (_GameAdsRecord &r : game_ads_records)
        r.offered = 0;
    const char desktop = EngPlatformIsDesktop();
    for (int i = 0; i < GAME_ADS_NUM_ADS; i++)
    {
        // Adverts 21 to 25 are offered on any platform. The rest need a desktop and AD_DESKTOP,
        // which gives 17 adverts on the desktop and 5 elsewhere. Row 26 has no class and stays
        // out.
        if ((desktop && (kAds[i].classes & AD_DESKTOP)) || (i >= 21 && i <= 25))
            game_ads_records[i].offered = 1;
    }
    return desktop;
}

// Gives 0 until GameAdsSetupAvailableAds has run, as Fill leaves the flags clear.
int GameAdsGetNumAvailableAds()
{
    Fill();
    int n = 0;
    for (const _GameAdsRecord &r : game_ads_records)
        n += r.offered != 0;
    return n;
}

const _GameAdsRecord *GameAdsGetRecord(int ad)
{
    Fill();
    return ad >= 0 && ad < GAME_ADS_NUM_ADS ? &game_ads_records[ad] : nullptr;
}

// Stores the source of the picture file names. GameAdsCreateGraphics fails until one is set;
// GameAdsGetPicFilenameCB has the matching signature.
void GameAdsSetTextCallback(GameAdsPicFilenameCB cb)
{
    game_ads_pic_cb = cb;
}

const char *GameAdsGetPicFilenameCB(int ad, int pic)
{
    // Static, so the returned name holds until the next call. Advert 0, picture 1 gives
    // "Data/IGA/SpadeworkPC2.jpg".
    static char name[128];
    const char *file = nullptr;
    if (ad >= 0 && ad < GAME_ADS_NUM_ADS && (pic == 0 || pic == 1))
        file = pic == 0 ? kAds[ad].pic1 : kAds[ad].pic2;
    if (!file)
    {
        DebugError(ENG_FUNC, "Unsuppored ad/pic [%d:%d]", ad, pic);
        return nullptr;
    }
    snprintf(name, sizeof(name), "Data/IGA/%s", file);
    return name;
}

void GameAdsSetInternetLinksPath(const char *path, const char *from_prog, const char *user_text)
{
    const size_t path_length = path ? strlen(path) : 0;
    // The final slash is required because GameAdsBuildAdPageLink appends the page name directly.
    // The length test comes first, so an empty path is not indexed at -1; 399 characters and the
    // terminator fill the 400-byte buffer.
    if (path_length < 5 || path_length > 399 || path[path_length - 1] != '/')
    {
        DebugError(ENG_FUNC, "Invalid path");
        return;
    }
    const size_t prog_length = from_prog ? strlen(from_prog) : 0;
    if (prog_length < 5 || prog_length > 63)
    {
        DebugError(ENG_FUNC, "Invalid from prog");
        return;
    }
    // Copying starts after both checks, so a rejected call leaves the previous settings untouched.
    EngSafeStrcpy(game_ads_links_path, path, sizeof(game_ads_links_path));
    EngSafeStrcpy(game_ads_from_prog, from_prog, sizeof(game_ads_from_prog));
    // The user text is optional: when missing, empty or 80 characters or longer it is cleared and
    // the call still succeeds.
    if (user_text && user_text[0] && strlen(user_text) < 80)
        EngSafeStrcpy(game_ads_user_text, user_text, sizeof(game_ads_user_text));
    else
        game_ads_user_text[0] = 0;
}

void GameAdsSetCurGameAd(int ad)
{
    if (ad < 0 || ad >= GAME_ADS_NUM_ADS)
    {
        DebugError(ENG_FUNC, "Invalid ad num %d", ad);
        ad = 0;
    }
    game_ads_current = ad;
    // One step back and one forward lands on the advert itself if it is offered, otherwise on the
    // next offered one. On the desktop 3 goes to 2 and then to 5. The caller's variable briefly
    // holds the intermediate value.
    Step(-1);
    Step(1);
}

void GameAdsSetCurGameAdVariable(EngInt32 *variable)
{
    // Registered before the selection, so a corrected number is written back: a variable holding
    // 99 becomes 0 when advert 0 is offered.
    game_ads_variable = variable;
    if (variable)
        GameAdsSetCurGameAd(*variable);
}

int GameAdsGetCurGameAd()
{
    return game_ads_current;
}

int GameAdsSelectPreviousAd()
{
    return Step(-1);
}

int GameAdsSelectNextAd()
{
    return Step(1);
}

char GameAdsCreateGraphics(char only_when_missing)
{
    // Tests just whether a first picture is loaded, not whose it is. After a change of advert the
    // old pictures must be released first, or they are kept.
    if (only_when_missing && game_ads_pic1.IsOk())
        return true;
    GameAdsReleaseGraphics();
    if (!game_ads_pic_cb)
    {
        DebugError(ENG_FUNC, "No pic filename callback specified");
        return false;
    }
    const char *first = game_ads_pic_cb(game_ads_current, 0);
    if (!first)
    {
        DebugError(ENG_FUNC, "No pic filename for pic %d:%d", game_ads_current, 0);
        return false;
    }
    const char ok = game_ads_pic1.LoadFromFile(first, 0, 0, 0);
    // The second picture is for the desktop and optional: its failure does not affect the result.
    // Checking pic2 here avoids asking the callback for a picture the row lacks.
    if (ok && EngPlatformIsDesktop() && kAds[game_ads_current].pic2)
    {
        if (const char *second = game_ads_pic_cb(game_ads_current, 1))
            game_ads_pic2.LoadFromFile(second, 0, 0, 0);
    }
    return ok;
}

// Buttons still showing these textures should be detached first, as GameAdsCC::ReleaseGraphics
// does.
void GameAdsReleaseGraphics()
{
    game_ads_pic1.Unload();
    game_ads_pic2.Unload();
}

// The address is valid even with nothing loaded; callers test IsOk before attaching it.
EngTexture *GameAdsGetFirstPicTexture()
{
    return &game_ads_pic1;
}

EngTexture *GameAdsGetSecondPicTexture()
{
    return &game_ads_pic2;
}

char GameAdsIsPhoneApp() { return Has(AD_PHONE); }
char GameAdsIsTabletApp() { return Has(AD_TABLET); }
char GameAdsIsAndroidApp() { return Has(AD_ANDROID); }
char GameAdsIsBlackBerryApp() { return Has(AD_BLACKBERRY); }
char GameAdsIsAllPlatformsAd() { return Has(AD_ALL); }
char GameAdsIsAppleApp() { return Has(AD_PHONE | AD_TABLET); }
char GameAdsUsesCentrePicture() { return Has(AD_TABLET | AD_ALL); }

// Null when the advert has no download, which the adverts screen uses to choose the button's label
// and action. Spadework gives the host followed by "/downloads/SpadeworkSetup.exe".
const char *GameAdsGetWindowsDownloadLink()
{
    static char link[256];
    if (!Has(AD_DOWNLOAD))
        return nullptr;
    snprintf(link, sizeof(link), "%s/downloads/%sSetup.exe", EngSecuritySettingsGetValue(GAME_ADS_SETTING_WEB_HOST, ""),
             kAds[game_ads_current].friend_code);
    return link;
}

const char *GameAdsGetMacDownloadLink()
{
    static char link[256];
    if (!Has(AD_DOWNLOAD))
        return nullptr;
    snprintf(link, sizeof(link), "%s/downloads/%s.zip", EngSecuritySettingsGetValue(GAME_ADS_SETTING_WEB_HOST, ""),
             kAds[game_ads_current].friend_code);
    return link;
}

char GameAdsGetUpdaterProgram(int *program)
{
    // On false the caller's variable is left as it was.
    if (!Has(AD_UPDATER))
        return false;
    if (program)
        *program = kAds[game_ads_current].updater_program;
    return true;
}

const char *GameAdsGetTellAFriendCode()
{
    return kAds[game_ads_current].friend_code;
}

const char *GameAdsBuildAdPageLink()
{
    // The longest page code has 19 characters, so the link takes at most 399 + 2 + 19 + 5 = 425
    // characters and fits the buffer.
    snprintf(game_ads_link, sizeof(game_ads_link), "%sw_%s.html", game_ads_links_path,
             kAds[game_ads_current].page_code);
    return game_ads_link;
}

const char *GameAdsBuildTellAFriendLink()
{
    // Sized for percent-encoding, where one byte can become three: 63 * 3 + 1 = 190 for the
    // program, 17 * 3 + 1 = 52 for the longest code, 79 * 3 + 1 = 238 for the user text.
    char prog[192], rec[64], user[240];
    VariousPercentEncode(game_ads_from_prog, prog, sizeof(prog));
    VariousPercentEncode(kAds[game_ads_current].friend_code, rec, sizeof(rec));
    VariousPercentEncode(game_ads_user_text, user, sizeof(user));
    std::string link = std::string(EngSecuritySettingsGetValue(GAME_ADS_SETTING_WEB_HOST, "")) +
                       "/cgi-bin/common/friend/ShowTellAFriend.cgi?from_prog=" + prog + "&rec=" + rec +
                       "&&user_name=" + user;
    EngSafeStrcpy(game_ads_link, link.c_str(), sizeof(game_ads_link));
    return game_ads_link;
}

void GameAdsOpenAdPage()
{
    GameAdsBuildAdPageLink();
    OpenLink();
}

void GameAdsOpenTellAFriendPage()
{
    GameAdsBuildTellAFriendLink();
    OpenLink();
}

void GameAdsDownloadAdvertisedGame()
{
    int program = 0;
    // Checked before anything is closed: without an updater program, or when the address cannot be
    // set up, the program keeps running.
    if (!GameAdsGetUpdaterProgram(&program) || !UpdaterSetupUrl(program, 0.0f, 0))
        return;
    // With a running program this call just arranges the exit, and DownloadAtExitCB calls the
    // function again. The download below is reached when eng_main_program is null.
    if (eng_main_program)
    {
        // The download runs once the program has closed: no graphics device is up then.
        eng_main_program->SetExitCallback(DownloadAtExitCB);
        eng_main_program->RequestQuit();
        return;
    }
    if (const char *link = GameAdsGetWindowsDownloadLink())
        UpdaterStartDownload(link);
}
