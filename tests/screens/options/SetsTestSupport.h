#pragma once
// The boards object on a fake game: the player's boards options, and a home of its own (the
// preference folder and the documents folder in a temporary folder).

#include "engine/core/EngPrefFolder.h"
#include "screens/options/Sets.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class FakeSetsHost : public SetsHost
{
public:
    _SetsOptions options{1, 0, 1, 29, 0};
    bool has_player = true;
    _SetsOptions *GetBoardOptions() override { return has_player ? &options : nullptr; }
};

class SetsHomeFixture : public ::testing::Test
{
protected:
    TempFolder m_home{"sets-home"};
    ScopedEnv m_env_home{"HOME", m_home.Path().c_str()};
    ScopedEnv m_env_data{"XDG_DATA_HOME", (m_home.Path() + "/data").c_str()};
    ScopedEnv m_env_config{"XDG_CONFIG_HOME", (m_home.Path() + "/config").c_str()};
    FakeSetsHost m_host;
    std::unique_ptr<Sets> m_sets;

    void SetUp() override
    {
        PrefFolderSetup("Corvella", false, nullptr);
        m_sets = std::make_unique<Sets>(&m_host);
    }
    void TearDown() override { m_sets.reset(); }

    // The two boards folders (created on demand).
    std::string PrefBoards()
    {
        std::string dir = m_home.Path() + "/data/Quillfen/Corvella/Boards";
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::string DocsBoards()
    {
        std::string dir = m_home.Path() + "/Documents/Free Corvella/Boards";
        std::filesystem::create_directories(dir);
        return dir;
    }
    static void WriteFile(const std::string &path, const std::string &bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string ReadFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lists the boards and selects the named one (which must be listed).
    void Select(const char *name)
    {
        m_sets->UpdateSetsListDesktop();
        const int n = m_sets->FindBoardByName(name);
        ASSERT_GE(n, Sets::NUM_BUILT_IN) << name;
        m_host.options.selectedBoard = (signed char)n;
    }
};
