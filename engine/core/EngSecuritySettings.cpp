/*
 * Keeps the key and value pairs of a small text file in memory, in file order, and answers lookups
 * from them. The first lookup loads the file by itself unless a load came before it. Loading,
 * lookup and clearing share one list, so a reload or a clear invalidates the texts handed out
 * earlier.
 */
#include "engine/core/EngSecuritySettings.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<std::string, std::string>> settings;
// Says that a load was tried, not that it worked, so a missing file is not looked for again at
// each lookup.
bool loaded = false;

// The password under which every record file so far has been written.
const char *const kDefaultFilePassword = "Corvella-Records";

std::string Trim(const std::string &s)
{
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}
} // namespace

// One line of the file: a setting, a comment or nothing.
static void AddSettingLine(const std::string &line, const char *path)
{
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[')
        return;
    // Only the first '=' separates: "a = b=c" gives the key "a" and the value "b=c".
    size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
    {
        // Names the path but not the line, whose text might hold a secret.
        DebugError(ENG_FUNC, "Ignored a line without a key in <%s>", path);
        return;
    }
    settings.emplace_back(Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
}

char EngSecuritySettingsLoad(const char *path)
{
    settings.clear();
    loaded = true;
    if (!path || !path[0] || !EngFileExists(path, false))
        return false;
    EngFile file;
    if (!file.OpenForReading(path, true, true))
        return false;
    std::string line;
    char buffer[512];
    while (file.ReadLine(buffer, sizeof(buffer)))
    {
        line += buffer;
        // A line longer than the buffer comes in pieces; join them first.
        if (!line.empty() && line.back() != '\n' && strlen(buffer) == sizeof(buffer) - 1)
            continue;
        AddSettingLine(line, path);
        line.clear();
    }
    // Takes a last line that exactly filled the buffer without a line feed. Otherwise the text is
    // empty here and is ignored.
    AddSettingLine(line, path);
    file.Close();
    return true;
}

const char *EngSecuritySettingsGetValue(const char *key, const char *default_value)
{
    if (!loaded)
        EngSecuritySettingsLoad(ENG_SECURITY_SETTINGS_FILE);
    if (!key || !key[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return default_value;
    }
    // The last line for a key wins.
    for (size_t i = settings.size(); i-- > 0;)
        if (settings[i].first == key)
            return settings[i].second.c_str();
    return default_value;
}

void EngSecuritySettingsClear()
{
    settings.clear();
    loaded = false;
}

const char *EngEncryptionGetFilePassword()
{
    return EngSecuritySettingsGetValue(ENG_SECURITY_KEY_FILE_PASSWORD, kDefaultFilePassword);
}
