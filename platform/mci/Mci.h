#pragma once
// A small media control interface: MIDI sequencer devices opened, played, stopped and closed
// by text commands, each addressed by the alias given when it was opened.
//
// Commands understood (words separated by blanks, case-insensitive keywords):
//   open <path> type sequencer alias <alias>   the path may hold blanks; '\' works as '/'
//   play <alias> [from <milliseconds>] [notify]
//   stop <alias>
//   close <alias>
//   status <alias> mode                        return text "playing" or "stopped"
//
// One sequence sounds at a time: playing one alias silences any other. The audio device is
// opened with the first open and closed again when the last alias is closed. A completion
// notice is never posted: the notify word and the window are accepted and ignored.
//
// Only one thread may send commands.

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

enum : unsigned
{
    MCI_OK = 0,
    MCI_ERR_UNRECOGNISED_COMMAND = 1, // not one of the commands above, or a word missing
    MCI_ERR_NO_DEVICE = 2,            // no audio device, or no MIDI synthesiser or sound font
    MCI_ERR_FILE = 3,                 // the file is missing, unreadable or not a MIDI file
    MCI_ERR_ALIAS_UNKNOWN = 4,        // no device is open under the alias
    MCI_ERR_ALIAS_IN_USE = 5,         // open under an alias that is already open
    MCI_ERR_BAD_VALUE = 6,            // a number or position that cannot be used
};

// Carries out one command. The return text (may be null) receives the command's answer, or an
// empty text, bounded by return_size. MCI_OK on success, otherwise one of the errors above.
unsigned MciSendString(const char *command, char *return_text, unsigned return_size, HWND notify_window);
// A fixed text for each error code ("Unknown error." for others).
const char *MciGetErrorText(unsigned error);
// The sound font the synthesiser uses.
const char *MciGetSoundFontPath();
