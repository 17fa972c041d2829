/*
 * Reads the local clock into the engine's date records, does calendar arithmetic on them and
 * waits. The clock readers share one helper that can fail. Month lengths come from one function on
 * which the day-of-year, previous-day and validity code build, so the leap year rule sits in one
 * place.
 */
#include "engine/core/EngMiscDate.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"

#include <chrono>
#include <ctime>
#include <thread>

// localtime_r writes to the caller's struct instead of the C library's shared one, so threads
// don't overwrite each other's result.
static bool GetLocalClock(struct tm *out)
{
    time_t now = time(nullptr);
    return localtime_r(&now, out) != nullptr;
}

void EngMiscGetCurrentDate(_EngMiscDate *date)
{
    struct tm t;
    if (!date || !GetLocalClock(&t))
        return;
    date->year = (unsigned)(t.tm_year + 1900);
    date->month = (char)(t.tm_mon + 1);
    date->day = (char)t.tm_mday;
}

void EngMiscGetLocalTime(int *hour, int *minute, int *second)
{
    struct tm t;
    if (!GetLocalClock(&t))
        return;
    if (hour)
        *hour = t.tm_hour;
    if (minute)
        *minute = t.tm_min;
    if (second)
        *second = t.tm_sec;
}

void EngMiscGetCurrentTime(_EngMiscDateAndTime *time)
{
    if (!time)
        return;
    // These zeros are what the record gets when the clock can't be read, because
    // EngMiscGetLocalTime then leaves them alone.
    int hour = 0, minute = 0, second = 0;
    EngMiscGetLocalTime(&hour, &minute, &second);
    time->hour = hour;
    time->minute = (char)minute;
    time->second = (char)second;
}

void EngMiscGetCurrentDateAndTime(_EngMiscDateAndTime *date_and_time)
{
    struct tm t;
    if (!date_and_time || !GetLocalClock(&t))
        return;
    date_and_time->date.year = (unsigned)(t.tm_year + 1900);
    date_and_time->date.month = (char)(t.tm_mon + 1);
    date_and_time->date.day = (char)t.tm_mday;
    date_and_time->hour = t.tm_hour;
    date_and_time->minute = (char)t.tm_min;
    date_and_time->second = (char)t.tm_sec;
}

// 2024 and 2000 are leap years; 1900 is not, as it divides by 100 but not by 400.
static bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int EngMiscGetNumberOfDaysInMonth(char month, unsigned year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
    {
        DebugError(ENG_FUNC, "Invalid month %d", month);
        return 0;
    }
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

int EngMiscGetNumberOfDaysInDateMonth(const _EngMiscDate *date)
{
    if (!date)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    return EngMiscGetNumberOfDaysInMonth(date->month, date->year);
}

// Adds the lengths of the months before the date to its day: 1 March 2024 gives 1 + 31 + 29 = 61.
// The day itself isn't checked.
int EngMiscGetDayOfYearForDate(const _EngMiscDate *date)
{
    if (!date)
    {
        DebugError(ENG_FUNC, "No date.");
        return 0;
    }
    if (date->month < 1 || date->month > 12)
    {
        DebugError(ENG_FUNC, "Invalid month %d.", date->month);
        return 0;
    }
    int day = date->day;
    for (char m = 1; m < date->month; m++)
        day += EngMiscGetNumberOfDaysInMonth(m, date->year);
    return day;
}

char EngMiscGetPreviousDay(_EngMiscDate *date)
{
    if (!date)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31)
    {
        DebugError(ENG_FUNC, "Invalid date %04d:%02d:%02d", date->year, date->month, date->day);
        return false;
    }
    if (date->day > 1)
        date->day--;
    else if (date->month > 1)
    {
        // The month is lowered before its length is looked up, so 1 March 2024 becomes 29
        // February.
        date->month--;
        date->day = (char)EngMiscGetNumberOfDaysInMonth(date->month, date->year);
    }
    else
    {
        date->year--;
        date->month = 12;
        date->day = 31;
    }
    return true;
}

char EngMiscIsDateAfterDate(_EngMiscDate a, _EngMiscDate b)
{
    if (a.year != b.year)
        return a.year > b.year;
    if (a.month != b.month)
        return a.month > b.month;
    return a.day > b.day;
}

unsigned EngMiscGetMinutesFromDateAndTime(const _EngMiscDateAndTime *date_and_time)
{
    if (!date_and_time)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    // A year slot of 366 days keeps the order strict across a leap year's end: the last minute,
    // 366 x 1440 + 1439 = 528479, is one below the next 1 January, 527040 + 1440 = 528480. After a
    // 365-day year the key skips a further 1440.
    unsigned day_of_year = (unsigned)EngMiscGetDayOfYearForDate(&date_and_time->date);
    return (unsigned)date_and_time->minute + (unsigned)date_and_time->hour * 60u + day_of_year * 1440u +
           date_and_time->date.year * 527040u;
}

char EngMiscIsDateValid(const _EngMiscDate *date, char complain)
{
    if (!date)
    {
        if (complain)
            DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (date->year <= 1899)
    {
        if (complain)
            DebugError(ENG_FUNC, "Invalid year %d.", (int)date->year);
        return false;
    }
    if (date->month < 1 || date->month > 12)
    {
        if (complain)
            DebugError(ENG_FUNC, "Invalid month %d.", date->month);
        return false;
    }
    // The month must have passed its test by now: EngMiscGetNumberOfDaysInMonth reports a bad one
    // itself, even when complain is off.
    int days = EngMiscGetNumberOfDaysInMonth(date->month, date->year);
    if (date->day < 1 || date->day > days)
    {
        if (complain)
            DebugError(ENG_FUNC, "Invalid day %d (%d).", date->day, days);
        return false;
    }
    return true;
}

void EngMiscWaitSeconds(double s)
{
    // The negated test also returns at once for NaN, along with zero and negative times.
    if (!(s > 0.0))
        return;
    double start = EngTimerGetSeconds();
    while (EngTimerGetSeconds() - start < s)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EngMainUpdateCurrentTime();
    }
}

void EngMiscSleep(double s)
{
    if (!(s > 0.0))
        return;
    // The fraction of a millisecond is cut off, so 0.0005 s sleeps 0 ms. The engine's current time
    // isn't refreshed, unlike in EngMiscWaitSeconds.
    std::this_thread::sleep_for(std::chrono::milliseconds((long long)(s * 1000.0)));
}
