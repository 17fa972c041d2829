#pragma once
// Dates and times on the engine's own date records, the local clock, and waiting.

struct _EngMiscDate
{
    unsigned year;
    char month; // 1..12
    char day;   // 1..31
};

struct _EngMiscDateAndTime
{
    _EngMiscDate date;
    int hour;
    char minute;
    char second;
};

// The local clock. Null arguments are skipped.
void EngMiscGetCurrentDate(_EngMiscDate *date);
void EngMiscGetLocalTime(int *hour, int *minute, int *second);
// Fills only the time part (hour, minute, second) of the record.
void EngMiscGetCurrentTime(_EngMiscDateAndTime *time);
void EngMiscGetCurrentDateAndTime(_EngMiscDateAndTime *date_and_time);

// 28 to 31 with the Gregorian leap years; 0 and "Invalid month %d" outside 1..12.
int EngMiscGetNumberOfDaysInMonth(char month, unsigned year);
int EngMiscGetNumberOfDaysInDateMonth(const _EngMiscDate *date);
// 1-based day of the year; 0 for a null date or a bad month (both reported).
int EngMiscGetDayOfYearForDate(const _EngMiscDate *date);
// One day back, across month and year ends. A bad date is reported and left alone.
char EngMiscGetPreviousDay(_EngMiscDate *date);
// True when a is strictly later than b.
char EngMiscIsDateAfterDate(_EngMiscDate a, _EngMiscDate b);
// A monotonic key: minute + hour x 60 + day of year x 1440 + year x 527040 (a year of 366
// days), not a true count of minutes. 'BAPA' and 0 for null.
unsigned EngMiscGetMinutesFromDateAndTime(const _EngMiscDateAndTime *date_and_time);
// Year above 1899, month 1..12, day within the month; failures reported only with complain.
char EngMiscIsDateValid(const _EngMiscDate *date, char complain);

// Sleeps in 10 ms steps, refreshing the engine's current time, until s seconds have passed.
void EngMiscWaitSeconds(double s);
// One sleep of s seconds (whole milliseconds).
void EngMiscSleep(double s);
