#include "screens/players/UserClass.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>

#include "cards/DeckOptions.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "screens/players/Country.h"
#include "screens/players/UserGame.h"
#include "screens/players/UserName.h"

// The records are stored as they lie in memory, which matches their little-endian layout only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

static const char *const kUserFileExtensions[USER_NUM_FILE_TYPES] = {
    ".usr", ".opt", ".fav", ".fbl", ".sta", ".stb", ".ocm", ".acc", ".cha", ".chs"};

// --- Per-player files ---

char *UserGetFileName(char *buffer, unsigned size, const char *name, _UserFileType type)
{
    if (!buffer || size == 0)
    {
        DebugError(ENG_FUNC, "No string.");
        return nullptr;
    }
    buffer[0] = 0;
    if (!name || !name[0])
    {
        DebugError(ENG_FUNC, "No name.");
        return nullptr;
    }
    if (strnlen(name, USER_NAME_BOUND_FILES + 1) > USER_NAME_BOUND_FILES)
    {
        DebugError(ENG_FUNC, "Name too long");
        return nullptr;
    }
    if (type < 0 || type >= USER_NUM_FILE_TYPES)
    {
        DebugError(ENG_FUNC, "Unknown file type.");
        return nullptr;
    }
    if (!UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Name not ok");
        return nullptr;
    }
    const char *folder = PrefFolderGetSubFolder("Users", 1);
    const int n = snprintf(buffer, size, "%s%s%s%s", folder, "\\", name, kUserFileExtensions[type]);
    if (n < 0 || (unsigned)n >= size)
    {
        buffer[0] = 0;
        DebugError(ENG_FUNC, "Path too long");
        return nullptr;
    }
    return buffer;
}

bool UserDoDeleteUserFile(const char *name, char onlyRecordAndOptions)
{
    if (!UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Not verified.");
        return false;
    }
    char *path = (char *)EngMalloc(USER_FILE_NAME_BUFFER_SIZE, "UserDoDeleteUserFile", 1);
    if (!path)
        return false;
    const int last = onlyRecordAndOptions ? USER_FILE_OPT : USER_NUM_FILE_TYPES - 1;
    for (int type = 0; type <= last; type++)
    {
        if (UserGetFileName(path, USER_FILE_NAME_BUFFER_SIZE, name, (_UserFileType)type) &&
            EngFileExists(path, 0))
            EngFileDelete(path, 1);
    }
    EngFree(path, 1, "UserDoDeleteUserFile");
    return true;
}

// --- Defaults ---

void UserClass::UpdateCardSpeed()
{
    info.options.cardSpeed = info.options.gameSpeed ? 12.0f : 7.0f;
}

void UserClass::ResetOptionsAddedInVersion6()
{
    _UserOptions &o = info.options;
    o.cursorSpeed = 0;
    o.gameSpeed = 1;
    UpdateCardSpeed();
    o.touchStatusBar = 1;
    o.cardBackOwnPicture = 0;
}

void UserClass::SetDefaults()
{
    _UserOptions &o = info.options;
    UserOptionsSetFieldDefaults(&o);
    DeckGenSetDefaultOptions((_DeckGenOptions *)o.deckGenOptions);
    DecksSetDefaultOptions((_DeckOptionsOld *)o.deckOptions, 1);
    if (game)
        game->SetOptionSubRecordDefaults(&o);
    o.cameraView = 2;
    o.advertCounter = 0;
    ResetOptionsAddedInVersion6();
    SetDefaultAllGamesOptions();
    memset(favourites, 0, sizeof(favourites));
}

float UserClass::GetSavedProgramVersion(const _UserInfo *record)
{
    if (!record)
        record = &info;
    char text[sizeof(record->options.savedProgramVersion) + 1] = {};
    memcpy(text, record->options.savedProgramVersion, sizeof(record->options.savedProgramVersion));
    if (!text[0])
        return 0.0f;
    return (float)atoi(text) / 1000.0f;
}

void UserClass::AlwaysLoadCurrentUser()
{
    if (!loaded || !info.name[0] || info.playerId == 0)
    {
        DebugError(ENG_FUNC, "User not loaded.");
        return;
    }
    info.options.alwaysStart = 1;
}

// --- Creating a player ---

bool UserClass::CreateNewUser(const char *name, const char *countryCode, bool keepStatistics)
{
    if (!game)
    {
        DebugError(ENG_FUNC, "No game.");
        return false;
    }
    if (!name || !countryCode || strnlen(name, USER_NAME_BOUND_FILES + 1) > USER_NAME_BOUND_FILES ||
        strnlen(countryCode, 4) > 3)
    {
        DebugError(ENG_FUNC, "Invalid name or country code");
        return false;
    }
    // The same rule as every save: a name that could not be saved is not created.
    if (!UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Name not ok");
        return false;
    }
    SetDefaults();
    info.version = USER_INFO_VERSION;
    info.playerId = rand() % 30000 + 1;
    EngSafeStrcpy(info.name, name, USER_NAME_BOUND_FILES);
    EngSafeStrcpy(info.country, CountryGetCountryNameFromCode(countryCode), sizeof(info.country));
    info.options.dateFormat = strcmp(countryCode, "US") == 0 ? 0 : 1;
    info.endStateMode = USER_END_MODE_NONE;
    info.endStateScreen = -1;
    // A new record has no old music byte to move: without the mark its first load would take
    // the byte's zero for "music off".
    info.options.oldMusic = 'c';
    loaded = true;
    // A new player never inherits the statistics of an earlier player of the same name; a player
    // made again by a reset keeps its own.
    if (!keepStatistics)
        game->DeleteStatsFile();
    // A new player whose files could not all be written is not created: what this save wrote
    // goes again, so the player is not listed with half its files.
    char record[USER_FILE_NAME_BUFFER_SIZE], options[USER_FILE_NAME_BUFFER_SIZE];
    const bool paths = UserGetFileName(record, sizeof(record), name, USER_FILE_USR) &&
                       UserGetFileName(options, sizeof(options), name, USER_FILE_OPT);
    const bool had_record = paths && EngFileExists(record, false);
    const bool had_options = paths && EngFileExists(options, false);
    if (!Save())
    {
        loaded = false;
        if (paths && !had_record)
            EngFileDelete(record, false);
        if (paths && !had_options)
            EngFileDelete(options, false);
        return false;
    }
    game->EndSplash();
    DebugNote("Player [%.*s] created, country [%.*s].", (int)sizeof(info.name), info.name,
              (int)sizeof(info.country), info.country);
    return true;
}

// --- Loading a player ---

// The read record must be of this system's version and of the player the file is named after:
// a record copied from another player's file would otherwise be saved over that player's files.
bool UserClass::CheckLoadedRecord(const char *name)
{
    if (!EngMiscIsFloatAlmostEqual(loadBuffer.version, USER_INFO_VERSION))
    {
        DebugError(ENG_FUNC, "Invalid version in user file (%f not %f)", (double)loadBuffer.version,
                   (double)USER_INFO_VERSION);
        return false;
    }
    if (strnlen(loadBuffer.name, sizeof(loadBuffer.name)) >= sizeof(loadBuffer.name) ||
        strcmp(loadBuffer.name, name) != 0)
    {
        DebugError(ENG_FUNC, "User file holds another player");
        return false;
    }
    return true;
}

void UserClass::AcceptLoadedRecord()
{
    info = loadBuffer;
    // Texts read from the file end inside their fields.
    info.country[sizeof(info.country) - 1] = 0;
    info.options.language[sizeof(info.options.language) - 1] = 0;
    info.options.pictureFolder[sizeof(info.options.pictureFolder) - 1] = 0;
    info.options.savedProgramVersion[sizeof(info.options.savedProgramVersion) - 1] = 0;
    UpdateCardSpeed();
    if (info.options.touchRotation > 2)
        info.options.touchRotation = 0;
    if (info.options.reserved10594 > 1)
        info.options.reserved10594 = 0;
}

void UserClass::LoadGameOptions(const char *name)
{
    char path[USER_FILE_NAME_BUFFER_SIZE];
    auto table = std::make_unique<_UserAllGameOptions>();
    bool accepted = false;
    if (UserGetFileName(path, sizeof(path), name, USER_FILE_OPT) && EngFileExists(path, 0))
    {
        if (EngEncryptionReadFromFileAndDecrypt(path, table.get(), sizeof(*table)) &&
            EngMiscIsFloatAlmostEqual(table->version, USER_GAME_OPTIONS_VERSION) && table->numInUse >= 1 &&
            table->numInUse <= 126)
        {
            for (int i = 0; i < table->numInUse; i++)
                table->entries[i].code[USER_GAME_CODE_SIZE - 1] = 0;
            allGames = *table;
            accepted = true;
        }
        else
            DebugNoteWithName(ENG_FUNC, "Game options file of [%s] refused: default game options.", name);
    }
    if (!accepted)
    {
        // The saved games' scores and times live in the table that is gone.
        if (game)
            game->DeleteAllSavedGames();
        SetDefaultAllGamesOptions();
    }
}

void UserClass::MigrateOptions()
{
    _UserOptions &o = info.options;
    if (o.oldMusic != 'c')
    {
        o.music = o.oldMusic;
        o.musicVolume = 90;
        o.oldMusic = 'c';
    }
    if (o.musicVolume < 1 || o.musicVolume > 100 || o.music > 1)
    {
        o.music = 1;
        o.musicVolume = 90;
    }
    if (o.oldLoadCounter)
    {
        EngMiscConvertNumberToFourChars(o.oldLoadCounter, (unsigned char *)o.loadCount);
        o.oldLoadCounter = 0;
    }
}

void UserClass::LoadFavourites(const char *name)
{
    char path[USER_FILE_NAME_BUFFER_SIZE];
    EngFile file;
    if (!UserGetFileName(path, sizeof(path), name, USER_FILE_FAV) || !file.OpenForReadingQuiet(path, 0) ||
        !file.Read(favourites, sizeof(favourites), 0))
        memset(favourites, 0, sizeof(favourites));
}

bool UserClass::Load(const char *name, char peek, EngUInt8 *alwaysLoad, char deleteIfBad)
{
    if (!UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Name not ok");
        return false;
    }
    char path[USER_FILE_NAME_BUFFER_SIZE];
    if (!UserGetFileName(path, sizeof(path), name, USER_FILE_USR))
        return false;
    if (peek && !EngFileExists(path, 0))
        return false;
    bool read = EngEncryptionReadFromFileAndDecrypt(path, &loadBuffer, sizeof(loadBuffer));
    if (!read)
        DebugError(ENG_FUNC, "Error reading user file");
    if (!read || !CheckLoadedRecord(name))
    {
        if (deleteIfBad)
            DeleteUserAndData(name);
        return false;
    }
    if (alwaysLoad)
        *alwaysLoad = loadBuffer.options.alwaysStart;
    if (peek)
        return true;

    AcceptLoadedRecord();
    if (game)
        game->SaveSettingsMarkedUnfinished();
    LoadGameOptions(name);
    MigrateOptions();
    LoadFavourites(name);
    // The last player is written again by the next save; a run that ends before it does not
    // offer to continue with this player.
    if (game)
        game->SaveSettingsWithLastPlayer("");
    if (game)
    {
        loaded = true;
        unsigned count = EngMiscConvertFourCharsToNumber((const unsigned char *)info.options.loadCount);
        EngMiscConvertNumberToFourChars(count + 1, (unsigned char *)info.options.loadCount);
    }
    DebugNote("Player [%.*s] loaded, country [%.*s].", (int)sizeof(info.name), info.name,
              (int)sizeof(info.country), info.country);
    return true;
}

// --- Saving a player ---

bool UserClass::Save()
{
    if (!loaded)
        return false;
    if (!UserIsNameOk(info.name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Name not ok");
        return false;
    }
    char path[USER_FILE_NAME_BUFFER_SIZE];
    if (!UserGetFileName(path, sizeof(path), info.name, USER_FILE_USR))
    {
        DebugError(ENG_FUNC, "Could not set filename");
        return false;
    }
    const std::string what = std::string("the player ") + info.name;
    snprintf(info.options.savedProgramVersion, sizeof(info.options.savedProgramVersion), "%d",
             EngMathRoundFloat(USER_PROGRAM_VERSION * 1000.0f));
    if (!EngEncryptionEncryptAndWriteToFile(path, &info, sizeof(info)))
    {
        DebugError(ENG_FUNC, "Error writing to user file");
        EngFileReportFailedSave(what.c_str());
        // The player's earlier files stand as they were: the start screen still continues it.
        if (game && EngFileExists(path, false) && !EngFileDirectoryExists(path))
            game->SaveSettingsWithLastPlayer(info.name);
        return false;
    }
    if (!UserGetFileName(path, sizeof(path), info.name, USER_FILE_OPT))
    {
        DebugError(ENG_FUNC, "Could not set filename (2)");
        return false;
    }
    allGames.version = USER_GAME_OPTIONS_VERSION;
    if (!EngEncryptionEncryptAndWriteToFile(path, &allGames, sizeof(allGames)))
    {
        DebugError(ENG_FUNC, "Error writing to user game options file");
        EngFileReportFailedSave((what + "'s game options").c_str());
        if (game && EngFileExists(path, false) && !EngFileDirectoryExists(path))
            game->SaveSettingsWithLastPlayer(info.name);
        return false;
    }
    // The settings name the player as the last one only once the player's files are written.
    if (game)
        game->SaveSettingsWithLastPlayer(info.name);
    // Favourites that could not be written are told, but the player stands saved without them.
    if (UserGetFileName(path, sizeof(path), info.name, USER_FILE_FAV) &&
        !EngFileOpenWriteAndClose(path, 0, favourites, sizeof(favourites)))
        EngFileReportFailedSave((what + "'s favourites").c_str());
    return true;
}

// --- Deleting a player ---

void UserClass::DeleteUserAndData(const char *name)
{
    if (!name || !name[0] || !game)
        return;
    if (!UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr))
    {
        DebugError(ENG_FUNC, "Not verified.");
        return;
    }
    // The scores and saved games are found by the name in the record.
    char current[sizeof(info.name)];
    memcpy(current, info.name, sizeof(current));
    EngSafeStrcpy(info.name, name, sizeof(info.name));
    game->DeleteUsersScoresForAllGames();
    game->DeleteAllSavedGames();
    UserDoDeleteUserFile(name, 0);
    memcpy(info.name, current, sizeof(current));
}
