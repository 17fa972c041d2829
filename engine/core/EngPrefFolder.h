#pragma once
// The per-user folders in which the program keeps its files:
//
//     <application data>\Quillfen\<product>          PrefFolderGetMainFolder
//     <application data>\Quillfen\<product>\<name>   PrefFolderGetSubFolder
//     <application data>\Quillfen\Common             PrefFolderGetQuillfenCommonFolder
//     <documents>\<name>[\<name>], <desktop>\<name>
//
// Folders are created on demand. None of these functions fails: each reports its problem and
// returns a usable path ("." or the parent folder). Every returned path lives in a shared
// buffer that the next call of any of these functions overwrites: copy it before the next
// call. Main thread only.
//
// Sub-folder names are single folder names: a name holding '/' or '\', "..", or starting with
// a dot is refused like a name of the wrong length, so that no name reaches outside its folder.

// Stores the product folder name (1 to 127 characters) and, with set_log, names the log file
// in the main folder. Returns the main folder.
const char *PrefFolderSetup(const char *product_folder, char set_log, const char *log_file_name);
// The log becomes <main folder>\<name>, or <main folder>\LogFile.txt for none; it is emptied
// at its first write.
void PrefFolderSetLogFile(const char *log_file_name);
const char *PrefFolderGetMainFolder();
// <main folder>\<file>; "Temp.dat" stands in for a name of 128 characters or more.
const char *PrefFolderGetMainFolderWithFileAppended(const char *file_name);
const char *PrefFolderGetSubFolder(const char *name, char create);
const char *PrefFolderGetQuillfenCommonFolder();
const char *PrefFolderGetQuillfenCommonSubFolder(const char *name, char create);
const char *PrefFolderGetMyDocsSubFolder(const char *name, char create);
// In a second buffer of its own: <documents>\<sub>\<sub_sub>.
const char *PrefFolderGetMyDocsSubSubFolder(const char *sub, const char *sub_sub, char create);
const char *PrefFolderGetDesktopFolder();
const char *PrefFolderGetDesktopSubFolder(const char *name, char create);

// True when name may stand as one folder name below another (see above).
char PrefFolderIsSafeFolderName(const char *name);
