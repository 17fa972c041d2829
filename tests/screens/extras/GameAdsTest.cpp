// The advert records' rules: the offered set, selecting and stepping through the records (bound
// to a variable of the caller), the page and tell-a-friend links, the links path's checks.

#include <gtest/gtest.h>

#include <string>

#include "screens/extras/GameAds.h"
#include "tests/support/LogCapture.h"

TEST(GameAds, SeventeenRecordsAreOfferedAndSelectionWrapsToTheNextOffered)
{
    EXPECT_TRUE(GameAdsSetupAvailableAds());
    EXPECT_EQ(GameAdsGetNumAvailableAds(), 17);
    EngInt32 bound = 3;
    GameAdsSetCurGameAdVariable(&bound);
    EXPECT_EQ(GameAdsGetCurGameAd(), 5);
    EXPECT_EQ(bound, 5);
    GameAdsSetCurGameAd(30);
    EXPECT_EQ(GameAdsGetCurGameAd(), 0);
    {
        LogCapture log;
        GameAdsSetCurGameAd(40);
        EXPECT_TRUE(log.Has("Invalid ad num 40"));
        EXPECT_EQ(GameAdsGetCurGameAd(), 0);
    }
    GameAdsSetCurGameAd(29);
    EXPECT_EQ(GameAdsSelectNextAd(), 0);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(GameAdsSelectPreviousAd(), 29);
    GameAdsSetCurGameAdVariable(nullptr);
}

TEST(GameAds, TheLinksOfARecord)
{
    GameAdsSetupAvailableAds();
    LogCapture log;
    GameAdsSetInternetLinksPath("https://www.quillfen.example/ads/", "Corvella_PC", "Ann Lee&x");
    GameAdsSetCurGameAd(5);
    EXPECT_EQ(std::string(GameAdsBuildAdPageLink()), "https://www.quillfen.example/ads/w_cribbage.html");
    const std::string friend_link = GameAdsBuildTellAFriendLink();
    EXPECT_NE(friend_link.find("/cgi-bin/common/friend/ShowTellAFriend.cgi?from_prog=Corvella_PC&rec=Cribbage&&user_name=Ann%20Lee%26x"),
              std::string::npos);
    // A path without its closing '/' changes nothing, not even the program code.
    GameAdsSetInternetLinksPath("https://other.example/ads", "Other_Prog", "");
    EXPECT_TRUE(log.Has("Invalid path"));
    EXPECT_EQ(std::string(GameAdsBuildAdPageLink()), "https://www.quillfen.example/ads/w_cribbage.html");
    GameAdsSetInternetLinksPath("https://www.quillfen.example/ads/", "Prog", "");
    EXPECT_TRUE(log.Has("Invalid from prog"));
    // Records 21 (this product's desktop edition) and 22 (its phone edition).
    GameAdsSetCurGameAd(21);
    EXPECT_NE(GameAdsGetWindowsDownloadLink(), nullptr);
    int program = 0;
    EXPECT_TRUE(GameAdsGetUpdaterProgram(&program));
    EXPECT_EQ(program, 11);
    GameAdsSetCurGameAd(22);
    EXPECT_TRUE(GameAdsIsPhoneApp());
    EXPECT_EQ(GameAdsGetWindowsDownloadLink(), nullptr);
    GameAdsSetCurGameAd(23);
    EXPECT_TRUE(GameAdsUsesCentrePicture());
    EXPECT_EQ(GameAdsGetPicFilenameCB(4, 0), nullptr);
    EXPECT_TRUE(log.Has("Unsuppored ad/pic [4:0]"));
}
