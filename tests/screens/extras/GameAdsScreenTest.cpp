// The adverts screen: the record shown, the get-game button's kinds, the arrow keys and the
// deferred buttons, the editions' titles and pictures, Escape as Back.

#include <gtest/gtest.h>

#include <string>

#include "engine/pc/EngWindow.h"
#include "records/GameIds.h"
#include "screens/extras/GameAds.h"
#include "tests/screens/extras/ExtrasTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Runs the adverts screen on top of the advert records, whose selection is global and is mirrored
// into a variable of the fixture. OpenAds prepares the offered records, binds that variable, sets
// the picture callback and then opens the screen, in that order. Button presses are followed by
// TickCB, since the screen acts on them there. The tests read the result from the selected record,
// the texts and pictures of the buttons, and the current screen.
class GameAdsScreenTest : public ExtrasSuite
{
protected:
    // The pictures of the records these tests show.
    void ExtraJobs(std::vector<DgJob> &jobs) override
    {
        std::vector<DgJob> adverts;
        DgAddAdvertJobs(adverts);
        // Of all the advert jobs only those for the records shown here are passed on, so the suite
        // does not prepare the rest.
        for (DgJob &j : adverts)
            for (const char *name : {"Cribbage", "Skat", "SpadeworkPC", "Corvella"})
                if (j.name.find(name) != std::string::npos)
                {
                    jobs.push_back(j);
                    // A job whose name contains two of the words must be added once only.
                    break;
                }
    }
    void OpenAds(int record)
    {
        StartOnMain();
        GameAdsSetupAvailableAds();
        screens->ads->SkipExitCountdown();
        // The variable is set before it is bound, because binding reads the wanted record from it
        // and may write another one back.
        bound = record;
        GameAdsSetCurGameAdVariable(&bound);
        GameAdsSetTextCallback(GameAdsGetPicFilenameCB);
        screens->GotoScreen(KIV_SCREEN_GAME_ADS, nullptr);
        ASSERT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_GAME_ADS);
    }
    std::string Text(MWinButton *b) { return b && b->GetTextP() ? b->GetTextP() : ""; }
    void TearDown() override
    {
        // The records keep the pointer beyond a single test, so it is removed before the fixture
        // that holds the variable is destroyed.
        GameAdsSetCurGameAdVariable(nullptr);
        ExtrasSuite::TearDown();
    }
    EngInt32 bound = 0;
};
} // namespace

TEST_F(GameAdsScreenTest, TheOfferedRecordIsShownWithItsPicturesAndDownload)
{
    OpenAds(3);
    GameAdsCC *ads = screens->ads;
    // Record 3 is not offered, so the selection moves on to the next offered one, 5, and the bound
    // variable follows.
    EXPECT_EQ(GameAdsGetCurGameAd(), 5);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(Text(ads->m_Title), "CRIBBAGE CORNER");
    EXPECT_EQ(Text(ads->m_Desc1), GameAdsGetRecord(5)->desc[0]);
    EXPECT_EQ(Text(ads->m_Download), "Instant Download");
    EXPECT_TRUE(ads->IsInstantDownload());
    EXPECT_TRUE(GameAdsGetFirstPicTexture()->IsOk());
    EXPECT_EQ(ads->m_Pic1->GetPictureTexture(), GameAdsGetFirstPicTexture());
    EXPECT_EQ(ads->m_Pic2->GetPictureTexture(), GameAdsGetSecondPicTexture());
    EXPECT_FALSE(ads->m_PicCen->IsShown());
    EXPECT_EQ(ads->GetBackButton(), ads->m_MainWin->GetHideButton());
}

TEST_F(GameAdsScreenTest, ArrowKeysAndButtonsMoveThroughTheOfferedRecords)
{
    // 29 is the last offered record, so one step forward wraps to 0 and one step back returns to
    // 29.
    OpenAds(29);
    GameAdsCC *ads = screens->ads;
    EngKeyStates[0x27] = 2;
    ads->TickCB();
    // The tick resets the key's state, so one press moves one record and not one on every tick.
    EXPECT_EQ(EngKeyStates[0x27], 0);
    EXPECT_EQ(GameAdsGetCurGameAd(), 0);
    EXPECT_EQ(bound, 0);
    EngKeyStates[0x25] = 2;
    ads->TickCB();
    EXPECT_EQ(GameAdsGetCurGameAd(), 29);
    // A press is only kept; the next tick acts on it.
    EXPECT_TRUE(ads->ButtonsCallback(ads->m_Next, nullptr));
    EXPECT_EQ(GameAdsGetCurGameAd(), 29);
    ads->TickCB();
    EXPECT_EQ(GameAdsGetCurGameAd(), 0);
    EXPECT_EQ(Text(ads->m_Title), GameAdsGetRecord(0)->title_caps);
}

TEST_F(GameAdsScreenTest, TheEditionsShowTheirPlatformAndWhereToFindThem)
{
    OpenAds(22);
    GameAdsCC *ads = screens->ads;
    EXPECT_EQ(Text(ads->m_Title), "FREE CORVELLA  (iPhone)");
    EXPECT_EQ(Text(ads->m_Download), "App Store");
    EXPECT_FALSE(ads->IsInstantDownload());
    ads->ButtonsCallback(ads->m_Download, nullptr);
    // The press is acted on in the tick, so the popup can be there only after it.
    ads->TickCB();
    EXPECT_TRUE(mwin->IsPopupOn() || mwin->GetPopupCollection());
    mwin->PopupButtonPressed(1);
    // The popup gets some frames to close before the next button is pressed.
    for (int i = 0; i < 5; i++)
        Frame();
    ads->ButtonsCallback(ads->m_Next, nullptr);
    ads->TickCB();
    EXPECT_EQ(GameAdsGetCurGameAd(), 23);
    EXPECT_EQ(Text(ads->m_Title), "FREE CORVELLA  (iPad)");
    // Record 23 uses the single centre picture, which takes the first texture; the picture of the
    // pair checked here is hidden.
    EXPECT_TRUE(ads->m_PicCen->IsShown());
    EXPECT_FALSE(ads->m_Pic1->IsShown());
    EXPECT_EQ(ads->m_PicCen->GetPictureTexture(), GameAdsGetFirstPicTexture());
    ads->ButtonsCallback(ads->m_Next, nullptr);
    ads->TickCB();
    EXPECT_EQ(Text(ads->m_Download), "Play Store");
}

TEST_F(GameAdsScreenTest, BackReturnsToTheScreenBefore)
{
    OpenAds(0);
    GameAdsCC *ads = screens->ads;
    ads->ButtonsCallback(ads->m_MainWin->GetHideButton(), nullptr);
    ads->TickCB();
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_MAIN);
    // Leaving the screen also releases the picture's texture.
    EXPECT_FALSE(GameAdsGetFirstPicTexture()->IsOk());
}
