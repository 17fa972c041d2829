#pragma once
// Test helper for the MIDI players: the bytes of a small standard MIDI file.

#include <string>

// A format-0 file of three short notes (C, E, G) at 96 ticks a quarter note.
inline std::string TestMidiBytes()
{
    std::string track;
    for (unsigned char note : {60, 64, 67})
    {
        track += std::string("\x00\x90", 2) + static_cast<char>(note) + "\x64";
        track += std::string("\x60\x80", 2) + static_cast<char>(note) + std::string("\x00", 1);
    }
    track += std::string("\x00\xff\x2f\x00", 4);
    std::string length = {0, 0, static_cast<char>(track.size() >> 8), static_cast<char>(track.size() & 0xff)};
    return std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" + length + track;
}
