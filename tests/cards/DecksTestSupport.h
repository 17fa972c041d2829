#pragma once
// Test helpers of the deck tests: a scratch folder that stands in for the player's home (the
// documents and application-data folders live inside it), TGA element pictures drawn in code,
// and reading files back.

#include "engine/graphics/EngTga.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DecksScratchHome
{
public:
    DecksScratchHome()
    {
        std::filesystem::create_directories(m_dir + "/home/Documents");
        std::filesystem::create_directories(m_dir + "/data");
        std::filesystem::create_directories(m_dir + "/config");
    }
    const std::string &Dir() const { return m_dir; }
    // Where the common player decks live.
    std::string CommonDecks() const { return m_dir + "/data/Quillfen/Common/Card Decks"; }

private:
    TempFolder m_folder{"decks-test"};
    std::string m_dir = m_folder.Path().empty() ? "/tmp" : m_folder.Path();
    ScopedEnv m_home{"HOME", (m_dir + "/home").c_str()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_dir + "/data").c_str()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_dir + "/config").c_str()};
};

inline std::string DecksReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool DecksWriteFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return (bool)out;
}

// A w x h TGA of one colour (r, g, b, a as bytes), with an optional inner rectangle of another.
inline bool DecksWriteTga(const std::string &path, int w, int h, EngUInt32 argb, int ix = 0, int iy = 0,
                          int iw = 0, int ih = 0, EngUInt32 inner = 0)
{
    EngTga tga;
    if (!tga.Create(w, h, 32))
        return false;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            const bool in = x >= ix && x < ix + iw && y >= iy && y < iy + ih;
            tga.SetPixel(x, y, in ? inner : argb);
        }
    return tga.SaveToFile(path.c_str());
}

// Width and height of a TGA file, or (-1, -1).
inline std::pair<int, int> DecksTgaSize(const std::string &path)
{
    EngTga tga;
    if (!tga.LoadFromFile(path.c_str(), 1))
        return {-1, -1};
    return {tga.GetWidth(), tga.GetHeight()};
}
