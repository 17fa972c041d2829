#pragma once
// Language texts: every text the player sees is looked up by a token ("Main_ExitMsg") in the
// current language's text files, with English as the fall-back.
//
// One file per language, "<English name>.txt", in the main text folder ("Data\Texts") and in
// each extra text folder ("Data\Common\CommonTexts", "Data\Common\CardsTexts"). The byte-order
// mark chooses the encoding (see EngTextFile.h). Lines:
//
//     ; comment                    [section]          (both ignored)
//     Language=English             FlagCountryCode=GB (the header keys)
//     TOKEN=first#second#third     sub-texts, split at every single '#'
//
// In a sub-text "\n" (backslash, n) becomes a line feed and the first "##" one '#'. A token has
// 1 to 63 characters, is case-sensitive and is not trimmed. Lines of languages other than
// English are UTF-8 and become ISO 8859-1 (ConvertUtf8ToExtendedAscii).
//
// Set-up: EngLanguagesInit, the extra folders, EngLanguagesInitFinished; EngLanguagesFreeAll at
// exit. Main thread only. Returned texts stay valid until the texts are reloaded or freed.

#include <string>
#include <vector>

class EngLangInfoC
{
public:
    // Also sets the display name.
    void SetNameInEnglish(const char *name);
    // The first length characters of name; 'BAPA' for none or length 0 or less.
    void SetNameInEnglishWithLen(const char *name, int length);
    void SetNameNative(const char *name);
    void SetFlagCountryCode(const char *code);

    const char *GetNameInEnglish() const { return m_name_english.c_str(); }
    const char *GetNameNative() const { return m_name_native.c_str(); }
    const char *GetNameDisplay() const { return m_name_display.c_str(); }
    const char *GetFlagCountryCode() const { return m_flag_code.c_str(); }

private:
    std::string m_name_english;
    std::string m_name_native;
    std::string m_name_display;
    std::string m_flag_code;
};

class EngLangSubTextC
{
public:
    void SetText(const char *text);
    const char *GetText() const { return m_text.c_str(); }

private:
    std::string m_text;
};

class EngLangTextC
{
public:
    void SetToken(const char *token);
    void SetText(int sub, const char *text);
    const char *GetToken() const { return m_token.c_str(); }
    int GetNumSubTexts() const { return static_cast<int>(m_sub_texts.size()); }
    const char *GetSubText(int sub) const;

    std::string m_token;
    std::vector<EngLangSubTextC> m_sub_texts;
};

class EngLangPathC
{
public:
    explicit EngLangPathC(const char *path) : m_path(path ? path : "") {}
    const char *GetPath() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// --- Set-up and language choice ---

// Lists the languages of folder (only "English.txt" with english_only), reads their headers
// and makes the default language (or English for none) current. False (reported, everything
// freed) when the folder is missing or holds no language.
char EngLanguagesInit(const char *folder, const char *default_language, char english_only);
// Only between EngLanguagesInit and EngLanguagesInitFinished ('NSTP' otherwise).
char EngLanguagesInitAddExtraTextsPath(const char *folder);
char EngLanguagesInitAddCommonTextsPath();
char EngLanguagesInitAddCardsTextsPath();
// The folder must exist and not be listed yet.
char EngLanguagesAddTextsPath(const char *folder);
// Loads the current language from every text folder.
char EngLanguagesInitFinished();
// By English name, ignoring letter case; by number.
char EngLanguagesSetCurrentLanguage(const char *name);
char EngLanguagesSetCurrentLanguage(int number);
char EngLangCheckIfCurrentLangEnglish();
int EngLanguagesGetCurrentLanguageNumber();
char EngLanguagesHaveLanguages();
int EngLanguagesGetNumLanguages();
// By number; "" out of range.
const char *EngLanguagesGetLanguageName(int number);
const char *EngLanguagesGetLanguageNativeName(int number);
const char *EngLanguagesGetLanguageFlagCountryCode(int number);
// Of the current language; "" when none is chosen.
const char *EngLanguagesGetCurrentLanguageNameInEnglish();
const char *EngLanguagesGetCurrentLanguageName();
const char *EngLanguagesGetCurrentLanguageFlagCountryCode();
// Empties a text table (0 current language, 1 English), or the active one for -1.
void EngLanguagesFreeTexts(int table = -1);
void EngLanguagesFreeAll();

// Reads the language's file in every text folder in turn into the active table; header_only
// reads just the two header keys into the language list.
char EngLangParseLanguage(int number, char header_only);
char EngLangParseLanguageFile(const char *path, int number, char header_only);
// Writes a translation report to the log (missing, empty, extra and duplicate texts).
void EngLangCheckTranslation();

// --- Lookups ---

// The token's index in the active table; -1 when missing. With fall_back a token missing from
// another language is taken from English (and kept for the next lookup).
int EngLanguagesGetTokenNumForToken(const char *token, int sub, char fall_back);
int EngLanguagesGetTokenNum(const char *token, char fall_back);
// The sub-text, with fall-back; "" (reported) when missing.
const char *EngLanguagesGetString(const char *token, int sub);
const char *EngLanguagesGetText(const char *token);
// The first sub-text when the token is in the active table (no fall-back, no message), else
// default_text.
const char *EngLanguagesGetStringOrDefault(const char *token, const char *default_text);
char EngLanguagesDoesTokenAndSubTextExist(const char *token, int sub);
char EngLanguagesDoesTokenExist(const char *token);
const char *EngLanguagesGetString(int token_num, int sub);
const char *EngLanguagesGetStringForTokenNum(int token_num);
const char *EngLanguagesGetTokenName(int token_num);
const char *EngLanguagesGetTokenFirstSubText(int token_num);
int EngLanguagesGetTokenNumAndNumSubTextsForToken(const char *token, int *num_sub_texts);

// --- Texts with arguments ---
// The token's first sub-text with the first "%1", "%2" and "%3" replaced by the arguments
// (later occurrences stay as they are). False when the text is empty or does not fit.
char EngLanguagesSetStringFromTokenWith1Arg(const char *token, const char *arg1, char *out, int size);
char EngLanguagesSetStringFromTokenWith2Args(const char *token, const char *arg1, const char *arg2, char *out,
                                             int size);
char EngLanguagesSetStringFromTokenWith3Args(const char *token, const char *arg1, const char *arg2,
                                             const char *arg3, char *out, int size);
// The same in a new EngMalloc block that the caller frees with EngFree; null for an empty text.
char *EngLanguagesAllocAndSetStringFromTokenWith1Arg(const char *token, const char *arg1);
char *EngLanguagesAllocAndSetStringFromTokenWith2Args(const char *token, const char *arg1, const char *arg2);
char *EngLanguagesAllocAndSetStringFromTokenWith3Args(const char *token, const char *arg1, const char *arg2,
                                                      const char *arg3);
// A new EngMalloc block: carriage returns dropped, line feeds written as backslash-n and, with
// quotes, each '"' as '\''. Null ('BAPA') for null.
char *EngLangChangeNewLinesToSlashNsInString(const char *text, char quotes);

// --- UTF-8 to ISO 8859-1 ---

// The text itself (converted false) when it has no byte of 0x80 or more; otherwise a new
// EngMalloc block (converted true: the caller frees it) in which each two-byte UTF-8 sequence
// of U+00A1..U+00FF (except U+00AD) is its ISO 8859-1 byte and every other high byte is dropped.
const char *ConvertUtf8ToExtendedAscii(const char *text, char *converted);
// The table index 0-127 (code point - 128) and length 2 for a convertible sequence at p,
// else -1 and length 1.
int EngLangGetExtendedAsciiIndexForUtf8Char(const char *p, int *length);
