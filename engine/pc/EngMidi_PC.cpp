// The MIDI slots on the media control interface's sequencer.

#include "engine/core/EngMidi.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngWindow.h"
#include "platform/mci/Mci.h"

#include <cstdio>

namespace
{
// Valid slot numbers run from 0 to 3, and each one becomes part of the sequencer alias, as in
// midi0.
const int num_midi_slots = 4;
const unsigned midi_buffer_size = 1000;

// One ready play command per slot. An empty string marks a slot with nothing to play.
char midi_play_commands[num_midi_slots][256];
// Shared by all slots, so a command has to be sent before the next one is formatted.
char midi_command[midi_buffer_size];
char midi_return[midi_buffer_size];

// The caller passes its own function name, so the logged error points at the entry point that got
// the bad number.
bool ValidSlot(int slot, const char *name)
{
    if (slot >= 0 && slot < num_midi_slots)
        return true;
    DebugError(name, "Invalid midi num %d", slot);
    return false;
}

unsigned SendCommand(HWND notify_window)
{
    return MciSendString(midi_command, midi_return, midi_buffer_size, notify_window);
}
} // namespace

char EngMidiInit()
{
    for (int i = 0; i < num_midi_slots; i++)
        midi_play_commands[i][0] = 0;
    midi_return[0] = 0;
    return false;
}

char EngMidiLoadFromFile(int slot, const char *path, char notify)
{
    if (!ValidSlot(slot, ENG_FUNC))
        return false;
    if (!path || !EngFileExists(path, false))
    {
        DebugError(ENG_FUNC, "No file <%s>", EngStrOrNone(path));
        return false;
    }
    // snprintf returns the length the whole text needs, so 999 characters still fit with the
    // terminator and 1000 or more mean a cut.
    int length = snprintf(midi_command, midi_buffer_size, "open %s type sequencer alias midi%d", path, slot);
    if (length < 0 || static_cast<unsigned>(length) >= midi_buffer_size)
    {
        // A cut command would name another file.
        DebugError(ENG_FUNC, "Path too long <%s>", path);
        midi_command[0] = 0;
        return false;
    }
    unsigned result = SendCommand(nullptr);
    // Without an audio device the music is simply not heard; anything else is a bad file or a
    // slot that is still open, and the slot keeps what it had.
    if (result != MCI_OK && result != MCI_ERR_NO_DEVICE)
    {
        DebugError(ENG_FUNC, "Could not open <%s>: %s", path, MciGetErrorText(result));
        return false;
    }
    // Written after MCI_ERR_NO_DEVICE as well, so a later play on this slot is not refused as
    // unloaded.
    snprintf(midi_play_commands[slot], sizeof(midi_play_commands[slot]),
             notify ? "play midi%d from 1 notify" : "play midi%d from 1", slot);
    return true;
}

char EngMidiPlay(int slot)
{
    if (!ValidSlot(slot, ENG_FUNC))
        return false;
    if (!midi_play_commands[slot][0])
    {
        DebugError(ENG_FUNC, "No midi at %d", slot);
        return false;
    }
    // A play command with "notify" reports its end to this window. Without a window nothing is
    // sent, whether or not a notice was asked for.
    HWND window = eng_main_window ? eng_main_window->GetWindowHandle_PC() : nullptr;
    if (!window)
        return false;
    // Works on a copy, so the stored command can be played again. True means that the command was
    // sent.
    EngSafeStrcpy(midi_command, midi_play_commands[slot], midi_buffer_size);
    SendCommand(window);
    return true;
}

void EngMidiStop(int slot)
{
    if (!ValidSlot(slot, ENG_FUNC))
        return;
    snprintf(midi_command, midi_buffer_size, "stop midi%d", slot);
    SendCommand(nullptr);
    // The alias stays open after a stop, yet EngMidiPlay now refuses the slot. EngMidiClose has to
    // come before the next load.
    midi_play_commands[slot][0] = 0;
}

void EngMidiClose(int slot)
{
    if (!ValidSlot(slot, ENG_FUNC))
        return;
    snprintf(midi_command, midi_buffer_size, "close midi%d", slot);
    SendCommand(nullptr);
    midi_play_commands[slot][0] = 0;
}

void EngMidiCloseAll()
{
    for (int i = 0; i < num_midi_slots; i++)
        EngMidiClose(i);
    midi_return[0] = 0;
}

void EngMidiExit()
{
    EngMidiCloseAll();
}
