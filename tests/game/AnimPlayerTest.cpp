// The recorded-game player: the file format and its checks against damaged and hostile files,
// the timed replay at the four speeds, captions, the checks of recorded piles and cards against
// the live game, replays of real moves through the rules engine, restart and loop.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/EngMain.h"
#include "game/AnimPlayer.h"
#include "game/RecordedGamePlay.h"
#include "tests/game/AnimWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// The real rules engine and card animations with the player under test as the world's player.
class PlayerWorld : public AnimWorld, public AnimPlayerHost
{
public:
    PlayerWorld()
    {
        MakeDealtGame("KLON", 4321);
        player = std::make_unique<AnimPlayer>(static_cast<AnimPlayerHost *>(this), gen.get());
    }
    // The player holds a pointer to this object as its host, so it goes while the whole object is
    // still there. Left to the members' own order, starts would be destroyed before it.
    ~PlayerWorld() override { player.reset(); }
    GenAnimPlayer *GetAnimPlayer() override { return player.get(); }

    GenServices *GetPlaybackServices() override { return this; }
    void StartPlaybackGame(int position, unsigned seed, char fromMenu) override
    {
        starts.push_back(fromMenu);
        gen->SetCurrentGame(position);
        gen->StartNewGameWithSeed((int)seed, 1);
    }
    int GetCurGameFromOptions() override { return gen->currentGameNum; }
    void SetMainMenuStateAfterPlayback() override { menuState = true; }
    char IsScreenShownForPlayback() override { return screenShown != 0; }

    // The playback and then the card flights, as the game's frame ticks them.
    void PlaybackAndFlights()
    {
        player->Tick(1);
        anim->Tick();
    }
    // A whole frame of the table in the game's order: a win declared since the last frame, else
    // the playback, the card flights and the engine's step after them.
    void Frame()
    {
        // A frame in which TickWin() reports a win does nothing else, so the playback does not
        // play a state into a game that is over.
        if (gen->TickWin())
            return;
        PlaybackAndFlights();
        gen->TickAfterFlights();
    }

    // Deals the recorded game as the start of a video playback does and starts playing.
    bool Start(const std::vector<uint8_t> &bytes, unsigned seed)
    {
        if (!player->LoadFromMemory(bytes))
            return false;
        // The order counts: Play() compares the recorded seed with the deal in play, so the same
        // seed has to be dealt before it, and TickUntilDone() lets the cards of the deal come to
        // rest first.
        StartPlaybackGame(gen->GamesGetGameNumFromNameCode("KLON", 0), seed, 1);
        TickUntilDone();
        return player->Play(seed, 0, 1);
    }
    // Frames of 1/60 s until the playback has finished (at most limit frames).
    int RunToEnd(int limit = 20000)
    {
        int frames = 0;
        // The clock is moved by hand, so a long recording costs no real waiting. The loop also
        // ends when the playback is stopped or the limit is reached; a caller that needs a
        // finished replay has to check IsFinished() itself.
        while (player->IsPlaying() && !player->IsFinished() && frames < limit)
        {
            eng_main_current_time += eng_main_frame_period;
            PlaybackAndFlights();
            frames++;
        }
        return frames;
    }

    std::unique_ptr<AnimPlayer> player;
    std::vector<char> starts;
    bool menuState = false;
};

std::vector<uint8_t> Recording(int idleStates, uint16_t delay = 0)
{
    // The result holds idleStates + 1 states, the start state being index 0: Recording(3) has
    // four. The delay is in hundredths of a second and applies to the idle states alone.
    RecWriter w("KLON", 4321);
    w.Add(REC_TYPE_START, 0);
    for (int i = 0; i < idleStates; i++)
        w.Add(REC_TYPE_IDLE, delay);
    return w.Bytes();
}

class AnimPlayerTest : public ::testing::Test
{
protected:
    // The world is a member and deals its game before SetUp() runs, so this also drops what that
    // deal logged.
    void SetUp() override { DebugClearLogs(0); }
    PlayerWorld world;
    AnimPlayer &player = *world.player;
};

TEST(RecordedGameFormat, HeaderIs320BytesWithVersionFiveFirstAndTheSizeIsTheSumOfTheStates)
{
    // All four bytes of the seed differ, so the checks of bytes 244 and 247 below would catch a
    // reversed byte order.
    RecWriter w("SP2S", 0x01020304u);
    w.SetMarker('W');
    w.SetAutoplay(2);
    w.SetOptions(1, 2, 1);
    // Payload bytes by state type. With the 4-byte head of each state the seven come to 28 + 98
    // bytes, and with the 320-byte header to 446.
    const int payload_of[REC_TYPE_COUNT] = {0, 0, 0, 6, 20, 8, 64};
    size_t expected = REC_HEADER_SIZE;
    for (int type = 0; type < REC_TYPE_COUNT; type++)
    {
        w.Add(type, (uint16_t)(type * 10));
        expected += 4 + (size_t)payload_of[type];
    }
    const std::vector<uint8_t> bytes = w.Bytes();
    ASSERT_EQ(expected, bytes.size());
    // 5.0 as a little-endian float.
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0x00, bytes[1]);
    EXPECT_EQ(0xA0, bytes[2]);
    EXPECT_EQ(0x40, bytes[3]);
    EXPECT_EQ('W', bytes[43]);
    EXPECT_EQ(0, memcmp(bytes.data() + 236, "SP2S", 5));
    EXPECT_EQ(0x04, bytes[244]);
    EXPECT_EQ(0x01, bytes[247]);
    EXPECT_EQ(2, bytes[248]);
    EXPECT_EQ(7, bytes[252]);
    EXPECT_EQ(1, bytes[256]);
    EXPECT_EQ(2, bytes[257]);
    EXPECT_EQ(1, bytes[258]);

    _AnimPlayerRecording h;
    std::vector<_AnimPlayerAnim> states;
    char code[5];
    std::string error;
    ASSERT_TRUE(RecParse(bytes.data(), bytes.size(), &h, &states, code, &error)) << error;
    EXPECT_STREQ("SP2S", code);
    EXPECT_EQ(0x01020304u, h.Seed());
    EXPECT_TRUE(h.ShowsMarker());
    ASSERT_EQ(7u, states.size());
    for (int type = 0; type < REC_TYPE_COUNT; type++)
    {
        EXPECT_EQ(type, states[(size_t)type].type);
        EXPECT_EQ(type * 10, states[(size_t)type].delay);
        EXPECT_EQ((size_t)payload_of[type], states[(size_t)type].payload.size());
    }
}

TEST(RecordedGameFormat, DamagedTruncatedAndHostileFilesAreRefused)
{
    RecWriter w("KLON", 1);
    w.Add(REC_TYPE_START, 0);
    w.AddText(10, "Tutorials_Klondike_1");
    w.AddMove(10, {60, 0, 500, -500});
    const std::vector<uint8_t> good = w.Bytes();
    struct Case
    {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *reason;
    };
    std::vector<Case> cases;
    // Each case starts from its own copy of the same good file, so the expected reason can come
    // from that case's change alone.
    auto with = [&](const char *what, const char *reason, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, b, reason});
    };
    with("one byte longer", "Invalid size", [](std::vector<uint8_t> &b) { b.push_back(0); });
    with("one byte shorter", "Could not read state", [](std::vector<uint8_t> &b) { b.pop_back(); });
    with("header cut", "Could not read data", [](std::vector<uint8_t> &b) { b.resize(319); });
    with("empty", "Could not read data", [](std::vector<uint8_t> &b) { b.clear(); });
    with("version 4", "Invalid version", [](std::vector<uint8_t> &b) { RecPutF32(b.data(), 4.0f); });
    // The first state starts right after the header, so byte 320 is its type. It is read as
    // signed: 0xFF is reported as -1, which a check against the upper end alone would let through.
    with("type 7", "Bad as type 7.", [](std::vector<uint8_t> &b) { b[320] = 7; });
    with("negative type", "Bad as type -1.", [](std::vector<uint8_t> &b) { b[320] = 0xFF; });
    // The count claims more states than the rest of the file could hold even at 4 bytes each, and
    // is refused for that reason, not at the first state that cannot be read.
    with("more states than fit", "too short", [](std::vector<uint8_t> &b) { RecPutU32(b.data() + 252, 0x7FFFFFFF); });
    // The good file holds three states. The count of 4 asks for one more, and the two bytes added
    // are only half a state head.
    with("one state more", "Could not read state head",
         [](std::vector<uint8_t> &b) { RecPutU32(b.data() + 252, 4); b.insert(b.end(), {2, 0}); });
    with("one state fewer", "Invalid size", [](std::vector<uint8_t> &b) { RecPutU32(b.data() + 252, 2); });
    for (const Case &c : cases)
    {
        std::vector<_AnimPlayerAnim> states;
        std::string error;
        EXPECT_FALSE(RecParse(c.bytes.data(), c.bytes.size(), nullptr, &states, nullptr, &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
        // States read before the damage was met must not be handed out either.
        EXPECT_TRUE(states.empty()) << c.what;
    }
    // A negative count means the header alone.
    std::vector<uint8_t> header_only(good.begin(), good.begin() + REC_HEADER_SIZE);
    // The count is written as unsigned but read as signed, so this is -5. All output pointers may
    // be null, which makes the call a mere check.
    RecPutU32(header_only.data() + 252, (uint32_t)-5);
    EXPECT_TRUE(RecParse(header_only.data(), header_only.size(), nullptr, nullptr, nullptr, nullptr));
}

TEST(RecordedGameFormat, TheGameCodeAndCaptionsAreAlwaysTerminated)
{
    RecWriter w("KLON", 1);
    w.Add(REC_TYPE_TEXT, 0);
    std::vector<uint8_t> b = w.Bytes();
    // This fills the code's four letters and the four bytes after them, up to the seed at 244, so
    // no zero ends the code in the file; the parser must supply it.
    memset(b.data() + 236, 'X', 8);
    // The text begins after the 320-byte header and the 4-byte state head. All 64 bytes are used,
    // so the parser gives up the last one for the terminator, which leaves 63.
    memset(b.data() + 324, 'Y', 64);
    _AnimPlayerRecording h;
    std::vector<_AnimPlayerAnim> states;
    char code[5];
    ASSERT_TRUE(RecParse(b.data(), b.size(), &h, &states, code, nullptr));
    EXPECT_STREQ("XXXX", code);
    ASSERT_EQ(1u, states.size());
    EXPECT_EQ(63u, strlen((const char *)states[0].payload.data()));
}

TEST_F(AnimPlayerTest, TheFileCheckReadsFilesAndABadFileIsNotLoaded)
{
    TempFolder folder("animplayer");
    const std::vector<uint8_t> good = Recording(3);
    std::vector<uint8_t> bad = good;
    bad.push_back(1);
    auto write = [&](const char *name, const std::vector<uint8_t> &bytes) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(folder.File(name), std::ios::binary).write((const char *)bytes.data(), (long)bytes.size());
        return folder.File(name);
    };
    char code[5] = "????";
    EXPECT_TRUE(player.IsFileOk(write("good.rec", good).c_str(), code));
    EXPECT_STREQ("KLON", code);
    EXPECT_FALSE(player.IsFileOk(write("bad.rec", bad).c_str(), code));
    EXPECT_TRUE(LogHas("Invalid size in file"));
    EXPECT_FALSE(player.IsFileOk(folder.File("missing.rec").c_str(), code));
    EXPECT_FALSE(player.Load(folder.File("bad.rec").c_str()));
    EXPECT_FALSE(player.HasRecording());
    EXPECT_TRUE(player.Load(folder.File("good.rec").c_str()));
    EXPECT_EQ(4, player.GetNumStates());
}

TEST_F(AnimPlayerTest, ABadVideoFileStartsNothingAndChangesNoOption)
{
    TempFolder folder("animplayer-video");
    AnimPlayer::SetDataFolder(folder.Path().c_str());
    std::filesystem::create_directories(folder.File("recordings/samples"));
    std::vector<uint8_t> bytes = Recording(2);
    // Type 9 is outside the known 0 to 6, so the file fails the check although its size is right.
    bytes[320] = 9;
    std::ofstream(folder.File("recordings/samples/Klondike.rec"), std::ios::binary)
        .write((const char *)bytes.data(), (long)bytes.size());
    world.screenShown = 20;
    world.options.cardRotationLevel = 3;
    const int game_before = world.gen->currentGameNum;
    _VideoFileInfo info{};
    strcpy(info.filename, "Klondike");
    info.dirType = ANIMPLAYER_DIR_SAMPLES;
    strcpy(info.gameCode, "KLON");
    bool called = false;
    auto cb = [](void *data) { *static_cast<bool *>(data) = true; };
    EXPECT_FALSE(player.PlaybackVideoFromFile(&info, ANIMPLAYER_FROM_VIDEOS_SCREEN, cb, &called));
    EXPECT_FALSE(called);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsSetupForVideo());
    EXPECT_TRUE(world.starts.empty());
    EXPECT_EQ(3, world.options.cardRotationLevel);
    EXPECT_EQ(game_before, world.gen->currentGameNum);
    // A name with folder parts is refused before any file is opened.
    strcpy(info.filename, "../samples/Klondike");
    EXPECT_FALSE(player.PlaybackVideoFromFile(&info, ANIMPLAYER_FROM_VIDEOS_SCREEN, cb, &called));
    AnimPlayer::SetDataFolder(nullptr);
}

TEST(AnimPlayerWait, ALongDelayLateInTheRecordingIsShortenedAndScaledBySpeed)
{
    struct Case
    {
        int delay, index, speed, wait;
    };
    // From index 11 on, delays over 60 are shortened, and 500 comes down to 140. The speed then
    // takes (4 - speed) thirds with the fraction dropped: 140, 93, 46 and 0 for speeds 1 to 4. At
    // index 10 the 500 stays whole, and 61 at index 20 is cut only to 60.
    const Case cases[] = {
        {500, 11, 1, 140}, {500, 11, 2, 93}, {500, 11, 3, 46}, {500, 11, 4, 0},
        {500, 10, 1, 500}, {60, 20, 1, 60},  {61, 20, 1, 60},  {200, 20, 3, 35},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.wait, AnimPlayer::WaitHundredths(c.delay, c.index, c.speed))
            << c.delay << " at " << c.index << " speed " << c.speed;
}

TEST_F(AnimPlayerTest, ADelayOf500AboveIndexTenWaitsOnePointFourSecondsAtSpeedOneAndNothingAtSpeedFour)
{
    RecWriter w("KLON", 4321);
    w.Add(REC_TYPE_START, 0);
    for (int i = 1; i <= 10; i++)
        w.Add(REC_TYPE_IDLE, 0);
    w.Add(REC_TYPE_IDLE, 500); // index 11
    w.Add(REC_TYPE_IDLE, 0);
    const std::vector<uint8_t> bytes = w.Bytes();
    for (int speed : {1, 4})
    {
        ASSERT_TRUE(world.Start(bytes, 4321)) << speed;
        player.SetSpeed(speed);
        // Run the states up to index 10 (the deal moves first).
        for (int guard = 0; player.GetLastStateIndex() < 10 && guard < 10000; guard++)
        {
            eng_main_current_time += eng_main_frame_period;
            world.PlaybackAndFlights();
        }
        const double from = eng_main_current_time;
        if (speed == 1)
        {
            ASSERT_EQ(10, player.GetLastStateIndex());
            // The wait is 1.40 s: 20 ms before its end nothing may move, and 1 ms after it the
            // next state is played, the small surplus leaving room for rounding.
            eng_main_current_time = from + 1.38;
            player.TickPlayback(1);
            EXPECT_EQ(10, player.GetLastStateIndex());
            eng_main_current_time = from + 1.401;
            player.TickPlayback(1);
            EXPECT_EQ(11, player.GetLastStateIndex());
            player.TickPlayback(1);
        }
        else
        {
            // Without the clock moving, the long delay is passed and the last state is reached.
            player.TickPlayback(1);
            player.TickPlayback(1);
            EXPECT_EQ(12, player.GetLastStateIndex());
        }
        // The replayed time adds up the delays as recorded, so it is 5.00 s at either speed
        // although the wait was 1.40 s or none.
        EXPECT_NEAR(5.0, player.GetReplayedTime(), 1e-9);
        player.Stop();
    }
}

TEST_F(AnimPlayerTest, PlayChecksTheRecordingAgainstTheDealInPlay)
{
    EXPECT_FALSE(player.Play(4321, 0, 1));
    EXPECT_TRUE(LogHas("Nothing recorded."));
    ASSERT_TRUE(player.LoadFromMemory(Recording(1)));
    // The world was dealt with 4321, so a different deal is needed to make recording and table
    // disagree; its seed is the last number in the log line.
    world.gen->StartNewGameWithSeed(999, 1);
    world.TickUntilDone();
    EXPECT_FALSE(player.Play(4321, 0, 1));
    EXPECT_TRUE(LogHas("Not correct seed. [4321, 4321, 999]"));
    EXPECT_FALSE(player.IsPlaying());
    world.gen->StartNewGameWithSeed(4321, 1);
    EXPECT_TRUE(player.Play(4321, 0, 1));
    EXPECT_FALSE(player.Play(4321, 0, 1));
    EXPECT_TRUE(LogHas("Already playing."));
}

TEST_F(AnimPlayerTest, CaptionsShowTheirTextAndFadeAfterFiveBaseTimes)
{
    RecWriter w("KLON", 4321);
    w.Add(REC_TYPE_START, 0);
    w.AddText(0, "Tutorials_NoSuchToken");
    // Five waits of 3.00 s keep the playback running for 15 s, longer than the seven seconds
    // watched below. None is shortened, as the indexes stay below 11.
    for (int i = 0; i < 5; i++)
        w.Add(REC_TYPE_IDLE, 300);
    ASSERT_TRUE(world.Start(w.Bytes(), 4321));
    for (int guard = 0; player.GetLastStateIndex() < 1 && guard < 10000; guard++)
    {
        eng_main_current_time += eng_main_frame_period;
        world.PlaybackAndFlights();
    }
    EXPECT_TRUE(LogHas("Rec> [Tutorials_NoSuchToken]"));
    EXPECT_NE('\0', player.GetCaption()[0]);
    for (int f = 0; f < 60; f++)
    {
        eng_main_current_time += eng_main_frame_period;
        world.PlaybackAndFlights();
    }
    EXPECT_FLOAT_EQ(1.0f, player.GetCaptionOpacity());
    // With the 60 frames above this makes about 7 s since the caption came up, past the time it is
    // shown, so its text must be gone and not merely transparent.
    for (int f = 0; f < 6 * 60; f++)
    {
        eng_main_current_time += eng_main_frame_period;
        world.PlaybackAndFlights();
    }
    EXPECT_EQ('\0', player.GetCaption()[0]);
}

TEST_F(AnimPlayerTest, RecordedPilesAndCardsAreCheckedLikeThePointerCodeDoes)
{
    GenClass *g = world.gen.get();
    char why[128];
    struct Case
    {
        _AnimPlayerMousePos pos;
        bool ok;
        const char *reason;
    };
    const int tableau0 = g->gen.tableaus[0].num_cards;
    // Each row starts with a place code and a card index, as recorded for mouse positions.
    // Tableaus begin at 60, so 66 is the seventh and 67 one too far; valid card indexes end at one
    // less than the pile's size.
    const Case cases[] = {
        {{60, 0, 0, 0}, true, ""},
        {{60, (uint8_t)(tableau0 - 1), 0, 0}, true, ""},
        {{60, (uint8_t)tableau0, 0, 0}, false, "Invalid group card"},
        {{60, 255, 0, 0}, false, "Invalid group card"}, // the pile itself, but it holds cards
        {{10, 255, 0, 0}, true, ""},                    // an empty foundation
        {{10, 0, 0, 0}, false, "Invalid group card"},
        {{67, 0, 0, 0}, false, "Unknown group type 67"}, // Klondike has 7 tableaus
        {{0, 0, 0, 0}, false, "Unknown group type 0"},
        {{220, 0, 0, 0}, false, "Unknown group type 220"}, // no reserves
        {{1, 0, 0, 0}, true, ""},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(c.ok, RecSetPointer(g, c.pos, 1, why, sizeof(why))) << (int)c.pos.place << "," << (int)c.pos.card;
        EXPECT_NE(nullptr, strstr(why, c.reason)) << why;
    }
    // Recorded engine places and card indexes.
    EXPECT_TRUE(RecIsLivePlaceAndIndex(g, -1, -1));
    // These are the engine's own place numbers, in which tableaus begin at 200, not the codes used
    // for the mouse above. An index of -1 means no particular card, while -2 is refused.
    EXPECT_TRUE(RecIsLivePlaceAndIndex(g, 200, tableau0 - 1));
    EXPECT_FALSE(RecIsLivePlaceAndIndex(g, 200, tableau0));
    EXPECT_FALSE(RecIsLivePlaceAndIndex(g, 207, 0));
    EXPECT_FALSE(RecIsLivePlaceAndIndex(g, 999, -1));
    EXPECT_FALSE(RecIsLivePlaceAndIndex(g, 200, -2));
}

TEST_F(AnimPlayerTest, AButtonEventWithABadReferenceIsNotGivenToTheEngine)
{
    RecWriter w("KLON", 4321);
    w.Add(REC_TYPE_START, 0);
    _AnimPlayerMouseButton press = RecButtonOnCard(world.gen.get(), 200, 0, 1);
    press.index = 50; // no such card in the first tableau
    w.AddButton(0, press);
    ASSERT_TRUE(world.Start(w.Bytes(), 4321));
    world.RunToEnd();
    EXPECT_TRUE(LogHas("Invalid place 200, card 50"));
    EXPECT_EQ(0, world.gen->gen.selection.group.num_cards);
    // The refused press is skipped, not fatal: the playback still runs to its end.
    EXPECT_TRUE(player.IsFinished());
}

TEST_F(AnimPlayerTest, AnOldReserveCodeIsTakenAsThatReserveWithANote)
{
    world.MakeDealtGame("CANF", 77);
    GenClass *g = world.gen.get();
    ASSERT_GT(g->gen.vars.numReserves, 0);
    char old_reserve = 0;
    CardGroup *pile = RecPileOfCode(g, 200, &old_reserve);
    EXPECT_EQ(&g->gen.reserves[0], pile);
    EXPECT_EQ(1, old_reserve);
    // The flag is written on both outcomes: the current code 220 sets it back from 1 to 0.
    EXPECT_EQ(&g->gen.reserves[0], RecPileOfCode(g, 220, &old_reserve));
    EXPECT_EQ(0, old_reserve);
}

// A stock click and a drag recorded from the live game replay through the engine to the same
// table.
TEST_F(AnimPlayerTest, RecordedMovesReplayThroughTheRulesEngine)
{
    GenClass *g = world.gen.get();
    RecWriter w("KLON", 4321);
    w.Add(REC_TYPE_START, 0);
    // The live game already has the deal of seed 4321 and Start() deals it again, so the positions
    // taken here fit the replayed table. An index of -1 addresses the pile and not a card.
    w.AddMove(20, RecPosOnCard(g, GEN_SET_DECK, -1));
    w.AddButton(10, RecButtonOnCard(g, GEN_SET_DECK, -1, 1));
    w.AddButton(10, RecButtonOnCard(g, GEN_SET_DECK, -1, 0));
    ASSERT_TRUE(world.Start(w.Bytes(), 4321));
    const int deck_before = g->gen.deck.num_cards;
    world.RunToEnd();
    ASSERT_TRUE(player.IsFinished());
    EXPECT_LT(g->gen.deck.num_cards, deck_before);
    EXPECT_GT(g->gen.waste.num_cards, 0);
    EXPECT_EQ(0, LogCount("Invalid"));
}

TEST_F(AnimPlayerTest, WithLoopOnTheReplayStartsAgainThreeSecondsAfterItsEnd)
{
    ASSERT_TRUE(world.Start(Recording(2, 10), 4321));
    world.RunToEnd();
    ASSERT_TRUE(player.IsFinished());
    const size_t starts = world.starts.size();
    // Five seconds pass the three-second pause, but with the loop off the finished replay stays
    // finished.
    eng_main_current_time += 5;
    EXPECT_EQ(0, player.TickPlayback(1));
    EXPECT_TRUE(player.IsFinished());
    player.SetAutoRestart(1);
    // The pause counts from the end of the replay, not from the switching on: 5.1 s have gone by,
    // so a tenth of a second is enough here.
    eng_main_current_time += 0.1;
    EXPECT_EQ(1, player.TickPlayback(1));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FALSE(player.IsFinished());
    EXPECT_GT(world.starts.size(), starts); // the first state dealt the game again
}

TEST_F(AnimPlayerTest, PauseHoldsThePlaybackAndSpeedStaysInRange)
{
    EXPECT_FALSE(player.TogglePause());
    ASSERT_TRUE(world.Start(Recording(3), 4321));
    EXPECT_TRUE(player.TogglePause());
    EXPECT_TRUE(player.IsPaused());
    for (int f = 0; f < 100; f++)
    {
        eng_main_current_time += eng_main_frame_period;
        world.PlaybackAndFlights();
    }
    // -1 means that not even the start state has been played, although the delays are all 0 and
    // 100 frames have passed.
    EXPECT_EQ(-1, player.GetLastStateIndex());
    player.TogglePause();
    struct Case
    {
        int set, expect;
    };
    // Speeds run from 1 to 4. A value of 0 becomes 1 and 9 becomes 4, while the negative -3 gives
    // 2 instead of the lower end.
    for (Case c : {Case{-3, 2}, Case{0, 1}, Case{3, 3}, Case{9, 4}})
        EXPECT_EQ(c.expect, player.SetSpeed(c.set));
    player.SetSpeed(1);
    EXPECT_EQ(1, player.ChangeSpeed(-1));
    player.SetSpeed(4);
    EXPECT_EQ(4, player.ChangeSpeed(1));
    EXPECT_EQ(3, player.ChangeSpeed(-1));
}
} // namespace

// Every shipped recording, read from its file and replayed by the player on the frame clock,
// plays its game to the win: the engine's own win test is reached, every card lies on a
// foundation (in a game that has them), the last recorded state is played, and no recorded move
// puts back the cards the move before it put down, where they came from.
TEST(ShippedRecordings, EveryRecordingPlaysItsGameToAWinWithNoMoveTakenBack)
{
    std::vector<std::string> files;
    for (const char *folder : {"Data/recordings/tutorials", "Data/recordings/samples"})
    {
        // The paths are relative, so the tests have to run from the folder that holds Data.
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << "the generated Data folder is needed beside the tests";
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".rec")
                files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 7u);
    for (const std::string &file : files)
    {
        SCOPED_TRACE(file);
        DebugClearLogs(0);
        std::ifstream in(file, std::ios::binary);
        // The parentheses around the first argument keep this from being read as a function
        // declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        _AnimPlayerRecording header;
        std::vector<_AnimPlayerAnim> states;
        char code[5];
        std::string error;
        // Parsed apart from the player as well, because the test needs the payloads; states has
        // the same indexes as GetLastStateIndex().
        ASSERT_TRUE(RecParse(bytes.data(), bytes.size(), &header, &states, code, &error)) << error;

        PlayerWorld world;
        AnimPlayer &player = *world.player;
        GenClass *g = world.gen.get();
        ASSERT_TRUE(player.Load(file.c_str()));
        // A negative value leaves the world's autoplay level alone. A level from the recording
        // must be in place before the replay, since cards moved by autoplay change the table that
        // later states refer to.
        if (header.Autoplay() >= 0)
            world.gameOptions.autoplayLevel = (EngUInt8)header.Autoplay();
        const int position = g->GamesGetGameNumFromNameCode(code, 0);
        ASSERT_GE(position, 0) << code;
        world.StartPlaybackGame(position, header.Seed(), 1);
        world.TickUntilDone();
        ASSERT_TRUE(player.Play(header.Seed(), 0, 1));
        player.SetSpeed(3);

        // The moves as played: the card pressed, the pile it came from and the pile it went to.
        struct Played
        {
            int suit, rank, from, to;
        };
        std::vector<Played> moves;
        // The move in progress; a from of -1 means that no card is in hand.
        Played held{-1, -1, -1, -1};
        int frames = 0;
        while (!player.IsFinished() && frames++ < 400000)
        {
            const int before = player.GetLastStateIndex();
            eng_main_current_time += eng_main_frame_period;
            world.Frame();
            // One frame can play several states, so all those between the index before it and the
            // index after it are looked at.
            for (int n = before + 1; n <= player.GetLastStateIndex(); n++)
            {
                if (states[(size_t)n].type != REC_TYPE_BUTTON)
                    continue;
                const _AnimPlayerMouseButton b = _AnimPlayerMouseButton::Read(states[(size_t)n].payload.data());
                // values[1] is non-zero for a press and 0 for a release. A press that leaves the
                // selection empty, having picked nothing up, starts no move.
                if (b.values[1] && g->gen.selection.group.num_cards > 0)
                {
                    const Card &c = g->gen.selection.group.card[0];
                    held = {c.suit, c.rank, b.place, -1};
                }
                else if (!b.values[1] && held.from >= 0)
                {
                    held.to = b.place;
                    // Cards let go on the pile they came from did not move.
                    if (held.to != held.from)
                        moves.push_back(held);
                    held = {-1, -1, -1, -1};
                }
            }
        }
        ASSERT_TRUE(player.IsFinished()) << "still playing after " << frames << " frames";
        EXPECT_EQ(player.GetNumStates(), player.GetLastStateIndex() + 1);
        EXPECT_TRUE(g->playbackWon) << code << " deal " << header.Seed() << " is not won";
        if (g->gen.vars.numFoundations > 0)
        {
            int onFoundations = 0;
            for (int i = 0; i < g->gen.vars.numFoundations; i++)
                onFoundations += g->gen.foundations[i].num_cards;
            EXPECT_EQ(g->gen.vars.numCards, onFoundations) << code;
        }
        // Keeps the loop below from passing on an almost empty list.
        EXPECT_GE(moves.size(), 20u);
        for (size_t i = 1; i < moves.size(); i++)
        {
            const Played &a = moves[i - 1], &b = moves[i];
            // Taken back means the same card with its two piles swapped: from 200 to 201, say, and
            // in the very next move from 201 to 200. A return later in the game is allowed.
            EXPECT_FALSE(b.suit == a.suit && b.rank == a.rank && b.from == a.to && b.to == a.from)
                << code << ": move " << i + 1 << " takes back the one before";
        }
        EXPECT_EQ(0, LogCount("Invalid"));
        EXPECT_EQ(0, LogCount("Unknown group type"));
        EXPECT_EQ(1, LogCount("the game won"));
    }
}
