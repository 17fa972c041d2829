#pragma once
// The countries: one built-in table of 222 countries (English name, two-letter code, flag
// cell), lookups between names, codes and table numbers, the guess of the user's own country,
// and the flags texture (16 x 16 cells, cell c at column c % 16, row c / 16) with the drawing
// of flags beside buttons and list rows. One module state for the whole program.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

class EngTexture;
struct _TexCoords;

#define COUNTRY_NUM_COUNTRIES 222
// The number whose flag is the union flag (cell 223): what the code "UK" gives where a
// language's flag is drawn rather than a country chosen.
#define COUNTRY_UK_FLAG_NUM 223
#define COUNTRY_UNKNOWN_NAME "(Unknown Country)"
#define COUNTRY_UNKNOWN_CODE "??"
#define COUNTRY_FLAGS_FILE_512 "Data\\Common\\CountryFlags512.png"
#define COUNTRY_FLAGS_FILE_1024 "Data\\Common\\CountryFlags1024.png"
#define COUNTRY_FLAG_CELLS_ACROSS 16

struct _CountryInfo
{
    char name[64]; // English name
    char code[4];  // ISO 3166-1 alpha-2, except England "GB", Northern Ireland "G2",
                   // Scotland "G3" and Wales "G4"
    EngInt16 flagCell;
};
static_assert(sizeof(_CountryInfo) == 70);

// The country screen's Continue runs this with its argument; without one it goes back.
typedef void (*CountryContinueCB)(void *user);

// --- Settings ---

// flagsSize 0 for the 512-pixel flags file, 1 for the 1024-pixel one; releaseAfterChoice lets
// the country screen's Continue release the flags texture; the offsets move the country
// screen's controls (top down, bottom up).
void CountrySetup(char flagsSize, char releaseAfterChoice, CountryContinueCB callback, void *user,
                  float topOffset, float bottomOffset);
void CountrySetContinueCallback(CountryContinueCB callback, void *user);
// The callback (null for none) and, when wanted, its argument.
CountryContinueCB CountryGetContinueCallback(void **user);
char CountryGetReleaseAfterChoice();
void CountryGetLayoutOffsets(float *top, float *bottom);
// The code the country screen stored at its last Continue ("" before any).
void CountrySetChosenCountryCode(const char *code);
const char *CountryGetChosenCountryCode();

// --- The table ---

int CountryGetNumCountries();
// The entry, null outside 0..221.
const _CountryInfo *CountryGetCountryInfo(int num);
// COUNTRY_UNKNOWN_NAME outside 0..221.
const char *CountryGetCountryNameFromNum(int num);
// Exact, case-sensitive lookups from entry 0; "United Kingdom" finds England. A miss is a log
// note and gives COUNTRY_UNKNOWN_CODE or -1.
const char *CountryGetCountryCodeFromName(const char *name);
int CountryGetCountryNumFromName(const char *name);
// "UK" finds England. A miss gives COUNTRY_UNKNOWN_NAME.
const char *CountryGetCountryNameFromCode(const char *code);
// "UK" gives England's number with asCountry set and COUNTRY_UK_FLAG_NUM without it; a miss -1.
int CountryGetCountryNumFromCode(const char *code, char asCountry);

// --- The user's own country ---

// The number of the country the system sets for the user, -1 when it names none of the table.
int CountryGetLocalCountryPos();
// Its code, COUNTRY_UNKNOWN_CODE for none.
const char *CountryGetLocalCountryCode();

// --- Flags ---

// The flags file of the size setting (the 512 file, after a report, while it is unset).
const char *CountryGetFlagsFilename();
// Loads the flags texture unless it is loaded; false when the file is missing.
char CountryCreateGraphics();
EngTexture *CountryGetFlagsTexture();
// True while the flags texture is loaded.
char CountryFlagsLoaded();
// Releases the texture's device objects; CountryCreateGraphics loads it again.
void CountryReleaseGraphics();
// Flag width (25 x the display's width factor), height adjustment (-4) and gap (5); nothing
// when a pointer is null.
void CountryGetFlagSize(float *width, float *heightAdjust, float *gap);
// The texture rectangle of the number's flag cell; false for a null output and for numbers
// other than 0..221 and 223.
char CountryGetFlagTexCoords(int num, _TexCoords *coords);
// Where the flags beside a button go: inside its right end, and just right of it.
_Dimension CountryGetFlagAreaOnRightSideOfButton(const _Dimension *area);
_Dimension CountryGetFlagAreaRightOfButton(const _Dimension *area);
// Draw the number's flag stretched over a rectangle of the 640 x 480 screen, loading the flags
// at the first draw since their last release; nothing when they cannot be loaded or for a
// number without a flag.
void CountryDrawFlag(int num, const _Dimension *rect);
void CountryDrawFlagWithAlpha(int num, const _Dimension *rect, float alpha);
void CountryDrawFlagOnRightSideOfButton(int num, const _Dimension *area);
void CountryDrawFlagRightOfButton(int num, const _Dimension *area);
