// A picture of each player screen with the program's skin, title, flags and texts, drawn through
// the real toolkit (kept in tests-out/screens_players/<screen>.png), and what the pictures show:
// the title on the start screen, the flags beside the country list.

#include "records/GameIds.h"
#include "screens/players/Country.h"
#include "screens/main/KivMWin.h"
#include "tests/screens/players/PlayerScreensTestSupport.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace players_test;

namespace
{
class PlayerScreensPictureTest : public PlayerScreensSuite
{
protected:
    void SetUp() override
    {
        // The generated skin, title and flags in a working folder made current.
        DgContext ctx;
        ctx.out = data.File("Data");
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        std::vector<DgJob> jobs;
        DgAddSkinJobs(jobs);
        DgAddFlagJobs(jobs);
        DgAddTitleJobs(jobs);
        for (DgJob &j : jobs)
            ASSERT_TRUE(j.run(ctx)) << j.name;
        previous = fs::current_path();
        fs::current_path(data.Path());
        game.titleFile = "Data\\Main\\0160.dat";
        beforeStart = [this]
        {
            ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(mwin));
            ASSERT_TRUE(KivMWinSetupControlMetrics(mwin));
        };
        PlayerScreensSuite::SetUp();
    }
    void TearDown() override
    {
        PlayerScreensSuite::TearDown();
        std::error_code ec;
        fs::current_path(previous, ec);
    }
    // Draws the screens as the program's frame does and keeps the picture.
    images_test::Frame Picture(const char *name)
    {
        EXPECT_TRUE(images_test::DeviceSuite::BeginFrame());
        mwin->RenderMain();
        registry->Render(MWIN_RENDER_STAGE_AFTER_WINDOWS);
        mwin->RenderPopups();
        images_test::Frame f = images_test::DeviceSuite::EndFrame();
        if (f.width > 0)
        {
            DgImage img(f.width, f.height);
            for (int y = 0; y < f.height; y++)
                for (int x = 0; x < f.width; x++)
                {
                    float *p = img.At(x, y);
                    p[0] = f.Red(x, y) / 255.0f;
                    p[1] = f.Green(x, y) / 255.0f;
                    p[2] = f.Blue(x, y) / 255.0f;
                    p[3] = 1;
                }
            fs::create_directories(KIV_TEST_OUT);
            EXPECT_TRUE(DgWritePng(std::string(KIV_TEST_OUT) + "/" + name + ".png", img));
        }
        return f;
    }
    // How many pixels of an area are not black.
    static int Lit(const images_test::Frame &f, float x, float y, float w, float h)
    {
        int n = 0;
        for (int j = (int)y; j < (int)(y + h) && j < f.height; j++)
            for (int i = (int)x; i < (int)(x + w) && i < f.width; i++)
                if (f.Red(i, j) + f.Green(i, j) + f.Blue(i, j) > 60)
                    n++;
        return n;
    }

    TempFolder data{"player-screens-data"};
    fs::path previous;
};
} // namespace

TEST_F(PlayerScreensPictureTest, EachPlayerScreenIsDrawnWithItsTitleButtonsAndFlags)
{
    MakePlayer("Alice", "DE");
    MakePlayer("Bruno", "IT");
    game.lastPlayer = "Alice";
    Start(KIV_SCREEN_USERS);
    images_test::Frame start = Picture("start");
    ASSERT_EQ(start.width, 640);
    EXPECT_GT(Lit(start, 120, 0, 400, 90), 2000) << "the title";
    EXPECT_GT(Lit(start, 215, 430, 210, 35), 200) << "the Continue button";

    registry->GotoScreen(KIV_SCREEN_USER_LOAD, nullptr);
    MWinPanel::From(Control("UserLoad", "Panel"))->PanelSetPos(1, 0, 0);
    images_test::Frame load = Picture("load-player");
    EXPECT_GT(Lit(load, 200, 145, 240, 230), 500) << "the list";

    registry->GotoScreen(KIV_SCREEN_USER_NEW, nullptr);
    mwin->ClosePopupIfOn();
    Picture("new-player");

    registry->GotoScreen(KIV_SCREEN_COUNTRY, nullptr);
    MWinPanel *list = MWinPanel::From(Control("Country", "Country"));
    ASSERT_NE(list, nullptr);
    list->PanelSetPos(71, 0, 0);
    list->PanelCentreOnPos();
    Picture("country"); // the first frame notes the rows, the flags follow them
    images_test::Frame country = Picture("country");
    EXPECT_GT(Lit(country, 169.5f - 22, 50, 20, 323), 300) << "the flags left of the rows";

    ASSERT_TRUE(ClickOn("Country", "Continue"));
    ASSERT_TRUE(ClickOn("UserNew", "Name"));
    Type("Chloe");
    Picture("new-player-name-popup");
}

TEST_F(PlayerScreensPictureTest, AFirstStartsScreenLoadsNoFlags)
{
    CountryReleaseGraphics();
    Start(KIV_SCREEN_USERS); // no player yet: no flag on the screen
    images_test::Frame first = Picture("first-start");
    EXPECT_GT(Lit(first, 120, 0, 400, 90), 2000) << "the title";
    EXPECT_FALSE(CountryFlagsLoaded()) << "the flags were loaded for a screen that shows none";
}

TEST_F(PlayerScreensPictureTest, AnAlwaysLoadedPlayerLoadsNoFlagsUntilTheButtonsComeBack)
{
    CountryReleaseGraphics();
    MakePlayer("Carol", "GB", true);
    game.lastPlayer = "Carol";
    LoadTexts(true); // two languages: the language's flag would show too
    Start(KIV_SCREEN_USERS);
    Picture("always-load");
    EXPECT_FALSE(CountryFlagsLoaded()) << "the flags were loaded while the player loads by itself";

    // A player that fails to load brings Continue back, and the last player's flag beside it.
    std::ofstream(PathOf("Carol", USER_FILE_USR), std::ios::binary | std::ios::trunc) << "not a record";
    const double end = EngMainUpdateCurrentTime() + 5;
    while (Users()->GetUsersCC()->GetAutoContinueTime() != 0 && EngMainUpdateCurrentTime() < end)
    {
        Ticks(1);
        EngMiscWaitSeconds(0.01);
    }
    ASSERT_EQ(Users()->GetUsersCC()->GetAutoContinueTime(), 0) << "the player did not load by itself";
    ASSERT_TRUE(Control("Users", "Continue") && Control("Users", "Continue")->IsShown());
    images_test::Frame f = Picture("always-load-failed");
    EXPECT_TRUE(CountryFlagsLoaded());
    EXPECT_GT(Lit(f, 430, 433, 25, 30), 100) << "the last player's flag right of Continue";
}

TEST_F(PlayerScreensPictureTest, TheFirstFlagDrawnLoadsTheFlags)
{
    MakePlayer("Alice", "DE");
    game.lastPlayer = "Alice";
    Start(KIV_SCREEN_USERS);
    EXPECT_TRUE(CountryFlagsLoaded()) << "the start screen shows the last player's flag";
    // Let go of (as at a device change), the flags come back with the first flag drawn: the last
    // player's, right of Continue, in that same frame.
    CountryReleaseGraphics();
    images_test::Frame f = Picture("start-flag");
    EXPECT_TRUE(CountryFlagsLoaded());
    EXPECT_GT(Lit(f, 430, 433, 25, 30), 100) << "the last player's flag right of Continue";
}
