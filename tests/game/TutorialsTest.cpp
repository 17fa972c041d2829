// The tutorial mode: the first-game offer, the states, the message boxes and their buttons.

#include <gtest/gtest.h>

#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "records/GameIds.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "tests/game/AnimWorld.h"
#include "tests/support/LogCapture.h"

namespace
{
class Host : public TutorialsHost
{
public:
    bool CardsMoving() override { return moving; }
    bool ToolkitOn() override { return toolkitOn; }
    unsigned CurrentScreen() override { return screen; }
    bool PopupShown() override { return popup; }
    _UserSingleGameOptions *CurrentGameOptions() override { return &options; }
    // Eight units a character, wrapped at the width; 20 units a line.
    void MeasureText(const char *text, float width, float *w, float *h) override
    {
        const float full = 8.0f * (float)strlen(text);
        const int lines = full <= width ? 1 : (int)(full / width) + 1;
        *w = lines > 1 ? width : full;
        *h = 20.0f * (float)lines;
    }
    void EndCurrentGame() override { calls.push_back("end game"); }
    void NewGame() override { calls.push_back("new game"); }
    void ReturnToMainMenu() override { calls.push_back("main menu"); }
    void ShowPopup(const char *text) override { calls.push_back(std::string("popup ") + text); }
    bool HintsHidden() override { return false; }
    EngFont *Font() override { return nullptr; }
    // The table seen from above: ten screen units a table unit, y down the screen.
    bool TableToScreen(const _Vector3d &p, float *x, float *y) override
    {
        *x = 320 + 10 * p.x;
        *y = 240 - 10 * p.y;
        return true;
    }

    bool moving = false, toolkitOn = false, popup = false;
    unsigned screen = 0;
    _UserSingleGameOptions options = {};
    std::vector<std::string> calls;
};

class TutorialsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The messages are checked by their tokens: no language texts of an earlier test.
        EngLanguagesFreeAll();
        gen = world.MakeDealtGame("KLON", 1234);
        play = std::make_unique<TutPlay>(gen, [this] { return tut && tut->IsOn(); });
        tut = std::make_unique<Tutorials>(&host, gen, play.get());
    }
    void Ticks(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60)
        {
            eng_main_current_time += 1.0 / 60;
            tut->Tick();
        }
    }
    // Presses and releases the left button in the middle of a button.
    void Click(int i)
    {
        const _TutorialsRect r = tut->GetButton(i);
        EXPECT_TRUE(tut->HitTestButtons(0, 1, r.x + r.w / 2, r.y + r.h / 2));
        EXPECT_TRUE(tut->HitTestButtons(0, 0, r.x + r.w / 2, r.y + r.h / 2));
    }

    AnimWorld world;
    GenClass *gen = nullptr;
    Host host;
    std::unique_ptr<TutPlay> play;
    std::unique_ptr<Tutorials> tut;
};
} // namespace

TEST_F(TutorialsTest, TheFirstGameOfAPlayerOffersTheTutorialOnce)
{
    EXPECT_TRUE(tut->CheckFirstGameOffer());
    EXPECT_EQ(1u, host.options.timesPlayed);
    EXPECT_EQ(TUTORIALS_FIRST_GAME, tut->GetState());
    EXPECT_TRUE(tut->IsMessageShown());
    ASSERT_EQ(2, tut->GetNumButtons());
    // While the offer is up, the table gets no input and no pointer moves.
    EXPECT_FALSE(tut->AllowsGameInput());
    EXPECT_TRUE(tut->BlocksPointerMoves());
    EXPECT_TRUE(tut->HitTestButtons(0, 1, 5, 5));
    Click(1); // Cancel
    EXPECT_FALSE(tut->IsOn());
    EXPECT_FALSE(tut->IsMessageShown());
    EXPECT_TRUE(tut->AllowsGameInput());
    // Made once per player and game: the next deal offers nothing.
    EXPECT_FALSE(tut->CheckFirstGameOffer());
    EXPECT_FALSE(tut->IsOn());
}

TEST_F(TutorialsTest, NoOfferOutsideTheInGameScreenUnderAPopupOrWithoutAScript)
{
    host.toolkitOn = true;
    host.screen = 1;
    EXPECT_FALSE(tut->CheckFirstGameOffer());
    host.screen = KIV_SCREEN_IN_GAME;
    host.popup = true;
    EXPECT_FALSE(tut->CheckFirstGameOffer());
    EXPECT_EQ(0u, host.options.timesPlayed);
    host.popup = false;
    EXPECT_TRUE(tut->CheckFirstGameOffer());
}

TEST_F(TutorialsTest, AcceptedTheScriptRunsAfterTheDealSettlesAndEndsWithThreeChoices)
{
    ASSERT_TRUE(tut->CheckFirstGameOffer());
    Click(0); // OK
    EXPECT_EQ(TUTORIALS_STARTING, tut->GetState());
    host.moving = true;
    Ticks(1.0);
    EXPECT_EQ(TUTORIALS_STARTING, tut->GetState()); // waits for the cards
    host.moving = false;
    Ticks(0.1);
    ASSERT_EQ(TUTORIALS_RUNNING, tut->GetState());
    EXPECT_EQ(1, gen->gen.vars.notCounted);
    EXPECT_TRUE(tut->AllowsGameInput());
    EXPECT_FALSE(tut->BlocksPointerMoves());
    EXPECT_FALSE(tut->HitTestButtons(0, 1, 320, 240));
    EXPECT_GT(play->GetNumParts(), 0);
    // With no suggestion left the play is over.
    gen->pickableCount = 0; // nothing can be picked up
    play->UpdateArrows();
    EXPECT_EQ(0, play->GetNumArrows());
    Ticks(0.05);
    ASSERT_EQ(TUTORIALS_OVER, tut->GetState());
    EXPECT_FALSE(tut->AllowsGameInput());
    ASSERT_EQ(3, tut->GetNumButtons());
    // The assisted game: a new deal, and the tutorial again at once without an offer.
    Click(0);
    EXPECT_EQ((std::vector<std::string>{"end game", "new game"}), host.calls);
    EXPECT_TRUE(tut->IsOn());
    EXPECT_TRUE(tut->CheckFirstGameOffer());
    EXPECT_EQ(TUTORIALS_STARTING, tut->GetState());
    EXPECT_FALSE(tut->IsMessageShown());
}

TEST_F(TutorialsTest, AGameWithoutAScriptStaysPlayableInTutorialMode)
{
    // A new engine for the other game, and the tutorials over it.
    tut.reset();
    play.reset();
    gen = world.MakeDealtGame("FRCE", 99);
    play = std::make_unique<TutPlay>(gen, [this] { return tut && tut->IsOn(); });
    tut = std::make_unique<Tutorials>(&host, gen, play.get());
    ASSERT_FALSE(play->HasScriptForCurrentGame());
    tut->SetStartRequest(2);
    Ticks(0.6);
    ASSERT_EQ(TUTORIALS_NO_SCRIPT, tut->GetState());
    EXPECT_TRUE(tut->IsOn());
    EXPECT_TRUE(tut->AllowsGameInput());
    EXPECT_FALSE(tut->BlocksPointerMoves());
    EXPECT_FALSE(tut->HitTestButtons(0, 1, 320, 240));
}

TEST_F(TutorialsTest, AWonTutorialGameOffersOnlyTheNormalGameAndTheMenu)
{
    tut->SetStartRequest(2);
    Ticks(0.6);
    ASSERT_EQ(TUTORIALS_RUNNING, tut->GetState());
    gen->gen.gameOver = 1;
    EXPECT_TRUE(tut->OnGameWon());
    EXPECT_EQ(TUTORIALS_OVER, tut->GetState());
    ASSERT_EQ(2, tut->GetNumButtons());
    EXPECT_STREQ("Tutorials_GameWon", tut->GetMessage());
    Click(1); // the menu
    EXPECT_EQ((std::vector<std::string>{"main menu", "popup Tutorials_ReturnMenu"}), host.calls);
    EXPECT_FALSE(tut->IsOn());
}

TEST_F(TutorialsTest, AWonGameShowsOnlyItsOwnMessageNotThePlayOverBeforeIt)
{
    tut->SetStartRequest(2);
    Ticks(0.6);
    ASSERT_EQ(TUTORIALS_RUNNING, tut->GetState());
    // The last card lands: nothing is left to suggest, and the game is over before the engine's
    // game-over handling has called the tutorial.
    gen->gen.gameOver = 1;
    gen->pickableCount = 0;
    play->UpdateArrows();
    Ticks(0.1);
    EXPECT_EQ(TUTORIALS_RUNNING, tut->GetState());
    EXPECT_FALSE(tut->IsMessageShown());
    EXPECT_TRUE(tut->OnGameWon());
    EXPECT_STREQ("Tutorials_GameWon", tut->GetMessage());
    EXPECT_EQ(2, tut->GetNumButtons());
}

TEST_F(TutorialsTest, TheMessageBoxIsSizedForItsTextAndButtons)
{
    struct Case
    {
        int state;
        const char *text;
        int kind;
        bool cancel;
        int buttons;
        float width;
    } cases[] = {
        {TUTORIALS_OVER, "Short.", 0, false, 3, 363 + 30},   // one line, three buttons: 393 wide
        {TUTORIALS_FIRST_GAME, "Short.", 1, true, 2, 242 + 30},
        {TUTORIALS_FIRST_GAME, "Short.", 1, false, 1, 121 + 30},
        {TUTORIALS_FIRST_GAME, "Short.", 0, false, 0, 48 + 30},
        {TUTORIALS_FIRST_GAME, "A long message that wraps over two lines of the box at least.", 1, true, 2, 260 + 30},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        if (c.state == TUTORIALS_OVER)
        {
            tut->SetStartRequest(2);
            Ticks(0.6);
            tut->OnGameWon(); // the game is not over: three buttons
            ASSERT_EQ(TUTORIALS_OVER, tut->GetState());
        }
        else
        {
            tut->Reset();
        }
        tut->ShowMessage(c.text, c.kind, c.cancel);
        ASSERT_EQ(c.buttons, tut->GetNumButtons());
        const _TutorialsRect &b = tut->GetBox();
        EXPECT_FLOAT_EQ(c.width, b.w);
        EXPECT_FLOAT_EQ(320 - b.w / 2, b.x);
        const float c0 = b.x + b.w / 2;
        const float first[4] = {0, -55, -120, -175};
        if (c.buttons)
        {
            EXPECT_FLOAT_EQ(c0 + first[c.buttons], tut->GetButton(0).x);
            EXPECT_FLOAT_EQ(b.y + b.h - 40, tut->GetButton(0).y);
        }
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.x + b.w, 640);
    }
    tut->ShowMessage("", 1, true);
    EXPECT_FALSE(tut->IsMessageShown());
}

TEST_F(TutorialsTest, TheArrowsAreLoggedOnceTheCardsAreStillWithThePointsToFollowThem)
{
    tut->SetStartRequest(2);
    Ticks(0.6);
    ASSERT_EQ(TUTORIALS_RUNNING, tut->GetState());
    ASSERT_GT(play->GetNumArrows(), 0);
    LogCapture log;
    host.moving = true;
    tut->LogArrows();
    EXPECT_EQ(0, log.Count("Tutorial arrows: ")); // not while cards move
    host.moving = false;
    tut->LogArrows();
    char line[64];
    snprintf(line, sizeof(line), "Tutorial arrows: %d, hint [", play->GetNumArrows());
    EXPECT_TRUE(log.Has(line)) << log.All();
    EXPECT_EQ(play->GetNumArrows(), log.Count("Tutorial arrow "));
    // The first arrow's press point is its card on the screen (a top card: its middle), or the
    // pile it asks to click.
    const _TutPlayArrow *a = play->GetArrow(0);
    const _Vector3d p = a->card ? *a->card->GetAbsolutePosition() : a->sourcePile->position;
    if (a->card && a->cardIndex == a->sourcePile->GetNumCards() - 1)
        snprintf(line, sizeof(line), "Tutorial arrow 0: drag %.0f,%.0f to ", 320 + 10 * p.x, 240 - 10 * p.y);
    else if (!a->card)
        snprintf(line, sizeof(line), "Tutorial arrow 0: click %.0f,%.0f over ", 320 + 10 * p.x, 240 - 10 * p.y);
    else
        snprintf(line, sizeof(line), "Tutorial arrow 0: drag ");
    EXPECT_TRUE(log.Has(line)) << line << "\n" << log.All();
    // Logged once per search of the arrows.
    const int lines = log.Count("Tutorial arrow");
    tut->LogArrows();
    EXPECT_EQ(lines, log.Count("Tutorial arrow"));
    play->UpdateArrows();
    tut->LogArrows();
    EXPECT_EQ(2 * lines, log.Count("Tutorial arrow"));
}
