/*
 * Keeps a constant table of countries, answers lookups between names, codes and table indexes, and
 * draws flags cut from one shared texture. The settings, the continue callback, the chosen code
 * and the texture state sit in a single file-level struct, so all callers see the same values. A
 * draw call turns a country number into a texture rectangle and stretches that part of the sheet
 * over the target, loading the sheet first if no load was tried yet. The flags file is picked from
 * the size setting at load time, so CountrySetup belongs before the first load; a later size
 * change shows only after a release and a new load.
 */
#include "screens/players/Country.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"

// --- The table (the flags sheet of the data folder has its cells in this order) ---

static const _CountryInfo kCountries[COUNTRY_NUM_COUNTRIES] = {
    {"Afghanistan", "AF", 0},
    {"Albania", "AL", 1},
    {"Algeria", "DZ", 2},
    {"American Samoa", "AS", 3},
    {"Andorra", "AD", 4},
    {"Angola", "AO", 5},
    {"Anguilla", "AI", 6},
    {"Antarctica", "AQ", 7},
    {"Antigua & Barbuda", "AG", 8},
    {"Argentina", "AR", 9},
    {"Armenia", "AM", 10},
    {"Aruba", "AW", 11},
    {"Australia", "AU", 12},
    {"Austria", "AT", 13},
    {"Azerbaijan", "AZ", 14},
    {"Bahamas", "BS", 15},
    {"Bahrain", "BH", 16},
    {"Bangladesh", "BD", 17},
    {"Barbados", "BB", 18},
    {"Belarus", "BY", 19},
    {"Belgium", "BE", 20},
    {"Belize", "BZ", 21},
    {"Benin", "BJ", 22},
    {"Bermuda", "BM", 23},
    {"Bhutan", "BT", 24},
    {"Bolivia", "BO", 25},
    {"Bosnia & Herzegovina", "BA", 26},
    {"Botswana", "BW", 27},
    {"Brazil", "BR", 28},
    {"Brunei", "BN", 29},
    {"Bulgaria", "BG", 30},
    {"Burkina Faso", "BF", 31},
    {"Burundi", "BI", 32},
    {"Cambodia", "KH", 33},
    {"Cameroon", "CM", 34},
    {"Canada", "CA", 35},
    {"Cape Verde", "CV", 36},
    {"Cayman Islands", "KY", 37},
    {"Central African Republic", "CF", 38},
    {"Chad", "TD", 39},
    {"Chile", "CL", 40},
    {"China", "CN", 41},
    {"Colombia", "CO", 42},
    {"Comoros", "KM", 43},
    {"Congo", "CG", 44},
    {"Congo, The Democratic Republic of The", "CD", 45},
    {"Cook Islands", "CK", 46},
    {"Costa Rica", "CR", 47},
    {"Cote d'Ivoire", "CI", 48},
    {"Croatia", "HR", 49},
    {"Cuba", "CU", 50},
    {"Cyprus", "CY", 51},
    {"Czech Republic", "CZ", 52},
    {"Denmark", "DK", 53},
    {"Djibouti", "DJ", 54},
    {"Dominica", "DM", 55},
    {"Dominican Republic", "DO", 56},
    {"Ecuador", "EC", 57},
    {"Egypt", "EG", 58},
    {"El Salvador", "SV", 59},
    {"England", "GB", 60},
    {"Equatorial Guinea", "GQ", 61},
    {"Eritrea", "ER", 62},
    {"Estonia", "EE", 63},
    {"Ethiopia", "ET", 64},
    {"Fiji", "FJ", 65},
    {"Finland", "FI", 66},
    {"France", "FR", 67},
    {"Gabon", "GA", 68},
    {"Gambia", "GM", 69},
    {"Georgia", "GE", 70},
    {"Germany", "DE", 71},
    {"Ghana", "GH", 72},
    {"Gibraltar", "GI", 73},
    {"Greece", "GR", 74},
    {"Greenland", "GL", 75},
    {"Grenada", "GD", 76},
    {"Guadeloupe", "GP", 77},
    {"Guam", "GU", 78},
    {"Guatemala", "GT", 79},
    {"Guinea", "GN", 80},
    {"Guinea-Bissau", "GW", 81},
    {"Guyana", "GY", 82},
    {"Haiti", "HT", 83},
    {"Honduras", "HN", 84},
    {"Hong Kong", "HK", 85},
    {"Hungary", "HU", 86},
    {"Iceland", "IS", 87},
    {"India", "IN", 88},
    {"Indonesia", "ID", 89},
    {"Iran", "IR", 90},
    {"Iraq", "IQ", 91},
    {"Ireland", "IE", 92},
    {"Isle of Man", "IM", 93},
    {"Israel", "IL", 94},
    {"Italy", "IT", 95},
    {"Jamaica", "JM", 96},
    {"Japan", "JP", 97},
    {"Jordan", "JO", 98},
    {"Kazakhstan", "KZ", 99},
    {"Kenya", "KE", 100},
    {"Kiribati", "KI", 101},
    {"Korea, Democratic People's Republic of", "KP", 102},
    {"Korea, Republic of", "KR", 103},
    {"Kuwait", "KW", 104},
    {"Kyrgyzstan", "KG", 105},
    {"Laos", "LA", 106},
    {"Latvia", "LV", 107},
    {"Lebanon", "LB", 108},
    {"Lesotho", "LS", 109},
    {"Liberia", "LR", 110},
    {"Libya", "LY", 111},
    {"Liechtenstein", "LI", 112},
    {"Lithuania", "LT", 113},
    {"Luxembourg", "LU", 114},
    {"Macao", "MO", 115},
    {"Macedonia", "MK", 116},
    {"Madagascar", "MG", 117},
    {"Malawi", "MW", 118},
    {"Malaysia", "MY", 119},
    {"Maldives", "MV", 120},
    {"Mali", "ML", 121},
    {"Malta", "MT", 122},
    {"Marshall Islands", "MH", 123},
    {"Martinique", "MQ", 124},
    {"Mauritania", "MR", 125},
    {"Mauritius", "MU", 126},
    {"Mexico", "MX", 127},
    {"Micronesia", "FM", 128},
    {"Moldova", "MD", 129},
    {"Monaco", "MC", 130},
    {"Mongolia", "MN", 131},
    {"Montenegro", "ME", 132},
    {"Montserrat", "MS", 133},
    {"Morocco", "MA", 134},
    {"Mozambique", "MZ", 135},
    {"Myanmar", "MM", 136},
    {"Namibia", "NA", 137},
    {"Nauru", "NR", 138},
    {"Nepal", "NP", 139},
    {"Netherlands", "NL", 140},
    {"Netherlands Antilles", "AN", 141},
    {"New Caledonia", "NC", 67},
    {"New Zealand", "NZ", 143},
    {"Nicaragua", "NI", 144},
    {"Niger", "NE", 145},
    {"Nigeria", "NG", 146},
    {"Northern Ireland", "G2", 147},
    {"Norway", "NO", 148},
    {"Oman", "OM", 149},
    {"Pakistan", "PK", 150},
    {"Palau", "PW", 151},
    {"Palestineian Territory, Occupied", "PS", 152},
    {"Panama", "PA", 153},
    {"Papua New Guinea", "PG", 154},
    {"Paraguay", "PY", 155},
    {"Peru", "PE", 156},
    {"Philippines", "PH", 157},
    {"Poland", "PL", 158},
    {"Portugal", "PT", 159},
    {"Puerto Rico", "PR", 160},
    {"Qatar", "QA", 161},
    {"Reunion", "RE", 162},
    {"Romania", "RO", 163},
    {"Russian Federation", "RU", 164},
    {"Rwanda", "RW", 165},
    {"St Kitts & Nevis", "KN", 166},
    {"St Lucia", "LC", 167},
    {"St Vincent & The Grenadines", "VC", 168},
    {"Samoa", "WS", 169},
    {"San Marino", "SM", 170},
    {"Sao Tome & Principe", "ST", 171},
    {"Saudi Arabia", "SA", 172},
    {"Scotland", "G3", 173},
    {"Senegal", "SN", 174},
    {"Serbia", "RS", 175},
    {"Seychelles", "SC", 176},
    {"Sierra Leone", "SL", 177},
    {"Singapore", "SG", 178},
    {"Slovakia", "SK", 179},
    {"Slovenia", "SI", 180},
    {"Solomon Islands", "SB", 181},
    {"Somalia", "SO", 182},
    {"South Africa", "ZA", 183},
    {"Spain", "ES", 184},
    {"Sri Lanka", "LK", 185},
    {"Sudan", "SD", 186},
    {"Suriname", "SR", 187},
    {"Swaziland", "SZ", 188},
    {"Sweden", "SE", 189},
    {"Switzerland", "CH", 190},
    {"Syria", "SY", 191},
    {"Taiwan", "TW", 192},
    {"Tajikistan", "TJ", 193},
    {"Tanzania", "TZ", 194},
    {"Thailand", "TH", 195},
    {"Timor-Leste", "TL", 196},
    {"Togo", "TG", 197},
    {"Tonga", "TO", 198},
    {"Trinidad & Tobago", "TT", 199},
    {"Tunisia", "TN", 200},
    {"Turkey", "TR", 201},
    {"Turkmenistan", "TM", 202},
    {"Turks & Caicos Islands", "TC", 203},
    {"Tuvalu", "TV", 204},
    {"Uganda", "UG", 205},
    {"Ukraine", "UA", 206},
    {"United Arab Emirates", "AE", 207},
    {"United States", "US", 208},
    {"Uruguay", "UY", 209},
    {"Uzbekistan", "UZ", 210},
    {"Vanuatu", "VU", 211},
    {"Vatican City", "VA", 212},
    {"Venezuela", "VE", 213},
    {"Viet Nam", "VN", 214},
    {"Virgin Islands, British", "VG", 215},
    {"Virgin Islands, U.S.", "VI", 216},
    {"Wales", "G4", 217},
    {"Western Sahara", "EH", 218},
    {"Yemen", "YE", 219},
    {"Zambia", "ZM", 220},
    {"Zimbabwe", "ZW", 221},
};

// --- Module state ---

namespace
{
struct CountryState
{
    // Load state in short: flags may exist while flagsLoaded is false, because a release unloads
    // the texture but keeps the object.
    EngTexture *flags = nullptr; // created at the first load, kept for the whole program
    bool flagsLoaded = false;
    bool flagsTried = false; // a load was tried since the last release (a missing file is not tried at each draw)
    // -1 means not set up yet; CountryGetFlagsFilename reports that once and then settles on 0.
    char flagsSize = -1;
    char releaseAfterChoice = 0;
    CountryContinueCB continueCallback = nullptr;
    void *continueUser = nullptr;
    float topOffset = 0, bottomOffset = 0;
    // Two letters and the terminator, which fits each code in the table.
    char chosenCode[3] = {};
    // Handed by address to DebugNoteThrottled, so it has to outlive the single call.
    double nextInvalidNumberNote = 0;
};
CountryState country;
} // namespace

// Only stores the values: nothing is loaded, released or moved here. The user pointer is kept as
// it is, so what it points to must stay valid for as long as the callback may run.
void CountrySetup(char flagsSize, char releaseAfterChoice, CountryContinueCB callback, void *user,
                  float topOffset, float bottomOffset)
{
    country.flagsSize = flagsSize;
    country.releaseAfterChoice = releaseAfterChoice;
    country.continueCallback = callback;
    country.continueUser = user;
    country.topOffset = topOffset;
    country.bottomOffset = bottomOffset;
}

// Callback and argument are replaced together, so a new callback is not run with the argument of
// the old one. The other settings stay as CountrySetup left them.
void CountrySetContinueCallback(CountryContinueCB callback, void *user)
{
    country.continueCallback = callback;
    country.continueUser = user;
}

// When user is given it is written even if the callback is null, so test the returned callback and
// not the argument.
CountryContinueCB CountryGetContinueCallback(void **user)
{
    if (user)
        *user = country.continueUser;
    return country.continueCallback;
}

char CountryGetReleaseAfterChoice()
{
    return country.releaseAfterChoice;
}

// Either pointer may be null when the caller wants just one of the offsets.
void CountryGetLayoutOffsets(float *top, float *bottom)
{
    if (top)
        *top = country.topOffset;
    if (bottom)
        *bottom = country.bottomOffset;
}

// A null code clears the stored one. The code is not checked against the table.
void CountrySetChosenCountryCode(const char *code)
{
    EngSafeStrcpy(country.chosenCode, code ? code : "", sizeof(country.chosenCode));
}

// Points into the module's own buffer, so the text changes with the next
// CountrySetChosenCountryCode; copy it to keep an older choice.
const char *CountryGetChosenCountryCode()
{
    return country.chosenCode;
}

// --- Lookups ---

int CountryGetNumCountries()
{
    return COUNTRY_NUM_COUNTRIES;
}

// The range check for callers that hold an unchecked number. The entry belongs to the constant
// table, so the pointer stays valid for the whole program and must not be freed.
const _CountryInfo *CountryGetCountryInfo(int num)
{
    return num >= 0 && num < COUNTRY_NUM_COUNTRIES ? &kCountries[num] : nullptr;
}

// Takes the -1 of a failed lookup as it comes, so a caller can chain the two without a test
// between them.
const char *CountryGetCountryNameFromNum(int num)
{
    const _CountryInfo *c = CountryGetCountryInfo(num);
    return c ? c->name : COUNTRY_UNKNOWN_NAME;
}

// The first entry whose name (or code) is text, -1 for none.
static int Find(const char *text, bool byCode)
{
    // A linear scan with strcmp, so text must not be null; LookUp and CountryGetCountryNumFromCode
    // test for that first. The result is the position in the table, which is not always the flag
    // cell: New Caledonia is entry 142 but has cell 67.
    for (int i = 0; i < COUNTRY_NUM_COUNTRIES; i++)
        if (strcmp(byCode ? kCountries[i].code : kCountries[i].name, text) == 0)
            return i;
    return -1;
}

// The number of the entry with that name (or code), -1 after a note or a report. "United
// Kingdom" (the code "UK") stands for England.
static int LookUp(const char *caller, const char *text, bool byCode)
{
    // Comes first because Find would pass a null pointer to strcmp. Empty text is reported as a
    // caller's error and not noted as an unknown country.
    if (!text || !text[0])
    {
        DebugErrorCode(caller, 'BAPA');
        return -1;
    }
    // The table goes before the alias below, so an entry added under the alias's own name or code
    // would win over it.
    const int num = Find(text, byCode);
    if (num >= 0)
        return num;
    // The alias is resolved by a second search and not by a fixed index, so it survives a
    // reordering of the table: "UK" becomes "GB", which Find gives as 60, and "United Kingdom"
    // becomes "England", also 60.
    if (strcmp(text, byCode ? "UK" : "United Kingdom") == 0)
        return Find(byCode ? "GB" : "England", byCode);
    if (byCode)
        DebugNoteWithName(caller, "Code [%s] not found.", text);
    else
        DebugNoteWithName(caller, "Name [%s] not found.", text);
    return -1;
}

// The result is a table string or a literal, so the caller never frees it. The code for an unknown
// country is not in the table, so looking it up again is just another miss.
const char *CountryGetCountryCodeFromName(const char *name)
{
    const int num = LookUp(ENG_FUNC, name, false);
    return num >= 0 ? kCountries[num].code : COUNTRY_UNKNOWN_CODE;
}

int CountryGetCountryNumFromName(const char *name)
{
    return LookUp(ENG_FUNC, name, false);
}

const char *CountryGetCountryNameFromCode(const char *code)
{
    const int num = LookUp(ENG_FUNC, code, true);
    return num >= 0 ? kCountries[num].name : COUNTRY_UNKNOWN_NAME;
}

// COUNTRY_UK_FLAG_NUM is not a table index: CountryGetCountryInfo(223) is null, and only the flag
// functions accept it. Pass asCountry whenever the number will be used for a name or code. "UK"
// gives 223 without asCountry and 60 with it. A null code skips the special case and is reported
// by LookUp.
int CountryGetCountryNumFromCode(const char *code, char asCountry)
{
    if (code && !asCountry && strcmp(code, "UK") == 0 && Find(code, true) < 0)
        return COUNTRY_UK_FLAG_NUM;
    return LookUp(ENG_FUNC, code, true);
}

// --- The user's own country ---

int CountryGetLocalCountryPos()
{
    char code[8];
    if (!EngMiscGetUserCountryCode(code, sizeof(code)))
        DebugNote("Note: Geo ID not available.");
    else
    {
        // The system's code goes through the same search as any other, so "GB" gives England,
        // entry 60.
        const int num = LookUp(ENG_FUNC, code, true);
        if (num >= 0)
            return num;
    }
    // Reached in both failing cases, when the system gives no code and when its code is not in the
    // table; the note logged before it tells which.
    DebugError(ENG_FUNC, "Could not get local country pos");
    return -1;
}

// The system is asked again at each call and a failure is logged each time, so keep the result if
// it is needed often.
const char *CountryGetLocalCountryCode()
{
    const int num = CountryGetLocalCountryPos();
    return num >= 0 ? kCountries[num].code : COUNTRY_UNKNOWN_CODE;
}

// --- Flags ---

const char *CountryGetFlagsFilename()
{
    // Writing 0 back makes the report appear once and not at each load. Any size other than 1 then
    // selects the 512 file.
    if (country.flagsSize < 0)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        country.flagsSize = 0;
    }
    return country.flagsSize == 1 ? COUNTRY_FLAGS_FILE_1024 : COUNTRY_FLAGS_FILE_512;
}

char CountryCreateGraphics()
{
    // Makes repeated calls cheap, so a screen can call this at each start without loading the file
    // again.
    if (country.flagsLoaded)
        return true;
    // Set before the checks below so that a failed attempt counts too. It holds back only the
    // automatic load in CountryDrawFlag; a direct call here tries again each time.
    country.flagsTried = true;
    const char *file = CountryGetFlagsFilename();
    if (!file || !file[0])
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "Flags texture file does not exist <%s>", file);
        return false;
    }
    // One object serves every later load, so a pointer from CountryGetFlagsTexture stays good
    // across a release.
    if (!country.flags)
        country.flags = new EngTexture("CountryFlags");
    // Alpha type 2 keeps the file's own alpha (the flags' transparent corners).
    country.flagsLoaded = country.flags->LoadFromFile(file, 1, 2, 0);
    return country.flagsLoaded;
}

// Null until a load has got past the file check. A non-null pointer does not mean the sheet is
// loaded; ask CountryFlagsLoaded for that.
EngTexture *CountryGetFlagsTexture()
{
    return country.flags;
}

char CountryFlagsLoaded()
{
    return country.flagsLoaded;
}

// Clearing flagsTried as well lets the next draw load the sheet again. This is also how the
// automatic load gets a new attempt after a failure.
void CountryReleaseGraphics()
{
    if (country.flags)
        country.flags->Unload();
    country.flagsLoaded = false;
    country.flagsTried = false;
}

// Only the width follows eng_window_font_scale. The height adjustment is added to a button's
// height by the callers, so its negative value makes the flag lower than the button.
void CountryGetFlagSize(float *width, float *heightAdjust, float *gap)
{
    if (!width || !heightAdjust || !gap)
        return;
    *width = 25.0f * eng_window_font_scale;
    *heightAdjust = -4.0f;
    *gap = 5.0f;
}

char CountryGetFlagTexCoords(int num, _TexCoords *coords)
{
    // Number 222 is a hole: it is past the last table entry, yet below the union flag's 223. It
    // has to be refused here, before kCountries is indexed.
    if (!coords || num < 0 || num == COUNTRY_NUM_COUNTRIES || num > COUNTRY_UK_FLAG_NUM)
        return false;
    // The union flag has no table entry, so its number serves as its cell. For the others the
    // entry's flagCell decides, which lets two countries share a flag.
    const int cell = num == COUNTRY_UK_FLAG_NUM ? COUNTRY_UK_FLAG_NUM : kCountries[num].flagCell;
    const int cells = COUNTRY_FLAG_CELLS_ACROSS;
    // The sheet has 16 x 16 = 256 cells; a table value outside 0..255 would give coordinates
    // beyond the texture.
    if (cell < 0 || cell >= cells * cells)
        return false;
    // For New Caledonia, cell 67: column 67 % 16 = 3 and row 67 / 16 = 4, so left is 0.1875, top
    // 0.25, right 0.25 and bottom 0.3125. The row needs the integer division before the cast.
    const float column = (float)(cell % cells), row = (float)(cell / cells);
    coords->left = column / cells;
    coords->top = row / cells;
    coords->right = (column + 1) / cells;
    coords->bottom = (row + 1) / cells;
    return true;
}

// The area must not be null. With a font scale of 1, a button at x 100, y 50, 200 wide and 20 high
// gives a flag at x 270, y 52.5, 25 wide and 16 high.
_Dimension CountryGetFlagAreaOnRightSideOfButton(const _Dimension *area)
{
    float w, h, gap;
    CountryGetFlagSize(&w, &h, &gap);
    return _Dimension{area->x + area->width - w - gap, area->y + 2.5f, w, area->height + h};
}

// The same size and height as the flag inside the button, but starting one gap past the right
// edge: a button at x 100 and 200 wide puts it at x 305.
_Dimension CountryGetFlagAreaRightOfButton(const _Dimension *area)
{
    float w, h, gap;
    CountryGetFlagSize(&w, &h, &gap);
    return _Dimension{area->x + area->width + gap, area->y + 2.5f, w, area->height + h};
}

void CountryDrawFlag(int num, const _Dimension *rect)
{
    _TexCoords coords;
    // The flags are loaded when a flag is first drawn on the device, not before: the program's
    // first frame shows none.
    if (!country.flagsLoaded && !country.flagsTried && eng_current_device)
        CountryCreateGraphics();
    // Testing flagsLoaded first also guarantees that the texture object exists for the calls
    // below. The coordinates are filled in only when CountryGetFlagTexCoords returns true.
    if (!country.flagsLoaded || !rect || !CountryGetFlagTexCoords(num, &coords))
        return;
    // One texture object draws all flags, so it is positioned anew for each of them.
    country.flags->PositionRatioedToDimension(rect);
    country.flags->DrawWithTexCoords(&coords);
}

void CountryDrawFlagWithAlpha(int num, const _Dimension *rect, float alpha)
{
    // CountryDrawFlag takes no alpha, so it is set on the texture beforehand. Before the first
    // load there is no object to set it on.
    if (country.flags)
        country.flags->SetColour(1, 1, 1, alpha);
    CountryDrawFlag(num, rect);
}

void CountryDrawFlagOnRightSideOfButton(int num, const _Dimension *area)
{
    if (!area)
    {
        DebugError(ENG_FUNC, "No dimension.");
        return;
    }
    // A failed lookup gives -1, and a button may be drawn every frame with it, so the note is
    // throttled. Numbers that are too high pass here and are refused by CountryGetFlagTexCoords.
    if (num < 0)
    {
        DebugNoteThrottled(&country.nextInvalidNumberNote, 2.0,
                           "ERROR: CountryDrawFlagOnRightSideOfButton: Invalid cnum %d.", num);
        return;
    }
    const _Dimension flag = CountryGetFlagAreaOnRightSideOfButton(area);
    CountryDrawFlag(num, &flag);
}

// Unlike CountryDrawFlagOnRightSideOfButton, this ignores a missing area or a negative number
// without any note.
void CountryDrawFlagRightOfButton(int num, const _Dimension *area)
{
    if (!area || num < 0)
        return;
    const _Dimension flag = CountryGetFlagAreaRightOfButton(area);
    CountryDrawFlag(num, &flag);
}
