#pragma once
// The advert records: a fixed table of 31 records of the maker's games and of this product's other
// editions, which of them are offered on this platform, the current one (kept in a variable of the
// caller), its pictures, and the links and downloads that belong to it.

#include "engine/core/EngTypes.h"

class EngTexture;

#define GAME_ADS_NUM_ADS 31
#define GAME_ADS_THIS_DESKTOP 21

#pragma pack(push, 1)
struct _GameAdsRecord
{
    EngUInt8 offered;
    char title_caps[64];
    char title[64];
    char desc[4][128];
};
#pragma pack(pop)
static_assert(sizeof(_GameAdsRecord) == 641, "an advert record is 641 bytes");

// The settings (Security.ini): the maker's web host used by the tell-a-friend page.
#define GAME_ADS_SETTING_WEB_HOST "MakerAddress"

typedef const char *(*GameAdsPicFilenameCB)(int ad, int pic);

char GameAdsSetupAvailableAds();
int GameAdsGetNumAvailableAds();
void GameAdsSetTextCallback(GameAdsPicFilenameCB cb);
const char *GameAdsGetPicFilenameCB(int ad, int pic);
void GameAdsSetInternetLinksPath(const char *path, const char *from_prog, const char *user_text);
void GameAdsSetCurGameAd(int ad);
void GameAdsSetCurGameAdVariable(EngInt32 *variable);
int GameAdsGetCurGameAd();
int GameAdsSelectPreviousAd();
int GameAdsSelectNextAd();
const _GameAdsRecord *GameAdsGetRecord(int ad);

char GameAdsCreateGraphics(char only_when_missing);
void GameAdsReleaseGraphics();
EngTexture *GameAdsGetFirstPicTexture();
EngTexture *GameAdsGetSecondPicTexture();

char GameAdsIsPhoneApp();
char GameAdsIsTabletApp();
char GameAdsIsAndroidApp();
char GameAdsIsBlackBerryApp();
char GameAdsIsAllPlatformsAd();
char GameAdsIsAppleApp();
char GameAdsUsesCentrePicture();

const char *GameAdsGetWindowsDownloadLink();
const char *GameAdsGetMacDownloadLink();
char GameAdsGetUpdaterProgram(int *program);
const char *GameAdsGetTellAFriendCode();
// "<links path>w_<page code>.html" in the link buffer.
const char *GameAdsBuildAdPageLink();
// The tell-a-friend page's address (query values percent-encoded) in the link buffer.
const char *GameAdsBuildTellAFriendLink();

void GameAdsOpenAdPage();
void GameAdsOpenTellAFriendPage();
void GameAdsDownloadAdvertisedGame();
