#pragma once
// Secrets of the build that must not be built into the program: the file-encryption
// password and the keys of the web services. They are read once from a small key=value
// file in the working directory ("Security.ini"); a missing file or key gives the
// built-in default, so files and payloads stay compatible with earlier versions.
//
// Format: one "key=value" a line; blanks around key and value are dropped; empty lines
// and lines starting with '#', ';' or '[' are ignored. Values are never logged.

#define ENG_SECURITY_SETTINGS_FILE "Security.ini"
#define ENG_SECURITY_KEY_FILE_PASSWORD "FilePassword"

// Replaces the loaded settings by those of the file. False (and no settings) when it cannot
// be read; a missing file is not reported.
char EngSecuritySettingsLoad(const char *path);
// The value of key, or default_value when it is not set. The first call without an earlier
// EngSecuritySettingsLoad reads ENG_SECURITY_SETTINGS_FILE. The text stays valid until the
// next load.
const char *EngSecuritySettingsGetValue(const char *key, const char *default_value);
// Forgets the loaded settings; the next lookup reads the file again.
void EngSecuritySettingsClear();

// The password for EngEncryptionInit: the "FilePassword" setting, 16 characters by default.
const char *EngEncryptionGetFilePassword();
