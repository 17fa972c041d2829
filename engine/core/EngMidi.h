#pragma once
// MIDI music in four slots (0 to 3), played by the system's MIDI sequencer through text
// commands. The sequencer device of slot n is opened under the alias "midi<n>". A slot that is
// loaded keeps its play command; stopping or closing it forgets the command, so the slot must
// be loaded again before it can play.

// Empties the four play commands and the answer buffer. Always false.
char EngMidiInit();
// Opens the file in the slot's sequencer and prepares its play command (from the start, with a
// completion notice to the main window when notify is set). False with "Invalid midi num %d"
// for a slot outside 0..3, "No file <%s>" for a missing file, and a report naming the file when
// the sequencer refuses it; without an audio device the slot is prepared all the same and
// simply stays silent.
char EngMidiLoadFromFile(int slot, const char *path, char notify);
// Plays the slot from the beginning. "No midi at %d" when nothing is prepared; without the
// main window nothing is sent and nothing reported. True when the command was sent.
char EngMidiPlay(int slot);
// Stops the slot's music and forgets its play command.
void EngMidiStop(int slot);
// Closes the slot's sequencer and forgets its play command.
void EngMidiClose(int slot);
// Closes slots 0 to 3 and clears the answer buffer.
void EngMidiCloseAll();
void EngMidiExit();
