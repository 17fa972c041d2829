/*
 * Loads translated texts from "token=value" files, named after their language, and serves them by
 * token or by number. The state lives in one module object. Init lists the files of a folder and
 * reads their headers, further folders may then be added, and InitFinished loads the current
 * language from every folder. Lookups search the active table from the front; a token missing from
 * a translation is fetched from language 0 and appended to that table. Switching language empties
 * the table, so token numbers hold only until the next switch.
 */
#include "engine/core/EngLanguages.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "engine/core/EngTextFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

namespace
{
// Applies after conversion from UTF-8. A longer line is ignored as a whole, not cut.
const int LANG_MAX_LINE = 4095;
// A line whose part before the first '=' is longer than this is ignored.
const int LANG_MAX_TOKEN = 63;
const int LANG_MAX_NATIVE_NAME = 63;
const int LANG_MAX_REPORT_LINE = 510;
const char *const LANG_KEY_LANGUAGE = "Language";
const char *const LANG_KEY_FLAG = "FlagCountryCode";
const char *const LANG_ENGLISH = "English";

// A header-only parse does not look at the state, a full parse needs READY, and extra folders are
// accepted only while INITIALISING.
enum
{
    LANG_STATE_NOT_SET_UP = 0,
    LANG_STATE_INITIALISING = 1,
    LANG_STATE_READY = 2,
};

typedef std::vector<std::unique_ptr<EngLangTextC>> EngLangTable;

// Texts are held through pointers so that a text handed out stays where it is while the table
// grows (a fall-back lookup appends to the table).
struct EngLangModule
{
    // Set to INITIALISING only as the last step of Init; FreeAll is the way back to NOT_SET_UP.
    int state = LANG_STATE_NOT_SET_UP;
    char english_only = false;
    std::vector<EngLangInfoC> languages;
    // Index into languages; -1 while nothing is set up, which the validity checks turn into empty
    // names.
    int current = -1;
    // Cached result of EngLangCheckIfCurrentLangEnglish, so it must be refreshed whenever current
    // or the native names change.
    char english = false;
    // Parsed in this order, with the folder given to Init first. As a lookup takes the first
    // match, an earlier folder wins over a later one for the same token.
    std::vector<EngLangPathC> paths;
    // Table 0 holds the current language, table 1 the texts of language 0 once a fall-back lookup
    // has needed them.
    EngLangTable tables[2];
    // The table that parsing, freeing with -1 and lookups work on. It is 1 only for the duration
    // of a fall-back lookup.
    int active = 0;
};

EngLangModule lang;

int EngLangNumLanguages()
{
    return static_cast<int>(lang.languages.size());
}

char EngLangIsValidLanguage(int number)
{
    return number >= 0 && number < EngLangNumLanguages();
}

// The file of language number whose lines are stored as UTF-8 without a mark.
char EngLangIsEnglishFile(int number)
{
    // Looks at the file name alone and is case-sensitive, while lang.english also wants the native
    // name to match. Here it decides whether text lines go through the UTF-8 conversion.
    return EngLangIsValidLanguage(number) &&
           strcmp(lang.languages[number].GetNameInEnglish(), LANG_ENGLISH) == 0;
}

EngLangTable &EngLangActiveTable()
{
    return lang.tables[lang.active];
}

char EngLangFileNameFilter(int index, const char *name, const char *dir_path, void *user)
{
    char english_only = *static_cast<const char *>(user);
    if (english_only)
        return strcmp(name, "English.txt") == 0;
    // At least one character must precede ".txt", as Init cuts the last four characters off to get
    // the language name.
    size_t length = strlen(name);
    return length >= 5 && length <= 59 && strcmp(name + length - 4, ".txt") == 0;
}

// Applied to the two header values only; the texts themselves are stored without trimming.
void EngLangTrimEnd(std::string &text)
{
    while (!text.empty())
    {
        char c = text.back();
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            break;
        text.pop_back();
    }
}

// One sub-text as written in the file: "\n" becomes a line feed, then the first "##" one '#'.
std::string EngLangUnescapeSubText(const char *start, size_t length)
{
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; i++)
    {
        // The bound keeps the look-ahead inside this sub-text: a backslash that is its last
        // character is copied as it is.
        if (start[i] == '\\' && i + 1 < length && start[i + 1] == 'n')
        {
            text.push_back('\n');
            i++;
        }
        else
            text.push_back(start[i]);
    }
    // "No##1" becomes "No#1". The splitter leaves such pairs in place, so this is where the escape
    // is resolved.
    size_t pair = text.find("##");
    if (pair != std::string::npos)
        text.erase(pair, 1);
    return text;
}

// Splits a value at every '#' that has no '#' on either side.
void EngLangSplitValue(const char *value, EngLangTextC *text)
{
    // "Yes#No##1" gives "Yes" and "No#1". An empty value still gives one empty sub-text, and "a#"
    // gives "a" and an empty one, so a parsed entry has at least one sub-text.
    size_t start = 0;
    size_t length = strlen(value);
    for (size_t i = 0; i < length; i++)
    {
        if (value[i] != '#')
            continue;
        char before = i > 0 ? value[i - 1] : 0;
        // At the last character this reads the terminator, which is not '#', so a single '#' at
        // the end does split.
        char after = value[i + 1];
        if (before == '#' || after == '#')
            continue;
        text->m_sub_texts.emplace_back();
        text->m_sub_texts.back().SetText(EngLangUnescapeSubText(value + start, i - start).c_str());
        start = i + 1;
    }
    text->m_sub_texts.emplace_back();
    text->m_sub_texts.back().SetText(EngLangUnescapeSubText(value + start, length - start).c_str());
}

// The position of the first '=' when the line can hold a token, else -1.
int EngLangTokenLength(const char *line, unsigned length)
{
    if (length < 1 || length > static_cast<unsigned>(LANG_MAX_LINE))
        return -1;
    // Lines starting with ';' or '[' are skipped even when they contain '='.
    if (line[0] == ';' || line[0] == '[')
        return -1;
    const char *eq = static_cast<const char *>(memchr(line, '=', length));
    if (!eq)
        return -1;
    int position = static_cast<int>(eq - line);
    // "OK=Yes" gives 2, so the value starts at offset 3. A line starting with '=' has no token and
    // is refused.
    if (position < 1 || position > LANG_MAX_TOKEN)
        return -1;
    return position;
}

char EngLangTokenIs(const char *line, int token_length, const char *key)
{
    // The token in the line is not terminated, so the lengths are compared first; otherwise a
    // token that is only the beginning of key would match.
    return static_cast<size_t>(token_length) == strlen(key) && strncmp(line, key, token_length) == 0;
}

// Linear search of table for the first entry of token; -1 when missing.
int EngLangFindToken(const EngLangTable &table, const char *token)
{
    // Files are appended in path order, so the first match comes from the earliest folder. Later
    // duplicates can be reached by number only.
    for (size_t i = 0; i < table.size(); i++)
        if (strcmp(table[i]->GetToken(), token) == 0)
            return static_cast<int>(i);
    return -1;
}

// Null for a number outside the active table, which lets the callers choose between reporting and
// staying silent.
const EngLangTextC *EngLangGetEntry(int token_num)
{
    const EngLangTable &table = EngLangActiveTable();
    if (token_num < 0 || token_num >= static_cast<int>(table.size()))
        return nullptr;
    return table[token_num].get();
}

// Replaces the first "%1", "%2" and "%3" of text (for the arguments given) in one pass, so that
// a marker inside an argument is never replaced.
std::string EngLangInsertArgs(const char *text, const char *arg1, const char *arg2, const char *arg3)
{
    const char *args[3] = {arg1, arg2, arg3};
    // Null means that the argument was not given or its marker does not occur; the copy loop then
    // never meets it, and a marker without an argument stays in the text.
    const char *positions[3] = {};
    for (int k = 0; k < 3; k++)
    {
        if (!args[k])
            continue;
        // k = 1 gives "%2".
        char marker[3] = {'%', static_cast<char>('1' + k), 0};
        positions[k] = strstr(text, marker);
    }
    std::string out;
    // The positions point into the original text, and out is never searched again. "%1 of %2" with
    // "3" and "%1" gives "3 of %1".
    for (const char *p = text; *p;)
    {
        int hit = -1;
        for (int k = 0; k < 3; k++)
            if (positions[k] == p)
                hit = k;
        if (hit >= 0)
        {
            out += args[hit];
            p += 2;
        }
        else
            out.push_back(*p++);
    }
    return out;
}

// Paths compare with '\\' and '/' as the same separator.
char EngLangSamePath(const char *a, const char *b)
{
    for (;; a++, b++)
    {
        // "Data/Common" equals "Data\Common". Case counts, and so does a separator at the end.
        char ca = *a == '/' ? '\\' : *a;
        char cb = *b == '/' ? '\\' : *b;
        if (ca != cb)
            return false;
        // Both characters are equal here, so a terminator means that both paths ended together.
        if (!ca)
            return true;
    }
}

// Lets an optional argument that is null count as zero characters in the size checks.
size_t EngLangLength(const char *s)
{
    return s ? strlen(s) : 0;
}

void EngLangListDuplicates(const EngLangTable &table, const char *heading)
{
    DebugPlainLine("%s", heading);
    for (size_t i = 0; i < table.size(); i++)
    {
        const char *token = table[i]->GetToken();
        // Header lines are stored as ordinary entries by a full parse, so with several folders
        // they can repeat without being a duplicate text.
        if (strcmp(token, LANG_KEY_LANGUAGE) == 0 || strcmp(token, LANG_KEY_FLAG) == 0)
            continue;
        // Listed once, at its second occurrence.
        int seen = 0;
        // Counts up to and including i, which makes the cost quadratic in the table size; only the
        // translation check runs it.
        for (size_t k = 0; k <= i; k++)
            if (strcmp(table[k]->GetToken(), token) == 0)
                seen++;
        if (seen == 2)
            DebugPlainLine("%s", token);
    }
}

// Turns an entry back into one line of file form: sub-texts joined with '#', a line feed as "\n",
// carriage returns dropped. Sub-texts "Yes" and "No" give "Yes#No".
std::string EngLangJoinForReport(const EngLangTextC &text)
{
    std::string joined;
    for (int i = 0; i < text.GetNumSubTexts(); i++)
    {
        if (i > 0)
            joined.push_back('#');
        for (const char *p = text.GetSubText(i); *p; p++)
        {
            if (*p == '\n')
                joined += "\\n";
            else if (*p != '\r')
                joined.push_back(*p);
        }
    }
    if (joined.size() > static_cast<size_t>(LANG_MAX_REPORT_LINE))
        joined.resize(LANG_MAX_REPORT_LINE);
    return joined;
}
} // namespace

// --- Records ---

void EngLangInfoC::SetNameInEnglish(const char *name)
{
    // The setters of these records report a null and leave the field empty, rather than keeping
    // the old value.
    if (!name)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_name_english.clear();
        m_name_display.clear();
        return;
    }
    m_name_english = name;
    // The display name is the English name in the 8-bit code page, which the names already are.
    m_name_display = name;
}

void EngLangInfoC::SetNameInEnglishWithLen(const char *name, int length)
{
    if (!name || length <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_name_english.clear();
        m_name_display.clear();
        return;
    }
    // strnlen stops at the terminator, so a length larger than the name does no harm; a smaller
    // one cuts the name.
    m_name_english.assign(name, strnlen(name, static_cast<size_t>(length)));
    m_name_display = m_name_english;
}

void EngLangInfoC::SetNameNative(const char *name)
{
    if (!name)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_name_native.clear();
        return;
    }
    m_name_native = name;
}

void EngLangInfoC::SetFlagCountryCode(const char *code)
{
    if (!code)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_flag_code.clear();
        return;
    }
    m_flag_code = code;
}

void EngLangSubTextC::SetText(const char *text)
{
    if (!text)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_text.clear();
        return;
    }
    m_text = text;
}

void EngLangTextC::SetToken(const char *token)
{
    if (!token)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        m_token.clear();
        return;
    }
    m_token = token;
}

void EngLangTextC::SetText(int sub, const char *text)
{
    if (sub < 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    // Fills the gap with empty sub-texts: setting number 2 on an entry without sub-texts leaves
    // three, the first two empty.
    if (static_cast<size_t>(sub) >= m_sub_texts.size())
        m_sub_texts.resize(sub + 1);
    m_sub_texts[sub].SetText(text);
}

// An empty text rather than null for a bad number, without a report. The translation check relies
// on this when it looks at the first character directly.
const char *EngLangTextC::GetSubText(int sub) const
{
    if (sub < 0 || sub >= GetNumSubTexts())
        return "";
    return m_sub_texts[sub].GetText();
}

// --- UTF-8 to ISO 8859-1 ---

int EngLangGetExtendedAsciiIndexForUtf8Char(const char *p, int *length)
{
    if (length)
        *length = 1;
    if (!p)
        return -1;
    unsigned char lead = static_cast<unsigned char>(p[0]);
    // Read before the lead byte is judged, so p must not stand on the terminator.
    unsigned char next = static_cast<unsigned char>(p[1]);
    // The leads C2 and C3 with one continuation byte cover the codes 128 to 255, the upper half of
    // ISO 8859-1.
    if ((lead != 0xC2 && lead != 0xC3) || (next & 0xC0) != 0x80)
        return -1;
    unsigned code = ((lead & 0x1F) << 6) | (next & 0x3F);
    // No byte for the C1 controls, the no-break space and the soft hyphen.
    if (code <= 160 || code == 173)
        return -1;
    if (length)
        *length = 2;
    return static_cast<int>(code - 128);
}

// Returns text itself when it is plain ASCII or when memory runs out, and a new block otherwise.
// Only when converted comes back true does the caller own the result and have to EngFree it.
const char *ConvertUtf8ToExtendedAscii(const char *text, char *converted)
{
    if (converted)
        *converted = false;
    if (!text)
        return text;
    const char *p = text;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        p++;
    if (!*p)
        return text;
    // The result can't be longer than the input, as two bytes become one, so the length of text
    // plus a terminator is enough.
    char *out = static_cast<char *>(
        EngMalloc(static_cast<unsigned>(strlen(text)) + 1, "ConvertUtf8ToExtendedAscii", true));
    if (!out)
        return text;
    char *dst = out;
    for (p = text; *p;)
    {
        if (static_cast<unsigned char>(*p) < 0x80)
        {
            *dst++ = *p++;
            continue;
        }
        int length = 1;
        int index = EngLangGetExtendedAsciiIndexForUtf8Char(p, &length);
        if (index >= 0)
            *dst++ = static_cast<char>(128 + index);
        // Bytes that can't be converted are dropped one at a time: the three bytes E2 82 AC leave
        // nothing in the output.
        p += length;
    }
    *dst = 0;
    if (converted)
        *converted = true;
    return out;
}

// --- Set-up ---

char EngLanguagesAddTextsPath(const char *folder)
{
    if (!folder || !*folder || !EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "Languages directory does not exists <%s>", EngStrOrNone(folder));
        return false;
    }
    for (const EngLangPathC &path : lang.paths)
    {
        // A folder listed twice would be parsed twice and store its texts twice.
        if (EngLangSamePath(path.GetPath(), folder))
        {
            DebugError(ENG_FUNC, "Path already present <%s>", folder);
            return false;
        }
    }
    try
    {
        lang.paths.emplace_back(folder);
    }
    catch (const std::bad_alloc &)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    return true;
}

char EngLanguagesInitAddExtraTextsPath(const char *folder)
{
    // Folders are read by InitFinished, so they have to be in the list before it runs and after
    // Init, which clears the list.
    if (lang.state != LANG_STATE_INITIALISING)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return EngLanguagesAddTextsPath(folder);
}

char EngLanguagesInitAddCommonTextsPath()
{
    return EngLanguagesInitAddExtraTextsPath("Data\\Common\\CommonTexts");
}

char EngLanguagesInitAddCardsTextsPath()
{
    return EngLanguagesInitAddExtraTextsPath("Data\\Common\\CardsTexts");
}

// On success the languages and their headers are known, but no texts are loaded until
// InitFinished. The failure paths go through FreeAll, so Init can be called again.
char EngLanguagesInit(const char *folder, const char *default_language, char english_only)
{
    // A second Init is reported but still carried out, after everything from the first has been
    // released.
    if (lang.state != LANG_STATE_NOT_SET_UP)
    {
        DebugErrorCode(ENG_FUNC, 'ALSU');
        EngLanguagesFreeAll();
    }
    lang.english_only = english_only;
    lang.current = -1;
    lang.languages.clear();
    lang.paths.clear();

    if (!folder || !*folder || !EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "Languages directory does not exists <%s>", EngStrOrNone(folder));
        EngLanguagesFreeAll();
        return false;
    }
    DirList dir_list;
    // The filter gets this by address as its user pointer and reads it as a char, so the type must
    // stay the same on both sides.
    char filter_english_only = english_only ? 1 : 0;
    if (!dir_list.OpenDir(folder, EngLangFileNameFilter, &filter_english_only) ||
        !dir_list.PrepareToGetFilenamesInDir())
    {
        DebugError(ENG_FUNC, "dir_list.OpenDir() failed");
        EngLanguagesFreeAll();
        return false;
    }
    const char *wanted = default_language ? default_language : LANG_ENGLISH;
    try
    {
        // An empty name ends the listing. Languages are numbered in listing order, and number 0
        // matters: the fall-back lookup and the translation check take their English texts from
        // it.
        for (const char *name = dir_list.GetNextFilenameInDir(); *name;
             name = dir_list.GetNextFilenameInDir())
        {
            EngLangInfoC info;
            // Cuts off ".txt": "German.txt" has 10 characters, which leaves the 6 of "German".
            info.SetNameInEnglishWithLen(name, static_cast<int>(strlen(name)) - 4);
            lang.languages.push_back(info);
            // Ignores case, unlike the test for English elsewhere. The last matching file wins.
            if (strcasecmp(info.GetNameInEnglish(), wanted) == 0)
                lang.current = EngLangNumLanguages() - 1;
        }
    }
    catch (const std::bad_alloc &)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        EngLanguagesFreeAll();
        return false;
    }
    dir_list.CloseDir();

    if (lang.languages.empty())
    {
        DebugError(ENG_FUNC, "No language files found in directory <%s>", folder);
        EngLanguagesFreeAll();
        return false;
    }
    if (lang.current < 0)
    {
        if (default_language)
            DebugError(ENG_FUNC, "Could not find default language <%s> - using language 0 <%s>",
                       default_language, lang.languages[0].GetNameInEnglish());
        else
            DebugError(ENG_FUNC, "Could not find default language - using language 0 <%s>",
                       lang.languages[0].GetNameInEnglish());
        lang.current = 0;
    }
    // Makes this folder the first path; the header pass below needs it, as a parse without paths
    // is refused.
    if (!EngLanguagesAddTextsPath(folder))
    {
        EngLanguagesFreeAll();
        return false;
    }
    // Runs while this folder is the only path, so native names and flags come from here and not
    // from folders added later. A bad header doesn't fail Init; the language stays selectable with
    // an empty native name and flag.
    for (int i = 0; i < EngLangNumLanguages(); i++)
    {
        if (!EngLangParseLanguage(i, true))
        {
            DebugError(ENG_FUNC, "Could not read the header of language <%s>",
                       lang.languages[i].GetNameInEnglish());
            lang.languages[i].SetNameNative("");
            lang.languages[i].SetFlagCountryCode("");
        }
    }
    // Has to follow the header pass, because it compares the native name too.
    EngLangCheckIfCurrentLangEnglish();
    lang.state = LANG_STATE_INITIALISING;
    return true;
}

char EngLanguagesInitFinished()
{
    if (lang.state != LANG_STATE_INITIALISING)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // Must come before the parse, which refuses to load texts in an earlier state. The state stays
    // READY even when the parse fails.
    lang.state = LANG_STATE_READY;
    char ok = EngLangParseLanguage(lang.current, false);
    // The check switches to language 0 and back, parsing files again; the value returned is still
    // that of the first parse.
    if (lang.current > 0)
        EngLangCheckTranslation();
    return ok;
}

char EngLanguagesSetCurrentLanguage(int number)
{
    if (lang.languages.empty())
        return false;
    if (!EngLangIsValidLanguage(number))
    {
        DebugError(ENG_FUNC, "Bad lang num %d.", number);
        return false;
    }
    // The texts are already loaded, so nothing is parsed again and token numbers stay valid.
    if (number == lang.current)
        return true;
    // From here on token numbers taken for the old language no longer hold. The English texts kept
    // in table 1 are not touched.
    EngLanguagesFreeTexts(-1);
    lang.current = number;
    EngLangCheckIfCurrentLangEnglish();
    return EngLangParseLanguage(number, false);
}

char EngLanguagesSetCurrentLanguage(const char *name)
{
    if (lang.languages.empty())
        return false;
    // A null name ends the loop at once and falls through to the report. Case is ignored.
    for (int i = 0; name && i < EngLangNumLanguages(); i++)
        if (strcasecmp(lang.languages[i].GetNameInEnglish(), name) == 0)
            return EngLanguagesSetCurrentLanguage(i);
    DebugError(ENG_FUNC, "Could not find language <%s>", EngStrOrNone(name));
    return false;
}

char EngLangCheckIfCurrentLangEnglish()
{
    // Without languages there is nothing to fall back on, so the flag is set as if English were
    // current.
    if (lang.languages.empty())
    {
        lang.english = true;
        return true;
    }
    if (!EngLangIsValidLanguage(lang.current))
    {
        DebugError(ENG_FUNC, "Bad cur lang value %d (%d)", lang.current, EngLangNumLanguages());
        lang.current = 0;
    }
    const EngLangInfoC &info = lang.languages[lang.current];
    // Both names must match exactly: a file called English.txt whose header gives another native
    // name does not count as English.
    lang.english =
        strcmp(info.GetNameInEnglish(), LANG_ENGLISH) == 0 && strcmp(info.GetNameNative(), LANG_ENGLISH) == 0;
    return lang.english;
}

// Repairs a number out of range by going back to language 0. As 0 is also the answer without
// languages, EngLanguagesHaveLanguages is needed to tell the two apart.
int EngLanguagesGetCurrentLanguageNumber()
{
    if (lang.languages.empty())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    if (!EngLangIsValidLanguage(lang.current))
    {
        DebugError(ENG_FUNC, "Bad cur lang %d.", lang.current);
        lang.current = 0;
        EngLangCheckIfCurrentLangEnglish();
        return 0;
    }
    return lang.current;
}

char EngLanguagesHaveLanguages()
{
    return !lang.languages.empty();
}

int EngLanguagesGetNumLanguages()
{
    return EngLangNumLanguages();
}

const char *EngLanguagesGetLanguageName(int number)
{
    return EngLangIsValidLanguage(number) ? lang.languages[number].GetNameDisplay() : "";
}

const char *EngLanguagesGetLanguageNativeName(int number)
{
    return EngLangIsValidLanguage(number) ? lang.languages[number].GetNameNative() : "";
}

const char *EngLanguagesGetLanguageFlagCountryCode(int number)
{
    return EngLangIsValidLanguage(number) ? lang.languages[number].GetFlagCountryCode() : "";
}

const char *EngLanguagesGetCurrentLanguageNameInEnglish()
{
    return EngLangIsValidLanguage(lang.current) ? lang.languages[lang.current].GetNameInEnglish() : "";
}

const char *EngLanguagesGetCurrentLanguageName()
{
    return EngLangIsValidLanguage(lang.current) ? lang.languages[lang.current].GetNameDisplay() : "";
}

const char *EngLanguagesGetCurrentLanguageFlagCountryCode()
{
    return EngLangIsValidLanguage(lang.current) ? lang.languages[lang.current].GetFlagCountryCode() : "";
}

void EngLanguagesFreeTexts(int table)
{
    // Callers pass -1 for the active table; a number other than 0 and 1 means the same.
    if (table < 0 || table > 1)
        table = lang.active;
    lang.tables[table].clear();
    // clear() keeps the capacity, so this asks for the memory itself to be given back.
    lang.tables[table].shrink_to_fit();
}

void EngLanguagesFreeAll()
{
    EngLanguagesFreeTexts(0);
    EngLanguagesFreeTexts(1);
    lang.languages.clear();
    lang.languages.shrink_to_fit();
    lang.paths.clear();
    lang.paths.shrink_to_fit();
    lang.current = -1;
    lang.english = false;
    lang.active = 0;
    lang.state = LANG_STATE_NOT_SET_UP;
}

// --- Parsing ---

char EngLangParseLanguage(int number, char header_only)
{
    if (!header_only && lang.state != LANG_STATE_READY)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (lang.paths.empty())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!EngLangIsValidLanguage(number))
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    // Only a full parse replaces texts; a header pass must leave the table alone. During a
    // fall-back the active table is 1, so the current language's texts survive.
    if (!header_only)
        EngLanguagesFreeTexts(-1);
    // Each folder needs a file for this language. The first one that can't be opened ends the
    // parse with false, while texts from earlier folders stay in the table.
    for (const EngLangPathC &folder : lang.paths)
    {
        char path[1024];
        int n = snprintf(path, sizeof(path), "%s%s%s.txt", folder.GetPath(), "\\",
                         lang.languages[number].GetNameInEnglish());
        // snprintf returns the length it needed, so 1024 or more means that the path was cut and
        // must not be opened.
        if (n < 0 || n >= static_cast<int>(sizeof(path)))
        {
            DebugError(ENG_FUNC, "Path too long <%s>", folder.GetPath());
            return false;
        }
        if (!EngLangParseLanguageFile(path, number, header_only))
            return false;
    }
    return true;
}

char EngLangParseLanguageFile(const char *path, int number, char header_only)
{
    if (!EngLangIsValidLanguage(number))
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    TextFile file;
    if (file.Open(path, TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_AUTO, 0) != 0)
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", EngStrOrNone(path));
        return false;
    }
    TextFileBuffer line;
    const char english = EngLangIsEnglishFile(number);

    if (header_only)
    {
        char have_name = false;
        char have_flag = false;
        EngLangInfoC &info = lang.languages[number];
        // Stops as soon as both values are found, so a file with its header at the top is read no
        // further.
        while (!(have_name && have_flag) && file.ReadLine(nullptr, &line) == 0)
        {
            int token_length = EngLangTokenLength(line.Get(), line.GetLength());
            if (token_length < 0)
                continue;
            const char *value = line.Get() + token_length + 1;
            if (EngLangTokenIs(line.Get(), token_length, LANG_KEY_LANGUAGE))
            {
                char converted = false;
                // Converted for English too, unlike the texts below; plain ASCII comes back
                // unchanged.
                const char *native = ConvertUtf8ToExtendedAscii(value, &converted);
                // Copied before the block is freed. Without a conversion native points into the
                // line buffer, which must not be passed to EngFree.
                std::string name(native);
                if (converted)
                    EngFree(const_cast<char *>(native), false, "ConvertUtf8ToExtendedAscii");
                EngLangTrimEnd(name);
                if (name.size() > static_cast<size_t>(LANG_MAX_NATIVE_NAME))
                    name.resize(LANG_MAX_NATIVE_NAME);
                info.SetNameNative(name.c_str());
                have_name = true;
            }
            else if (EngLangTokenIs(line.Get(), token_length, LANG_KEY_FLAG))
            {
                std::string code(value);
                EngLangTrimEnd(code);
                if (code.size() > 2)
                    code.resize(2);
                info.SetFlagCountryCode(code.c_str());
                have_flag = true;
            }
        }
        if (!have_name)
            DebugError(ENG_FUNC, "Could not get language name.");
        if (!have_flag)
            DebugError(ENG_FUNC, "No FlagCountryCode entry.");
        return have_name && have_flag;
    }

    EngLangTable &table = EngLangActiveTable();
    while (file.ReadLine(nullptr, &line) == 0)
    {
        const char *text = line.Get();
        unsigned length = line.GetLength();
        char converted = false;
        if (!english)
        {
            text = ConvertUtf8ToExtendedAscii(text, &converted);
            // Conversion can shorten the line, so the length read from the file no longer fits.
            length = static_cast<unsigned>(strlen(text));
        }
        int token_length = EngLangTokenLength(text, length);
        // Lines without a token store nothing but still have to reach the release of the converted
        // text at the end of the loop.
        if (token_length >= 0)
        {
            std::unique_ptr<EngLangTextC> entry(new (std::nothrow) EngLangTextC);
            char ok = entry != nullptr;
            if (!ok)
                DebugError(ENG_FUNC, "No memory (1)");
            else
            {
                try
                {
                    // Only the first '=' separates: "Sum=1=1" gives the token "Sum" and the value
                    // "1=1".
                    entry->m_token.assign(text, token_length);
                    EngLangSplitValue(text + token_length + 1, entry.get());
                }
                catch (const std::bad_alloc &)
                {
                    DebugError(ENG_FUNC, "No memory (3)");
                    ok = false;
                }
            }
            if (ok)
            {
                try
                {
                    table.push_back(std::move(entry));
                }
                catch (const std::bad_alloc &)
                {
                    DebugErrorCode(ENG_FUNC, 'IERR');
                    ok = false;
                }
            }
            if (!ok)
            {
                if (converted)
                    EngFree(const_cast<char *>(text), false, "ConvertUtf8ToExtendedAscii");
                // Drops what was loaded so far, including texts from earlier folders, so that
                // running out of memory leaves an empty table and not half a language.
                EngLanguagesFreeTexts(-1);
                return false;
            }
        }
        if (converted)
            EngFree(const_cast<char *>(text), false, "ConvertUtf8ToExtendedAscii");
    }
    return true;
}

// --- Lookups ---

int EngLanguagesGetTokenNumForToken(const char *token, int sub, char fall_back)
{
    if (!token || !*token)
    {
        DebugError(ENG_FUNC, "Invalid token name");
        return -1;
    }
    // Bound once, so it still means table 0 below, while active is switched to 1 and back.
    EngLangTable &table = EngLangActiveTable();
    int index = EngLangFindToken(table, token);
    if (index >= 0)
    {
        // A token that is present but lacks this sub-text fails here, without a try in English.
        if (sub >= 0 && sub < table[index]->GetNumSubTexts())
            return index;
        DebugError(ENG_FUNC, "Invalid sub text num %d for token <%s>", sub, token);
        return -1;
    }
    if (!fall_back)
        return -1;
    // The nested call below runs with active at 1 and fails this test, so the recursion ends after
    // one level.
    if (!lang.english && lang.active == 0 && lang.current > 0)
    {
        DebugNoteOfType(2, "Token <%s:%d> not translated", token, sub);
        // Loaded at the first miss and then kept, also across a change of language, until FreeAll.
        if (lang.tables[1].empty())
        {
            DebugNote("Loading english texts");
            int saved_current = lang.current;
            // The parse frees and fills the active table; with 0 still set here it would wipe the
            // current language's texts.
            lang.active = 1;
            lang.current = 0;
            EngLangParseLanguage(0, false);
            lang.current = saved_current;
            lang.active = 0;
            // The parse result is not looked at: texts from some of the folders are enough to go
            // on.
            if (lang.tables[1].empty())
            {
                DebugError(ENG_FUNC, "No english texts.");
                return -1;
            }
        }
        lang.active = 1;
        int english_index = EngLanguagesGetTokenNumForToken(token, sub, fall_back);
        lang.active = 0;
        if (english_index < 0)
        {
            DebugError(ENG_FUNC, "Token not found [%s].", token);
            return -1;
        }
        try
        {
            // A copy goes to the end of the current language's table, so the number returned is
            // valid there and the next lookup of this token finds it directly, without another
            // note.
            table.push_back(std::make_unique<EngLangTextC>(*lang.tables[1][english_index]));
        }
        catch (const std::bad_alloc &)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return -1;
        }
        return static_cast<int>(table.size()) - 1;
    }
    DebugError(ENG_FUNC, "Token not found [%s].", token);
    return -1;
}

int EngLanguagesGetTokenNum(const char *token, char fall_back)
{
    return EngLanguagesGetTokenNumForToken(token, 0, fall_back);
}

const char *EngLanguagesGetString(const char *token, int sub)
{
    int index = EngLanguagesGetTokenNumForToken(token, sub, true);
    if (index < 0)
    {
        DebugError(ENG_FUNC, "Token <%s:%d> not found", token ? token : "(none)", sub);
        return "";
    }
    // The index is for the table as it is after the lookup, which may just have appended the
    // entry.
    return EngLangActiveTable()[index]->GetSubText(sub);
}

const char *EngLanguagesGetText(const char *token)
{
    return EngLanguagesGetString(token, 0);
}

// Neither falls back to English nor reports a miss. An entry that exists with an empty text gives
// that empty text, not the default.
const char *EngLanguagesGetStringOrDefault(const char *token, const char *default_text)
{
    if (lang.languages.empty() || !token || !*token)
        return default_text;
    const EngLangTable &table = EngLangActiveTable();
    int index = EngLangFindToken(table, token);
    if (index < 0 || table[index]->GetNumSubTexts() < 1)
        return default_text;
    return table[index]->GetSubText(0);
}

char EngLanguagesDoesTokenAndSubTextExist(const char *token, int sub)
{
    // Passes no fall-back, so asking does not load or append anything. A token that exists without
    // this sub-text is still reported as an error.
    return !lang.languages.empty() && EngLanguagesGetTokenNumForToken(token, sub, false) >= 0;
}

char EngLanguagesDoesTokenExist(const char *token)
{
    return EngLanguagesDoesTokenAndSubTextExist(token, 0);
}

// token_num must come from a lookup since the last load of texts; after a switch the same number
// can mean another text.
const char *EngLanguagesGetString(int token_num, int sub)
{
    const EngLangTextC *entry = EngLangGetEntry(token_num);
    if (!entry)
    {
        DebugError(ENG_FUNC, "Token <%d> does not exist", token_num);
        return "";
    }
    if (sub < 0 || sub >= entry->GetNumSubTexts())
    {
        DebugError(ENG_FUNC, "Sub text num <%d> does not exist in token <%s>", sub, entry->GetToken());
        return "";
    }
    return entry->GetSubText(sub);
}

const char *EngLanguagesGetStringForTokenNum(int token_num)
{
    return EngLanguagesGetString(token_num, 0);
}

// Unlike EngLanguagesGetString, this gives an empty text for a bad number without a report, so the
// table can be walked until the names run out.
const char *EngLanguagesGetTokenName(int token_num)
{
    if (!EngLangIsValidLanguage(lang.current))
        return "";
    const EngLangTextC *entry = EngLangGetEntry(token_num);
    return entry ? entry->GetToken() : "";
}

const char *EngLanguagesGetTokenFirstSubText(int token_num)
{
    if (!EngLangIsValidLanguage(lang.current))
        return "";
    const EngLangTextC *entry = EngLangGetEntry(token_num);
    return entry ? entry->GetSubText(0) : "";
}

int EngLanguagesGetTokenNumAndNumSubTextsForToken(const char *token, int *num_sub_texts)
{
    // Set first, so that the count is defined on the failure paths too.
    if (num_sub_texts)
        *num_sub_texts = 0;
    if (!token || !*token)
    {
        DebugError(ENG_FUNC, "Invalid token");
        return -1;
    }
    // Searches the current table only: a text that would have to come from English is reported as
    // missing here.
    const EngLangTable &table = EngLangActiveTable();
    int index = EngLangFindToken(table, token);
    if (index < 0)
    {
        DebugError(ENG_FUNC, "Could not find token [%s]", token);
        return -1;
    }
    if (num_sub_texts)
        *num_sub_texts = table[index]->GetNumSubTexts();
    return index;
}

// --- Texts with arguments ---

char EngLanguagesSetStringFromTokenWith2Args(const char *token, const char *arg1, const char *arg2, char *out,
                                             int size)
{
    // arg2 may be null; its marker then stays in the text.
    if (!token || !arg1 || !out)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const char *text = EngLanguagesGetString(token, 0);
    // A missing token and an empty text both end here, with out left untouched.
    if (!*text)
        return false;
    int text_length = static_cast<int>(strlen(text));
    int arg1_length = static_cast<int>(strlen(arg1));
    int arg2_length = static_cast<int>(EngLangLength(arg2));
    // Markers are counted although they disappear, so the test is stricter than needed: "Hi %1"
    // with "Bob" needs a size of 9, though the result has 6 characters. A size of zero or less is
    // refused as well, since the subtraction is signed.
    if (text_length >= size - arg2_length - arg1_length)
    {
        DebugError(ENG_FUNC, "Lengths not ok (%d > %d - %d - %d)", text_length, size, arg1_length,
                   arg2_length);
        return false;
    }
    std::string result = EngLangInsertArgs(text, arg1, arg2, nullptr);
    EngSafeStrcpy(out, result.c_str(), static_cast<unsigned>(size));
    return true;
}

char EngLanguagesSetStringFromTokenWith1Arg(const char *token, const char *arg1, char *out, int size)
{
    return EngLanguagesSetStringFromTokenWith2Args(token, arg1, nullptr, out, size);
}

char EngLanguagesSetStringFromTokenWith3Args(const char *token, const char *arg1, const char *arg2,
                                             const char *arg3, char *out, int size)
{
    if (!token || !arg1 || !out)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const char *text = EngLanguagesGetString(token, 0);
    if (!*text)
        return false;
    size_t needed = strlen(text) + strlen(arg1) + EngLangLength(arg2) + EngLangLength(arg3);
    // size is tested before the cast, because a negative value would turn into a huge one. In
    // contrast to the version with two arguments, a buffer that is too small is not reported.
    if (size <= 0 || needed >= static_cast<size_t>(size))
        return false;
    std::string result = EngLangInsertArgs(text, arg1, arg2, arg3);
    EngSafeStrcpy(out, result.c_str(), static_cast<unsigned>(size));
    return true;
}

// The caller owns the block returned. Null stands for a bad argument, a missing or empty text, or
// no memory.
char *EngLanguagesAllocAndSetStringFromTokenWith3Args(const char *token, const char *arg1, const char *arg2,
                                                      const char *arg3)
{
    if (!token || !arg1)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    const char *text = EngLanguagesGetString(token, 0);
    if (!*text)
        return nullptr;
    // An upper limit for the result, as every argument inserted takes the place of a two-character
    // marker.
    size_t size = strlen(text) + strlen(arg1) + EngLangLength(arg2) + EngLangLength(arg3) + 3;
    char *out = static_cast<char *>(
        EngMalloc(static_cast<unsigned>(size), "EngLanguagesAllocAndSetStringFromTokenWith3Args", true));
    if (!out)
        return nullptr;
    std::string result = EngLangInsertArgs(text, arg1, arg2, arg3);
    EngSafeStrcpy(out, result.c_str(), static_cast<unsigned>(size));
    return out;
}

char *EngLanguagesAllocAndSetStringFromTokenWith1Arg(const char *token, const char *arg1)
{
    return EngLanguagesAllocAndSetStringFromTokenWith3Args(token, arg1, nullptr, nullptr);
}

char *EngLanguagesAllocAndSetStringFromTokenWith2Args(const char *token, const char *arg1, const char *arg2)
{
    return EngLanguagesAllocAndSetStringFromTokenWith3Args(token, arg1, arg2, nullptr);
}

// The caller owns the block returned. With quotes set, double quotes become single ones.
char *EngLangChangeNewLinesToSlashNsInString(const char *text, char quotes)
{
    if (!text)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    // The worst case is a text of line feeds only, where every character becomes two.
    char *out = static_cast<char *>(EngMalloc(static_cast<unsigned>(strlen(text)) * 2 + 1,
                                              "EngLangChangeNewLinesToSlashNsInString", true));
    if (!out)
        return nullptr;
    char *dst = out;
    for (const char *p = text; *p; p++)
    {
        // "a", CR, LF, "b" thus gives the four characters a\nb.
        if (*p == '\r')
            continue;
        if (*p == '\n')
        {
            *dst++ = '\\';
            *dst++ = 'n';
        }
        else if (quotes && *p == '"')
            *dst++ = '\'';
        else
            *dst++ = *p;
    }
    *dst = 0;
    return out;
}

// --- Translation check ---

void EngLangCheckTranslation()
{
    DebugPlainLine("%s", "");
    DebugPlainLine("Checking translation...");
    DebugPlainLine("%s", "");
    if (!EngLangIsValidLanguage(lang.current))
    {
        DebugPlainLine("Bad cur lang value %d (%d)", lang.current, EngLangNumLanguages());
        return;
    }
    if (lang.english)
    {
        DebugNote("Current language is English.");
        EngLangListDuplicates(lang.tables[0], "Duplicate texts in English file:");
        DebugPlainLine("Check complete.");
        return;
    }

    // The translation without its empty sub-texts.
    EngLangTable translation;
    try
    {
        for (const auto &entry : lang.tables[0])
        {
            auto copy = std::make_unique<EngLangTextC>();
            copy->m_token = entry->m_token;
            for (int i = 0; i < entry->GetNumSubTexts(); i++)
            {
                if (!*entry->GetSubText(i))
                {
                    DebugPlainLine("[%s:%d] is empty", entry->GetToken(), i);
                    continue;
                }
                // Left-out sub-texts lower the count, and it is this lower count that is compared
                // with the English one below.
                copy->m_sub_texts.push_back(entry->m_sub_texts[i]);
            }
            translation.push_back(std::move(copy));
        }
    }
    catch (const std::bad_alloc &)
    {
        // Nothing has been switched yet, so the current language is still loaded.
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return;
    }

    int translated = lang.current;
    // Replaces table 0 and refreshes lang.english, which the next test reads. If language 0 was
    // current already, this changes nothing.
    EngLanguagesSetCurrentLanguage(0);
    if (!lang.english)
    {
        DebugPlainLine("Language 0 is not English.");
    }
    else
    {
        const EngLangTable &english = lang.tables[0];
        DebugPlainLine("Missing texts:");
        for (const auto &entry : english)
        {
            int index = EngLangFindToken(translation, entry->GetToken());
            const EngLangTextC *other = index >= 0 ? translation[index].get() : nullptr;
            // A text starting with '^' is treated as not translated, the same as a missing token.
            if (!other || other->GetSubText(0)[0] == '^')
            {
                DebugPlainLine("%s=%s", entry->GetToken(), EngLangJoinForReport(*entry).c_str());
                continue;
            }
            int count = entry->GetNumSubTexts();
            int other_count = other->GetNumSubTexts();
            for (int i = 0; i < count; i++)
            {
                char listed;
                if (other_count == count)
                    listed = !*other->GetSubText(i) || other->GetSubText(i)[0] == '^';
                else
                    listed = other_count < count && i >= other_count;
                if (listed)
                    DebugPlainLine("[%s:%d]=%s", entry->GetToken(), i, entry->GetSubText(i));
            }
        }
        DebugPlainLine("Texts that don't exist:");
        for (const auto &entry : translation)
            if (EngLangFindToken(english, entry->GetToken()) < 0)
                DebugPlainLine("%s", entry->GetToken());
        EngLangListDuplicates(translation, "Duplicate texts in translated file:");
    }
    // Must come after the loops, as it frees the table that english refers to. The translation is
    // parsed again from its files, so entries appended by earlier fall-backs are gone until they
    // are looked up again.
    EngLanguagesSetCurrentLanguage(translated);
    DebugPlainLine("Check complete.");
}
