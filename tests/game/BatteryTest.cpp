// The battery gauge: its pieces at known charges in both directions, no gauge for an unknown
// charge, the record made from the desktop's readings, and the texture file's checks.

#include <gtest/gtest.h>

#include "engine/pc/EngBattery_PC.h"
#include "game/Battery.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace
{
_BatteryPlacement Placement(EngUInt8 horizontal)
{
    return _BatteryPlacement{horizontal, 220, 210, 200, 60, 1, 1, 1, 1};
}
} // namespace

TEST(BatteryGauge, HorizontalPiecesAtNoneHalfAndFullCharge)
{
    const _BatteryPlacement p = Placement(1);
    _BatteryPiece pieces[3];
    // 50 %: cap 15 wide at the right end, then 92.5 empty and 92.5 filled.
    ASSERT_EQ(BatteryGaugePieces(50, &p, pieces), 3);
    EXPECT_FLOAT_EQ(pieces[0].w, 15);
    EXPECT_FLOAT_EQ(pieces[0].x, 405);
    EXPECT_FLOAT_EQ(pieces[0].left, 0.46f);
    EXPECT_FLOAT_EQ(pieces[1].w, 92.5f);
    EXPECT_FLOAT_EQ(pieces[1].x, 312.5f);
    EXPECT_FLOAT_EQ(pieces[1].left, 0.278f); // a charge beside it: the empty part without its rim
    EXPECT_FLOAT_EQ(pieces[2].w, 92.5f);
    EXPECT_FLOAT_EQ(pieces[2].x, 220);
    EXPECT_FLOAT_EQ(pieces[2].right, 0.25f);
    // 0 %: the cap and the empty part with its left rim; 100 %: the cap and the filled part.
    ASSERT_EQ(BatteryGaugePieces(0, &p, pieces), 2);
    EXPECT_FLOAT_EQ(pieces[1].w, 185);
    EXPECT_FLOAT_EQ(pieces[1].left, 0.244f);
    ASSERT_EQ(BatteryGaugePieces(100, &p, pieces), 2);
    EXPECT_FLOAT_EQ(pieces[1].x, 220);
    EXPECT_FLOAT_EQ(pieces[1].w, 185);
    EXPECT_FLOAT_EQ(pieces[1].left, 0);
}

TEST(BatteryGauge, VerticalPiecesStackFromTheCapDown)
{
    const _BatteryPlacement p = Placement(0);
    _BatteryPiece pieces[3];
    ASSERT_EQ(BatteryGaugePieces(50, &p, pieces), 3);
    EXPECT_FLOAT_EQ(pieces[0].y, 210);
    EXPECT_FLOAT_EQ(pieces[0].h, 6);
    EXPECT_FLOAT_EQ(pieces[1].y, 216);
    EXPECT_FLOAT_EQ(pieces[1].h, 27);
    EXPECT_FLOAT_EQ(pieces[1].bottom, 0.2f);
    EXPECT_FLOAT_EQ(pieces[2].y, 243);
    EXPECT_FLOAT_EQ(pieces[2].h, 27);
    EXPECT_FLOAT_EQ(pieces[2].top, 0.31f);
    ASSERT_EQ(BatteryGaugePieces(0, &p, pieces), 2);
    EXPECT_FLOAT_EQ(pieces[1].bottom, 0.244f);
}

TEST(BatteryGauge, AnUnknownChargeDrawsNothing)
{
    const _BatteryPlacement p = Placement(1);
    _BatteryPiece pieces[3];
    for (int percent : {-1, -100, 101})
        EXPECT_EQ(BatteryGaugePieces(percent, &p, pieces), 0) << percent;
    EXPECT_EQ(BatteryGaugePieces(50, nullptr, pieces), 0);
}

TEST(BatteryGauge, TheRecordFollowsTheDesktopsReading)
{
    struct Case
    {
        _EngBatteryReading reading;
        int bits;
        EngUInt8 want_run_time;
        bool present;
        int percent;
        EngUInt8 charging, discharging, on_line, run_time_valid;
        int run_time;
    } cases[] = {
        // On the battery at 37 % with 20 minutes left, asked for the time.
        {{1, 1, 0, 0, 37, 1200}, BATTERY_QUERY_FOUND | BATTERY_QUERY_ON_BATTERY, 1, true, 37, 0, 1, 0, 1, 1200},
        // The same without asking for the time.
        {{1, 1, 0, 0, 37, 1200}, BATTERY_QUERY_FOUND | BATTERY_QUERY_ON_BATTERY, 0, true, 37, 0, 1, 0, 0, 0},
        // Charging on mains, the time unknown.
        {{1, 0, 1, 0, 80, -1}, BATTERY_QUERY_FOUND, 1, true, 80, 1, 0, 1, 0, 0},
        // Full on mains with an unknown charge: present, percent -1.
        {{1, 0, 0, 1, -1, -1}, BATTERY_QUERY_FOUND, 0, true, -1, 0, 0, 1, 0, 0},
        // No battery.
        {{0, 0, 0, 0, -1, -1}, 0, 1, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        _BatteryStatus s;
        EXPECT_EQ(BatteryStatusFromReading(&s, c.bits, &c.reading, c.want_run_time), c.present);
        EXPECT_EQ(s.present, c.present ? 1 : 0);
        EXPECT_EQ(s.percent, c.percent);
        EXPECT_EQ(s.charging, c.charging);
        EXPECT_EQ(s.discharging, c.discharging);
        EXPECT_EQ(s.on_line, c.on_line);
        EXPECT_EQ(s.run_time_valid, c.run_time_valid);
        EXPECT_EQ(s.run_time, c.run_time);
        if (c.present)
        {
            EXPECT_EQ(s.wear, -1); // the designed capacity is not known
        }
    }
}

TEST(BatteryGauge, TheTextureFileIsCheckedBeforeItIsKept)
{
    LogCapture log;
    EXPECT_FALSE(BatterySetTextureFilename(""));
    EXPECT_FALSE(BatterySetTextureFilename(std::string(511, 'a').c_str()));
    EXPECT_TRUE(log.Has("Filename too long"));
    EXPECT_FALSE(BatterySetTextureFilename("Data\\Main\\no-such-gauge.dat"));
    EXPECT_TRUE(log.Has("File <Data\\Main\\no-such-gauge.dat> does not exist"));
    EXPECT_TRUE(BatterySetTextureFilename("Data\\Main\\0136.dat")); // generated beside the programs
}
