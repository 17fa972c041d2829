// The end-of-game celebration on a real device around the real card set and rules engine: each
// of the eight choreographies started, moving its 52 cards through the fade, the replaced
// lighting and the wide planes, and ending with the lights, planes and camera as they were; the
// random choice reaching every effect; the two text scripts; the backdrop drawn.

#include "game/celebration/AnimGameOver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/dx9/EngLightsDX9.h"
#include "engine/graphics/EngFont.h"
#include "game/Cameras.h"
#include "game/TextEffects.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/game/AnimWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

using namespace images_test;

namespace
{
// The game as the celebration sees it, recording what it asks.
struct RecordingHost : CelebrationHost
{
    explicit RecordingHost(AnimWorld *w) : world(w) {}
    GenServices *GetServices() override { return world; }
    void SetCelebrationView(char on) override { view = on; }
    // The device's near and far planes as the game sets them: the table's, or the wide range.
    void SetNearFarPlanes(signed char flag) override
    {
        planes = flag;
        if (eng_current_device)
            eng_current_device->SetPerspectiveNearAndFarPlanes(flag ? 0.001f : 10, flag ? 1000 : 300, true);
    }
    void RenderBoard() override { boards++; }
    // As the game's card animations draw them: through the celebration's camera once the view
    // is set, the player's camera again after.
    void RenderFlyingCards() override
    {
        if (!drawCards)
            return;
        Cameras cameras(world);
        if (view)
            cameras.SetView(11);
        world->GetCards()->AnimRenderAll();
        if (view)
            cameras.SetView(-1);
    }
    void UpdateCameraLightsAndBoard() override { cameraRestores++; }
    void StopMusic() override { musicStops++; }
    void ShowCursor() override { cursorShows++; }

    AnimWorld *world;
    char view = 0;
    bool drawCards = true;
    int planes = 0, boards = 0, cameraRestores = 0, musicStops = 0, cursorShows = 0;
};

// The world with the game's main font, once a test gives one.
struct FontWorld : AnimWorld
{
    EngFont *GetFont() override { return font; }
    EngFont *font = nullptr;
};

class CelebrationTest : public DeviceSuite
{
protected:
    static void SetUpTestSuite()
    {
        DeviceSuite::SetUpTestSuite();
        const std::string texts = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
        texts_ok = EngLanguagesInit((texts + "Texts").c_str(), nullptr, true) &&
                   EngLanguagesInitAddExtraTextsPath((texts + "CommonTexts").c_str()) &&
                   EngLanguagesInitFinished();
    }
    static void TearDownTestSuite()
    {
        EngLanguagesFreeAll();
        DeviceSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        DeviceSuite::SetUp();
        ASSERT_TRUE(texts_ok);
        // The backdrop picture where the program reads it, in a working folder made current.
        std::filesystem::create_directories(folder.File("Data/Main"));
        std::filesystem::copy_file(std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png",
                                   folder.File("Data/Main/0150.dat"));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        eng_main_current_time = 100;
        eng_main_frame_period = 1.0f / 50;
        world.MakeDealtGame("KLON", 7);
        world.options.celebration = 1;
        CamerasSetDefaultOptions(world.options.cameraOptions, -1);
        world.options.cameraView = 0;
        world.options.lightOptions.lightSystem = 0; // a directional light over the table
        world.gen->SetupLights();
        table_lights = EngLightsGetConfiguredSystem_DX9();
        celebration = std::make_unique<AnimGameOver>(&host);
    }
    void TearDown() override
    {
        celebration.reset();
        std::filesystem::current_path(previous);
    }
    // Frames of the game's tick: the card animations, then the celebration.
    void Run(double seconds)
    {
        const int frames = (int)(seconds * 50 + 0.5);
        for (int i = 0; i < frames; i++)
        {
            eng_main_current_time += 1.0 / 50;
            world.GetCards()->AnimTickAll();
            celebration->Tick();
        }
    }
    // Every card's drawn place and turn, in entry order.
    std::vector<_Vector3d> Places()
    {
        std::vector<_Vector3d> out;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
            if (_CardsAnimCard *c = celebration->GetCardEntry(i))
            {
                out.push_back(c->drawn_card.position);
                out.push_back(c->drawn_card.rotation);
            }
        return out;
    }
    Frame Draw()
    {
        EXPECT_TRUE(BeginFrame());
        celebration->Render();
        return EndFrame();
    }
    // A frame as the game draws it after the table: the colour cleared, the depth left as the
    // table's frame wrote it (here the nearest everywhere).
    Frame DrawOverStaleDepth()
    {
        EXPECT_TRUE(eng_current_device->BeginRendering());
        eng_current_device->SetClearColour(0, 0, 0);
        eng_current_device->ClearScreen();
        eng_dx9_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
        celebration->Render();
        return EndFrame();
    }
    static int Changed(const Frame &a, const Frame &b)
    {
        int changed = 0;
        for (int y = 0; y < a.height; y++)
            for (int x = 0; x < a.width; x++)
                changed += a.At(x, y) != b.At(x, y);
        return changed;
    }

    TempFolder folder{"celebration"};
    std::filesystem::path previous;
    FontWorld world;
    RecordingHost host{&world};
    std::unique_ptr<AnimGameOver> celebration;
    int table_lights = 0;
    static inline bool texts_ok = false;
};
} // namespace

TEST_F(CelebrationTest, EachChoreographyMovesTheDeckAndEndsWithTheTableAsItWas)
{
    std::srand(11);
    for (int effect = 0; effect < CELEBRATION_NUM_EFFECTS; effect++)
    {
        SCOPED_TRACE("effect " + std::to_string(effect));
        host = RecordingHost(&world);
        celebration->StartEffect(0.5f, effect);
        ASSERT_TRUE(celebration->IsOn());
        EXPECT_EQ(celebration->GetEffectNumber(), effect);
        EXPECT_EQ(host.planes, 1) << "the wide near and far planes";
        EXPECT_EQ(host.view, effect == 1 ? 0 : 1) << "effect 1 sets the celebration view itself, later";
        EXPECT_TRUE(celebration->AreGraphicsCreated());
        EXPECT_STREQ(celebration->GetCompletedText(), "KLONDIKE COMPLETED");
        // Entries 0-12 the hearts from king to ace, then clubs, diamonds, spades.
        EXPECT_TRUE(celebration->GetCardEntry(0)->drawn_card.IsSuitAndRank(CARDS_SUIT_HEARTS, 13));
        EXPECT_TRUE(celebration->GetCardEntry(12)->drawn_card.IsSuitAndRank(CARDS_SUIT_HEARTS, 1));
        EXPECT_TRUE(celebration->GetCardEntry(13)->drawn_card.IsSuitAndRank(CARDS_SUIT_CLUBS, 13));
        EXPECT_TRUE(celebration->GetCardEntry(51)->drawn_card.IsSuitAndRank(CARDS_SUIT_SPADES, 1));
        EXPECT_FALSE(celebration->IsShowing());

        // The table darkens; then one point light replaces the table's lights.
        Run(1.0);
        EXPECT_EQ(celebration->GetFadeStage(), 0);
        EXPECT_NEAR(celebration->GetBrightness(), 0.4f, 0.03f);
        Run(1.0);
        EXPECT_EQ(celebration->GetFadeStage(), 1);
        EXPECT_TRUE(celebration->AreLightsChanged());
        EXPECT_NE(EngLightsGetConfiguredSystem_DX9(), table_lights);
        // The backdrop fades in over 3.3 s; then the celebration is showing.
        Run(3.5);
        EXPECT_EQ(celebration->GetFadeStage(), 2);
        EXPECT_TRUE(celebration->IsShowing());
        EXPECT_EQ(host.view, 1);

        // The cards move (and stay finite) while it runs.
        Run(2.0);
        const std::vector<_Vector3d> before = Places();
        Run(1.0);
        const std::vector<_Vector3d> after = Places();
        ASSERT_EQ(after.size(), 104u);
        int moved = 0;
        for (size_t i = 0; i < after.size(); i++)
        {
            ASSERT_TRUE(std::isfinite(after[i].x) && std::isfinite(after[i].y) && std::isfinite(after[i].z)) << i;
            const float d = std::fabs(after[i].x - before[i].x) + std::fabs(after[i].y - before[i].y) +
                            std::fabs(after[i].z - before[i].z);
            moved += d > 0.001f;
        }
        EXPECT_GT(moved, 10);
        // The backdrop is drawn over the whole screen (the cards and texts over it).
        const Frame f = Draw();
        ASSERT_EQ(f.width, 640);
        EXPECT_GT(f.Red(5, 5) + f.Green(5, 5) + f.Blue(5, 5), 5u);
        EXPECT_GT(f.Red(634, 474) + f.Green(634, 474) + f.Blue(634, 474), 5u);

        celebration->Stop();
        EXPECT_FALSE(celebration->IsOn());
        EXPECT_EQ(celebration->GetEffectNumber(), -1);
        EXPECT_FALSE(world.GetCards()->AnimIsOn(0)) << "the card animation ended";
        EXPECT_EQ(EngLightsGetConfiguredSystem_DX9(), table_lights) << "the table's lights are back";
        EXPECT_FALSE(celebration->AreLightsChanged());
        EXPECT_EQ(host.planes, 0) << "the table's near and far planes";
        EXPECT_EQ(host.view, 0);
        EXPECT_EQ(host.musicStops, 1);
        EXPECT_EQ(host.cursorShows, 1);
        EXPECT_FALSE(celebration->AreGraphicsCreated());
    }
}

TEST_F(CelebrationTest, TheRandomChoiceReachesEveryEffect)
{
    std::srand(5);
    std::set<int> seen;
    for (int i = 0; i < 120 && seen.size() < CELEBRATION_NUM_EFFECTS; i++)
    {
        celebration->Start(0.5f);
        seen.insert(celebration->GetEffectNumber());
        celebration->Stop();
    }
    EXPECT_EQ(seen.size(), (size_t)CELEBRATION_NUM_EFFECTS);
}

TEST_F(CelebrationTest, TheTextsAlternateAndOnceModeEndsThemAtTheSixthStage)
{
    world.options.celebration = 2;
    celebration->StartEffect(0.5f, 4);
    EXPECT_EQ(celebration->GetCurrentTextIndex(), 0);
    ASSERT_NE(celebration->GetText(0), nullptr);
    EXPECT_EQ(celebration->GetText(0)->GetNumEffects(), 7);
    EXPECT_EQ(celebration->GetText(1)->GetNumEffects(), 9);
    Run(5.4); // the backdrop is fully in
    ASSERT_EQ(celebration->GetFadeStage(), 2);
    EXPECT_EQ(celebration->GetStage(), 2);
    host.cameraRestores = 0;
    Draw();
    EXPECT_EQ(host.cameraRestores, 1) << "a text drawn with its own camera puts the game's back";
    // A stage every 4 s; the change to stage 6 ends the texts of the once mode.
    Run(4.1 * 3);
    EXPECT_EQ(celebration->GetStage(), 5);
    EXPECT_FALSE(celebration->AreTextsDone());
    Run(4.1);
    EXPECT_EQ(celebration->GetStage(), 6);
    EXPECT_TRUE(celebration->AreTextsDone());
    host.cameraRestores = 0;
    Draw();
    EXPECT_EQ(host.cameraRestores, 0) << "no text is drawn any more";
    // The congratulation's script (about 20 s) hands over to the completed text.
    EXPECT_EQ(celebration->GetCurrentTextIndex(), 1);
    // Repeat mode draws them again.
    world.options.celebration = 1;
    Draw();
    EXPECT_EQ(host.cameraRestores, 1);
    celebration->Stop();
}

TEST_F(CelebrationTest, WithoutItsBackdropTheCelebrationRunsDarkAndStillStops)
{
    std::filesystem::remove(folder.File("Data/Main/0150.dat"));
    LogCapture log;
    celebration->StartEffect(0.5f, 2);
    EXPECT_TRUE(log.Has("Could not load <Data\\Main\\0150.dat>"));
    EXPECT_FALSE(celebration->AreGraphicsCreated());
    EXPECT_EQ(celebration->GetText(0), nullptr);
    Run(6);
    EXPECT_TRUE(celebration->IsShowing());
    celebration->Stop();
    EXPECT_EQ(EngLightsGetConfiguredSystem_DX9(), table_lights);
    EXPECT_EQ(host.planes, 0);
}

TEST_F(CelebrationTest, LongFramesKeepTheStreamThroughDepthInOrder)
{
    LogCapture log;
    celebration->StartEffect(0.5f, 2);
    // Frames of 1.5 s each take more than one card past the front at a time.
    eng_main_frame_period = 1.5f;
    for (int i = 0; i < 40; i++)
    {
        eng_main_current_time += 1.5;
        world.GetCards()->AnimTickAll();
        celebration->Tick();
    }
    EXPECT_EQ(log.Count("Internal error"), 0);
    // The entries stay ordered front to back (the nearest card first).
    for (int i = 1; i < CELEBRATION_NUM_CARDS; i++)
        EXPECT_GT(celebration->GetCardEntry(i - 1)->drawn_card.position.z,
                  celebration->GetCardEntry(i)->drawn_card.position.z)
            << i;
    celebration->Stop();
}

TEST_F(CelebrationTest, TheStreamThroughDepthComesOnToTheCelebrationsEye)
{
    // The celebration's camera looks straight down from its eye; the stream runs from the table's
    // plane (depth 450) up to the eye (depth 0). The front card starts at depth 150 and comes 10
    // nearer each second, keeping its size on the screen while it moves out from the middle.
    const _CameraOptionsOld view = CamerasGetPreset(world.options.cameraOptions, CAMERAS_NUM_PRESETS - 1);
    const float eye = view.target[2] + view.offset[2];
    const float per_depth = eye / CELEBRATION_STREAM_DEPTH;
    celebration->StartEffect(0.5f, 2);
    Run(0.1);
    const _CardsAnimCard *front = celebration->GetCardEntry(0);
    const float start = eye - front->current_card_pos.z, start_size = front->scale.x / start;
    const float start_off = std::hypot(front->current_card_pos.x, front->current_card_pos.y) / start;
    EXPECT_NEAR(start, 150 * per_depth, 2);
    Run(12);
    front = celebration->GetCardEntry(0);
    const float now = eye - front->current_card_pos.z;
    EXPECT_NEAR(now, 30 * per_depth, 2) << "the front card is that far ahead of the eye";
    EXPECT_NEAR(front->scale.x / now, start_size, start_size * 0.01f) << "its size on the screen stays";
    // Seen from the eye it has moved out from the middle some fivefold.
    EXPECT_GT(std::hypot(front->current_card_pos.x, front->current_card_pos.y) / now, 4 * start_off);
    // Every card of the stream lies between the table's plane and the eye.
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        EXPECT_GT(celebration->GetCardEntry(i)->current_card_pos.z, 0) << i;
        EXPECT_LT(celebration->GetCardEntry(i)->current_card_pos.z, eye) << i;
    }
    celebration->Stop();
}

TEST_F(CelebrationTest, TheCongratulationIsDrawnOverTheBackdrop)
{
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, 0, 32, 32, 126,
                                        nullptr, 0, 0.28f, 0.28f, 0, 10, 0, 0, 0, 0, 1));
    world.font = &font;
    celebration->StartEffect(0.5f, 4);
    // The congratulation is fully in from 8 s to 11 s after the start.
    Run(9.5);
    ASSERT_EQ(celebration->GetCurrentTextIndex(), 0);
    // The backdrop stands still between the two frames.
    eng_main_frame_period = 0;
    world.options.celebration = 0;
    Draw();
    const Frame without = Draw();
    world.options.celebration = 1;
    const Frame with = Draw();
    EXPECT_GT(Changed(with, without), 500) << "the letters change the frame";
    celebration->Stop();
    world.font = nullptr;
}

TEST_F(CelebrationTest, TheFlyingCardsAndLettersShowWhateverDepthTheTableLeft)
{
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, 0, 32, 32, 126,
                                        nullptr, 0, 0.28f, 0.28f, 0, 10, 0, 0, 0, 0, 1));
    world.font = &font;
    // The cards' faces and back: a picture of the tests.
    const std::string picture = std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png";
    ASSERT_TRUE(world.GetCards()->GetBackTexture()->LoadFromFile(picture.c_str(), 0, 0, 0));
    for (int i = 0; i < CARDS_NUM_RENDER_NUMBERS; i++)
        ASSERT_TRUE(world.GetCards()->GetFaceTexture(i)->LoadFromFile(picture.c_str(), 0, 0, 0)) << i;
    for (int effect = 0; effect < CELEBRATION_NUM_EFFECTS; effect++)
    {
        SCOPED_TRACE("effect " + std::to_string(effect));
        celebration->StartEffect(0.5f, effect);
        Run(9.5);
        ASSERT_TRUE(celebration->IsShowing());
        // The backdrop stands still between the frames compared.
        eng_main_frame_period = 0;
        world.options.celebration = 0;
        host.drawCards = false;
        DrawOverStaleDepth();
        const Frame bare = DrawOverStaleDepth();
        host.drawCards = true;
        EXPECT_GT(Changed(DrawOverStaleDepth(), bare), 500) << "the cards change the frame";
        host.drawCards = false;
        world.options.celebration = 1;
        EXPECT_GT(Changed(DrawOverStaleDepth(), bare), 500) << "the letters change the frame";
        host.drawCards = true;
        eng_main_frame_period = 1.0f / 50;
        celebration->Stop();
    }
    world.font = nullptr;
}
