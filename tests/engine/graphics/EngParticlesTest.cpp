// Particle systems on a fixed clock, without a device: emission (rate, carry, bursts, a full
// pool), movement, lifetime, colours and fading.
#include "engine/graphics/EngParticles.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A long-lived system that emits straight along x at speed 1 from the origin.
_EngParticleSystemParms BaseParms()
{
    _EngParticleSystemParms s;
    // Clears the fields not set below, among them burst_count, acceleration, fade_in and
    // min_interval, so that a test turns on just the feature it checks.
    std::memset(&s, 0, sizeof(s));
    s.update_mode = 2;
    s.rate = 0;
    // Longer than any clock time used in these tests, so particles die only where a test shortens
    // the lifetime.
    s.life_min = s.life_max = 100;
    s.speed = 1;
    s.spread_shape = 99; // no spread
    s.spread_divisor = 1;
    // Each axis has two entries, x first. Both are kept equal so that the expected velocities are
    // exact.
    s.direction = {1, 1, 0, 0, 0, 0};
    s.start_alpha = s.end_alpha = 1;
    s.start_size = s.end_size = 1;
    s.start_r = s.start_g = s.start_b = 1;
    s.end_r = s.end_g = s.end_b = 1;
    return s;
}

int CountAlive(EngParticles &ps)
{
    // A free slot has age -1 and a particle just emitted has age 0, so the test is against -1 and
    // not against 0.
    int n = 0;
    for (int i = 0; i < ps.GetPoolSize(); i++)
        n += ps.GetParticle(i)->age > -1;
    return n;
}

TEST(EngParticles, CreateRefusesBadArgumentsAndASecondCreate)
{
    _EngParticleSystemParms s = BaseParms();
    EngParticles ps;
    {
        LogCapture log;
        EXPECT_FALSE(ps.Create(0, &s, 0));
        EXPECT_TRUE(log.Has("Bad num max particles [0]"));
        EXPECT_FALSE(ps.Create(4, nullptr, 0));
        EXPECT_TRUE(log.Has("No parms"));
    }
    ASSERT_TRUE(ps.Create(4, &s, 0));
    LogCapture log;
    EXPECT_FALSE(ps.Create(8, &s, 0));
    EXPECT_TRUE(log.Has("System already created"));
    EXPECT_EQ(ps.GetPoolSize(), 4);
    // With 1 as the last argument an existing system is replaced instead of refused: the pool
    // grows from 4 to 8 and starts with every slot free.
    EXPECT_TRUE(ps.Create(8, &s, 1));
    EXPECT_EQ(ps.GetPoolSize(), 8);
    EXPECT_EQ(CountAlive(ps), 0);
    EngParticles none;
    // -1 tells a system that was never created from one that has ended, which returns 0, and one
    // that is running, which returns 1.
    EXPECT_EQ(none.Update(1, 0), -1);
}

TEST(EngParticles, TheFractionOfTheRateIsCarriedFromUpdateToUpdate)
{
    // 12 a second every 1/16 s is 0.75 a particle: three of every four updates emit one.
    _EngParticleSystemParms s = BaseParms();
    s.rate = 12;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(64, &s, 0));
    std::vector<int> emitted;
    int before = 0;
    for (int k = 1; k <= 8; k++)
    {
        ASSERT_EQ(ps.Update(k * 0.0625f, 0), 1);
        int now = CountAlive(ps);
        emitted.push_back(now - before);
        before = now;
    }
    // The sums run 0.75, 1.5, 1.25, 1.0: the whole part is emitted and the rest carried, giving 0,
    // 1, 1, 1 with nothing left over, and then the pattern repeats. Sixteenths are exact in
    // binary, so rounding cannot move an emission to another update.
    EXPECT_EQ(emitted, (std::vector<int>{0, 1, 1, 1, 0, 1, 1, 1}));
}

TEST(EngParticles, AFullPoolDropsNewParticlesUntilASlotFrees)
{
    _EngParticleSystemParms s = BaseParms();
    s.rate = 100;
    s.life_min = s.life_max = 0.3f;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(3, &s, 0));
    // 100 x 0.125 asks for 12 particles, but only three slots exist. The others are dropped
    // without making the update fail.
    ASSERT_EQ(ps.Update(0.125f, 0), 1);
    EXPECT_EQ(CountAlive(ps), 3);
    ASSERT_EQ(ps.Update(0.25f, 0), 1);
    EXPECT_EQ(CountAlive(ps), 3);
    // At 0.5 s the three die (age 0.375 >= 0.3): the system has ended; the next update fills the
    // freed slots again.
    ASSERT_EQ(ps.Update(0.5f, 0), 0);
    // The rate would allow 25 more particles in this step, yet the count is 0: slots freed by an
    // update are not refilled by that same update.
    EXPECT_EQ(CountAlive(ps), 0);
    ASSERT_EQ(ps.Update(0.625f, 0), 1);
    EXPECT_EQ(CountAlive(ps), 3);
    // Age 0 shows that these are new particles, and that a particle is not aged in the update that
    // emits it.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(ps.GetParticle(i)->age, 0.0f);
}

TEST(EngParticles, MoveOnlyEmitsOnlyWhenBurst)
{
    _EngParticleSystemParms s = BaseParms();
    s.update_mode = 1;
    s.rate = 8;
    s.burst_count = 2;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(10, &s, 0));
    // These updates return 1 although no particle lives, so a result of 0 means more than an empty
    // pool. Their time is not saved up for the later burst either.
    for (int k = 1; k <= 4; k++)
        EXPECT_EQ(ps.Update(k * 0.25f, 0), 1);
    EXPECT_EQ(CountAlive(ps), 0);
    // dt is 0.25 since the last move: 2 + 0 + 0.25 x 8 = 4 particles, nothing moved.
    ASSERT_EQ(ps.Update(1.25f, 1), 1);
    EXPECT_EQ(CountAlive(ps), 4);
    EXPECT_EQ(ps.GetParticle(0)->age, 0.0f);
    // Another burst value does not emit in this mode.
    ASSERT_EQ(ps.Update(1.5f, 2), 1);
    EXPECT_EQ(CountAlive(ps), 4);
    // A large burst is capped at the pool.
    ps.GetParms()->burst_count = 50;
    ASSERT_EQ(ps.Update(1.75f, 1), 1);
    // Four slots are still in use, so only six particles of the burst find room. GetParms gives
    // access to the live parameters, which is why the new burst_count takes effect at once.
    EXPECT_EQ(CountAlive(ps), 10);
}

TEST(EngParticles, MovementLifetimeAndTheEndOfAMovingSystem)
{
    _EngParticleSystemParms s = BaseParms();
    s.per_update_count = 1; // a pool of one: later emissions find no slot
    s.speed = 2;
    s.acceleration = {0, 0, 4, 4, 0, 0};
    s.life_min = s.life_max = 1;
    s.update_mode = 2;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(1, &s, 0));
    ASSERT_EQ(ps.Update(0.5f, 0), 1);
    // The pointer stays usable through the later updates because the pool is not created again in
    // between.
    _EngParticle *p = ps.GetParticle(0);
    ASSERT_EQ(p->age, 0.0f);
    EXPECT_EQ(p->velocity.x, 2.0f);
    // Position from the old velocity, velocity from the acceleration.
    ASSERT_EQ(ps.Update(0.75f, 0), 1);
    // Born at 0.5 with speed 2, the particle moves 2 x 0.25 = 0.5 in x, while y gains the velocity
    // 4 x 0.25 = 1 but no distance yet.
    EXPECT_FLOAT_EQ(p->position.x, 0.5f);
    EXPECT_FLOAT_EQ(p->velocity.y, 1.0f);
    ASSERT_EQ(ps.Update(1.0f, 0), 1);
    // Only the velocity 1 from the step before counts: 1 x 0.25. Accelerating before moving would
    // give 0.25 + 0.5 = 0.75 by now.
    EXPECT_FLOAT_EQ(p->position.y, 0.25f);
    // Age 1 reaches the lifetime: the last particle dies and the system says so.
    EXPECT_EQ(ps.Update(1.75f, 0), 0);
    EXPECT_EQ(p->age, -1.0f);
}

TEST(EngParticles, ShortestLifetimeAndSpreadOfNoWidth)
{
    _EngParticleSystemParms s = BaseParms();
    s.life_min = s.life_max = 0;
    s.spread_shape = 1;
    // An equal pair gives the spread no width, so each particle has to start exactly at the
    // emitter and not 0.5 away from it.
    s.spread_min = s.spread_max = 0.5f;
    s.emitter_x = 3;
    s.emitter_y = -2;
    s.emitter_z = 7;
    s.burst_count = 5;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(5, &s, 0));
    ASSERT_EQ(ps.Update(0.5f, 1), 1);
    // A lifetime of 0 is raised to 0.001, and the parameters show the raised value as well as the
    // particles.
    EXPECT_FLOAT_EQ(ps.GetParms()->life_last, 0.001f);
    for (int i = 0; i < 5; i++)
    {
        _EngParticle *p = ps.GetParticle(i);
        EXPECT_FLOAT_EQ(p->lifetime, 0.001f);
        EXPECT_FLOAT_EQ(p->position.x, 3);
        EXPECT_FLOAT_EQ(p->position.y, -2);
        EXPECT_FLOAT_EQ(p->position.z, 7);
    }
}

TEST(EngParticles, FadeInRisesAtOneASecondThenFollowsTheAlphaRate)
{
    _EngParticleSystemParms s = BaseParms();
    s.fade_in = 1;
    s.start_alpha = 0.5f;
    s.end_alpha = 0;
    // Made up of 0.5 s of fading in, up to the start alpha at one a second, and 2 s of falling to
    // the end alpha.
    s.life_min = s.life_max = 2.5f;
    s.per_update_count = 1;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(1, &s, 0));
    ASSERT_EQ(ps.Update(0.25f, 0), 1);
    _EngParticle *p = ps.GetParticle(0);
    ASSERT_EQ(ps.Update(0.5f, 0), 1);
    EXPECT_FLOAT_EQ(p->drawn_alpha, 0.25f);
    EXPECT_TRUE(p->fading_in);
    ASSERT_EQ(ps.Update(0.75f, 0), 1);
    // Fade time 0.5 reaches the start alpha: from here it falls to 0 over the remaining 2 s.
    EXPECT_FALSE(p->fading_in);
    EXPECT_FLOAT_EQ(p->alpha, 0.5f);
    // (0 - 0.5) / (2.5 - 0.5): the fall is spread over what is left of the lifetime after the
    // fade-in, not over all of it.
    EXPECT_FLOAT_EQ(p->alpha_rate, -0.25f);
    ASSERT_EQ(ps.Update(1.75f, 0), 1);
    EXPECT_FLOAT_EQ(p->drawn_alpha, 0.25f);
}

TEST(EngParticles, ColoursMoveFromStartToEndOverTheLifetime)
{
    _EngParticleSystemParms s = BaseParms();
    s.start_r = 1, s.start_g = 0, s.start_b = 0;
    s.end_r = 0, s.end_g = 0, s.end_b = 1;
    s.life_min = s.life_max = 1;
    s.start_size = 2;
    s.end_size = 4;
    s.per_update_count = 1;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(1, &s, 0));
    ASSERT_EQ(ps.Update(0.5f, 0), 1);
    _EngParticle *p = ps.GetParticle(0);
    // The particle was born at 0.5 and is now halfway through its lifetime of 1, so colour and
    // size stand midway: size 2 + (4 - 2) / 2 = 3.
    ASSERT_EQ(ps.Update(1.0f, 0), 1);
    EXPECT_FLOAT_EQ(p->r, 0.5f);
    EXPECT_FLOAT_EQ(p->b, 0.5f);
    EXPECT_FLOAT_EQ(p->size, 3);
}

TEST(EngParticles, TheMinimumIntervalThrottlesEmission)
{
    _EngParticleSystemParms s = BaseParms();
    s.per_update_count = 1;
    s.min_interval = 0.3f;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(10, &s, 0));
    const float times[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.75f};
    std::vector<int> alive;
    for (float t : times)
    {
        ps.Update(t, 0);
        alive.push_back(CountAlive(ps));
    }
    // The first update emits without waiting. At 0.25 and 0.375 only 0.125 and 0.25 s have passed
    // since then, at 0.5 it is 0.375 and a second particle comes, and at 0.75 it is 0.25 again.
    EXPECT_EQ(alive, (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST(EngParticles, YawPitchRollTurnsRollFirst)
{
    struct Case
    {
        _Vector3d in;
        float yaw, pitch, roll;
        _Vector3d out;
    };
    const float q = 1.5707964f;
    // The first three rows turn about one axis each; the last fixes the order. Pitch first would
    // leave x alone, and roll would then end at {0, 1, 0} instead of {0, 0, 1}.
    const Case cases[] = {
        {{1, 0, 0}, 0, 0, q, {0, 1, 0}},
        {{0, 1, 0}, 0, q, 0, {0, 0, 1}},
        {{0, 0, 1}, q, 0, 0, {1, 0, 0}},
        // Roll takes x to y, then pitch takes y to z.
        {{1, 0, 0}, 0, q, q, {0, 0, 1}},
    };
    for (const Case &c : cases)
    {
        _Vector3d v = c.in;
        EngParticlesRotateYawPitchRoll(&v, c.yaw, c.pitch, c.roll);
        EXPECT_NEAR(v.x, c.out.x, 1e-6);
        EXPECT_NEAR(v.y, c.out.y, 1e-6);
        EXPECT_NEAR(v.z, c.out.z, 1e-6);
    }
}

TEST(EngParticles, SpreadEntriesPlaceParticlesAndTheirAbsenceIsReported)
{
    _EngParticleSystemParms s = BaseParms();
    // Two x, y pairs with the same values, so the expected position does not depend on which entry
    // is picked.
    EngInt32 entries[4] = {10, 20, 10, 20};
    s.spread_shape = 8;
    s.spread_count = 2;
    s.spread_entries = entries;
    s.spread_x_origin = 0;
    s.spread_x_extent = 20;
    s.spread_y_origin = 0;
    s.spread_y_extent = 40;
    s.spread_min = 0;
    s.spread_max = 4;
    s.spread_divisor = 2;
    s.burst_count = 1;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(2, &s, 0));
    ASSERT_EQ(ps.Update(0.5f, 1), 1);
    // (10 / 20 x 4 + 0) / 2 on both axes.
    EXPECT_FLOAT_EQ(ps.GetParticle(0)->position.x, 1);
    EXPECT_FLOAT_EQ(ps.GetParticle(0)->position.y, 1);
    // The array is still set, but a count of 1 is treated as having no entries. This is logged and
    // the update still succeeds.
    ps.GetParms()->spread_count = 1;
    LogCapture log;
    ASSERT_EQ(ps.Update(1.0f, 1), 1);
    EXPECT_TRUE(log.Has("No spread entries"));
}

} // namespace
