// The foundation sparkle bursts: slot choice with the round robin when all thirteen run, the
// stored place and scale, the burst's parameter record, its end after the particle life, and
// stopping.

#include "game/Effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngMain.h"
#include "engine/graphics/EngParticles.h"
#include "tests/support/FakeGame.h"
#include "tests/support/LogCapture.h"

namespace
{
class FoundationEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override { eng_main_frame_period = 1.0f / 60; }
    int RunningCount()
    {
        int n = 0;
        for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
            n += effects.GetSlot(i)->IsRunning();
        return n;
    }
    FakeGame game;
    Effects effects{&game};
};

TEST_F(FoundationEffectsTest, FreeSlotsComeFirstAndAFourteenthBurstRestartsTheSlotAfterTheLastUsed)
{
    for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
    {
        const _Vector3d at = {float(i), 2.0f, 5.0f};
        effects.DoFoundation(&at, nullptr);
        EXPECT_EQ(Effects::GetLastSlotUsed(), i);
        EXPECT_TRUE(effects.GetSlot(i)->IsRunning());
    }
    EXPECT_EQ(RunningCount(), 13);

    // All thirteen run: the fourteenth takes slot 0 again (the slot after 12), no new system.
    EngParticles *system0 = effects.GetSlot(0)->GetSystem();
    const _Vector3d at = {-7.0f, 3.0f, 9.0f}, scale = {2.0f, 3.0f, 4.0f};
    effects.DoFoundation(&at, &scale);
    EXPECT_EQ(Effects::GetLastSlotUsed(), 0);
    EXPECT_EQ(effects.GetSlot(0)->GetSystem(), system0);
    EXPECT_EQ(RunningCount(), 13);
    // The place is kept with y negated; the scale as given.
    EXPECT_FLOAT_EQ(effects.GetSlotPosition(0).x, -7.0f);
    EXPECT_FLOAT_EQ(effects.GetSlotPosition(0).y, -3.0f);
    EXPECT_FLOAT_EQ(effects.GetSlotScale(0).y, 3.0f);
    EXPECT_FLOAT_EQ(effects.GetSlotTime(0), 0.1f);
    // The next goes on round: slot 1.
    effects.DoFoundation(&at, nullptr);
    EXPECT_EQ(Effects::GetLastSlotUsed(), 1);
    EXPECT_FLOAT_EQ(effects.GetSlotScale(1).x, 1.0f);

    // After StopAll the first free slot is slot 0 again.
    effects.StopAll();
    EXPECT_EQ(RunningCount(), 0);
    EXPECT_FLOAT_EQ(effects.GetSlotScale(5).z, 1.0f);
    effects.DoFoundation(&at, nullptr);
    EXPECT_EQ(Effects::GetLastSlotUsed(), 0);

    // Without a place nothing starts.
    effects.Reset();
    effects.DoFoundation(nullptr, nullptr);
    EXPECT_EQ(RunningCount(), 0);
}

TEST_F(FoundationEffectsTest, ABurstCarriesItsFixedParametersAndEndsAfterTheParticleLife)
{
    const _Vector3d at = {1, 1, 0};
    effects.DoFoundation(&at, nullptr);
    FoundationEffect *slot = effects.GetSlot(Effects::GetLastSlotUsed());
    const _EngParticleSystemParms &p = *slot->GetSystem()->GetParms();
    EXPECT_FLOAT_EQ(p.burst_count, 50);
    EXPECT_EQ(slot->GetSystem()->GetPoolSize(), 50);
    EXPECT_EQ(p.update_mode, 1);
    EXPECT_EQ(p.rate, 16u);
    EXPECT_FLOAT_EQ(p.life_min, 1.414844f);
    EXPECT_FLOAT_EQ(p.speed, 2.5625f);
    // The final pull and per-particle pairs replace the record's first values.
    EXPECT_FLOAT_EQ(p.attract_min, -0.479275f);
    EXPECT_FLOAT_EQ(p.attract_max, -0.251296f);
    EXPECT_FLOAT_EQ(p.end_alpha, 0.214583f);
    EXPECT_FLOAT_EQ(p.start_size, 0.343751f);
    EXPECT_FLOAT_EQ(p.end_size, 0.338542f);
    EXPECT_EQ(p.spread_shape, 3);
    EXPECT_FLOAT_EQ(p.quad_spin.z_max, 6.2831853f);
    EXPECT_EQ(p.keep_zbuffer, 1);
    EXPECT_GT(slot->GetSystem()->GetNumAlive(), 0);

    // System time runs at twice the frame time: the 1.41 s life is over within 0.8 s of ticks.
    int ticks = 0;
    while (effects.Tick(1.0f) && ticks < 600)
        ticks++;
    EXPECT_FALSE(slot->IsRunning());
    EXPECT_GT(ticks, 30);
    EXPECT_LT(ticks, 60);
}

TEST_F(FoundationEffectsTest, SlotCallsWithoutASystemAreReported)
{
    LogCapture log;
    FoundationEffect effect;
    EXPECT_FALSE(effect.Render());
    effect.DestroySystem();
    EXPECT_EQ(log.Count(), 2) << log.All();
    ASSERT_TRUE(effect.SetupParameters(0, 0, nullptr));
    EXPECT_TRUE(effect.CreateSystem(0, 0));
    EXPECT_FALSE(effect.CreateSystem(0, 0));
    EXPECT_TRUE(log.Has("System already created"));
    EXPECT_TRUE(effect.CreateSystem(1, 1));
    EXPECT_FLOAT_EQ(effect.GetTime(), 0.1f);
}
} // namespace
