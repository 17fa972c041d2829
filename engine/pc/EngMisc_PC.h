/*
 * Declares helpers that mostly return a char as a truth value and write their results into storage
 * owned by the caller. For the folder getters, size includes the terminator. A cursor speed is
 * read, changed and set through one struct passed along by the caller.
 */
#pragma once
// The desktop half of the system helpers of engine/core/EngMisc.h.

#include "engine/core/EngMisc.h"

void EngMiscShowPopupMessage_PC(int kind, const char *title, const char *text);
char EngMiscMessageBox_PC(int kind, const char *title, const char *text, char ask);
char EngMiscOpenWebAddress_PC(const char *address);
char EngMiscGetDesktopArea_PC(int *x, int *y, int *width, int *height, char work_area);
char EngMiscGetDesktopDirectory_PC(char *buffer, int size);
char EngMiscGetDocumentsDirectory_PC(char *buffer, int size);
char EngMiscGetUserPhotosFolder_PC(char *buffer, int size);
char EngMiscGetDownloadsDirectory_PC(char *buffer, int size);
char EngMiscGetHomeDirectory_PC(char *buffer, int size);
int EngMiscGetDrives_PC(char (*paths)[1024], int max);
char EngMiscGetApplicationsDirectory_PC(char *buffer, int size);
char EngMiscGetUserApplicationDataDirectory_PC(char *buffer, int size);
char EngMiscGetCurrentDirectory_PC(char *buffer, int size);
char EngMiscGetCursorSpeed_PC(_EngMiscCursorSpeed *speed);
// Moves the value in the struct only, two units per step within 2 to 20.
char EngMiscChangeCursorSpeed_PC(_EngMiscCursorSpeed *speed, int steps);
char EngMiscSetCursorSpeed_PC(_EngMiscCursorSpeed speed);
char EngMiscGetDefaultUsersName_PC(char *buffer, int size);
char EngMiscGetUserCountryCode_PC(char *buffer, int size);
