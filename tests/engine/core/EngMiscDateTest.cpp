/*
 * Checks the calendar helpers, the minute key used to order dates with times, the local clock and
 * the blocking wait. Fixed dates cover leap years, month and year ends and invalid input, where
 * the return value and the logged message are both compared. Results read from the real clock are
 * checked for range alone, since their values differ from run to run. The waiting test changes the
 * engine's global time and restores it at the end.
 */
#include "engine/core/EngMiscDate.h"

#include "engine/core/EngMain.h"
#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Month and day are stored as char. The casts are needed because braces reject a narrowing
// conversion from an int variable.
_EngMiscDate Date(unsigned year, int month, int day)
{
    return {year, (char)month, (char)day};
}
} // namespace

TEST(EngMiscDates, DaysInMonth)
{
    // Century years are leap years just when 400 divides them: February has 28 days in 2100 but 29
    // in 2000.
    struct Case
    {
        int month;
        unsigned year;
        int days;
    } cases[] = {{1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29},  {2, 2100, 28}, {2, 2000, 29},
                 {4, 2023, 30}, {9, 2023, 30}, {12, 2023, 31}, {7, 1900, 31}};
    for (const Case &c : cases)
        EXPECT_EQ(EngMiscGetNumberOfDaysInMonth((char)c.month, c.year), c.days) << c.month << "/" << c.year;
    EngLogCapture log;
    // Months outside 1 to 12 give 0 days and a message.
    EXPECT_EQ(EngMiscGetNumberOfDaysInMonth(13, 2023), 0);
    EXPECT_TRUE(log.Has("Invalid month 13"));
    EXPECT_EQ(EngMiscGetNumberOfDaysInMonth(0, 2023), 0);
    _EngMiscDate d = Date(2024, 2, 10);
    EXPECT_EQ(EngMiscGetNumberOfDaysInDateMonth(&d), 29);
}

TEST(EngMiscDates, DayOfYear)
{
    // 1 March is day 31 + 28 + 1 = 60, and 61 in a leap year. Counting starts at 1.
    struct Case
    {
        _EngMiscDate date;
        int day;
    } cases[] = {{Date(2023, 1, 1), 1},
                 {Date(2023, 3, 1), 60},
                 {Date(2024, 3, 1), 61},
                 {Date(2023, 12, 31), 365},
                 {Date(2024, 12, 31), 366}};
    for (const Case &c : cases)
        EXPECT_EQ(EngMiscGetDayOfYearForDate(&c.date), c.day);
    EngLogCapture log;
    // Real days start at 1, so 0 can stand for failure.
    EXPECT_EQ(EngMiscGetDayOfYearForDate(nullptr), 0);
    _EngMiscDate bad = Date(2023, 14, 1);
    EXPECT_EQ(EngMiscGetDayOfYearForDate(&bad), 0);
    EXPECT_TRUE(log.Has("No date."));
    EXPECT_TRUE(log.Has("Invalid month 14."));
}

TEST(EngMiscDates, PreviousDay)
{
    struct Case
    {
        _EngMiscDate in, out;
    } cases[] = {
        {Date(2100, 3, 1), Date(2100, 2, 28)},  {Date(2000, 3, 1), Date(2000, 2, 29)},
        {Date(2024, 1, 1), Date(2023, 12, 31)}, {Date(2023, 5, 1), Date(2023, 4, 30)},
        {Date(2023, 5, 17), Date(2023, 5, 16)},
    };
    for (const Case &c : cases)
    {
        // The date is changed in place, so a copy keeps the input for the failure text.
        _EngMiscDate d = c.in;
        EXPECT_TRUE(EngMiscGetPreviousDay(&d));
        EXPECT_EQ(d.year, c.out.year);
        EXPECT_EQ(d.month, c.out.month);
        EXPECT_EQ(d.day, c.out.day) << c.in.year << "-" << (int)c.in.month << "-" << (int)c.in.day;
    }
    EngLogCapture log;
    _EngMiscDate bad = Date(2023, 13, 5);
    EXPECT_FALSE(EngMiscGetPreviousDay(&bad));
    // A rejected date is left as it was, so the caller can still report it.
    EXPECT_EQ(bad.month, 13);
    EXPECT_TRUE(log.Has("Invalid date 2023:13:05"));
    // The month is valid this time, so the rejection has to come from the day being above 31.
    bad = Date(2023, 1, 32);
    EXPECT_FALSE(EngMiscGetPreviousDay(&bad));
    EXPECT_EQ(bad.day, 32);
}

TEST(EngMiscDates, OrderAndMinutes)
{
    EXPECT_TRUE(EngMiscIsDateAfterDate(Date(2024, 1, 1), Date(2023, 12, 31)));
    // The month decides before the day: 1 February follows 31 January although its day number is
    // lower.
    EXPECT_TRUE(EngMiscIsDateAfterDate(Date(2023, 2, 1), Date(2023, 1, 31)));
    EXPECT_TRUE(EngMiscIsDateAfterDate(Date(2023, 2, 2), Date(2023, 2, 1)));
    // The order is strict, so equal dates are not after one another.
    EXPECT_FALSE(EngMiscIsDateAfterDate(Date(2023, 2, 2), Date(2023, 2, 2)));
    EXPECT_FALSE(EngMiscIsDateAfterDate(Date(2022, 12, 31), Date(2023, 1, 1)));

    // 1 February is day 32 of the year. The 10 seconds do not enter the result, and each year is
    // given 527040 = 366 x 1440 minutes.
    _EngMiscDateAndTime t = {Date(2023, 2, 1), 13, 45, 10};
    // 45 + 13 x 60 + 32 x 1440 + 2023 x 527040.
    EXPECT_EQ(EngMiscGetMinutesFromDateAndTime(&t), 45u + 780u + 46080u + 1066201920u);
    // A monotonic key across a year end, although not a true count of minutes.
    _EngMiscDateAndTime late = {Date(2022, 12, 31), 23, 59, 0}, early = {Date(2023, 1, 1), 0, 0, 0};
    // Counted from the start of 2022, late is 365 x 1440 + 1439 = 527039 and early is 527040 +
    // 1440 = 528480, so the order holds across the year end.
    EXPECT_LT(EngMiscGetMinutesFromDateAndTime(&late), EngMiscGetMinutesFromDateAndTime(&early));
    EngLogCapture log;
    EXPECT_EQ(EngMiscGetMinutesFromDateAndTime(nullptr), 0u);
    EXPECT_TRUE(log.Has("Bad parameters."));
}

TEST(EngMiscDates, Validity)
{
    // 1900 is the earliest year accepted. The number in brackets in the day messages is the length
    // of that month, 28 for February 2023.
    struct Case
    {
        _EngMiscDate date;
        bool valid;
        const char *message;
    } cases[] = {
        {Date(2024, 2, 29), true, nullptr},
        {Date(1900, 1, 1), true, nullptr},
        {Date(1899, 12, 31), false, "Invalid year 1899."},
        {Date(2023, 0, 1), false, "Invalid month 0."},
        {Date(2023, 2, 29), false, "Invalid day 29 (28)."},
        {Date(2023, 4, 0), false, "Invalid day 0 (30)."},
    };
    for (const Case &c : cases)
    {
        // With false the answer must be the same but nothing may be logged. The second capture
        // starts after this call.
        EngLogCapture quiet;
        EXPECT_EQ(EngMiscIsDateValid(&c.date, false), c.valid);
        EXPECT_EQ(quiet.Count(), 0);
        EngLogCapture log;
        EXPECT_EQ(EngMiscIsDateValid(&c.date, true), c.valid);
        // Valid dates have a null message, as there is no report to look for.
        if (c.message)
        {
            EXPECT_TRUE(log.Has(c.message)) << log.All();
        }
    }
    // Null counts as an invalid date.
    EXPECT_FALSE(EngMiscIsDateValid(nullptr, false));
}

TEST(EngMiscDates, LocalClockGivesAValidDate)
{
    _EngMiscDate today;
    EngMiscGetCurrentDate(&today);
    EXPECT_TRUE(EngMiscIsDateValid(&today, true));
    _EngMiscDateAndTime now;
    EngMiscGetCurrentDateAndTime(&now);
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24);
    EXPECT_TRUE(now.minute >= 0 && now.minute < 60);
    int hour = -1;
    // Outputs that are not wanted may be null. The -1 start shows that the hour was really
    // written.
    EngMiscGetLocalTime(&hour, nullptr, nullptr);
    EXPECT_TRUE(hour >= 0 && hour < 24);
}

TEST(EngMiscWaiting, WaitRefreshesTheEngineTime)
{
    double saved = eng_main_current_time;
    // The clock does not give negative values, so -1 marks a time that nobody has refreshed.
    eng_main_current_time = -1.0;
    double start = EngTimerGetSeconds();
    EngMiscWaitSeconds(0.03);
    // The wait may last longer than asked but not shorter, so there is no upper limit to check.
    EXPECT_GE(EngTimerGetSeconds() - start, 0.03);
    EXPECT_GE(eng_main_current_time, 0.0); // refreshed from the clock while waiting
    eng_main_current_time = -1.0;
    // Zero and negative times return without refreshing the engine time, so the -1 must survive
    // these three calls.
    EngMiscWaitSeconds(0.0);
    EngMiscWaitSeconds(-2.0);
    EngMiscSleep(-1.0);
    EXPECT_EQ(eng_main_current_time, -1.0); // nothing to wait for
    eng_main_current_time = saved;
}
