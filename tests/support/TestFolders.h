#pragma once
// Test helpers for the file system and the environment: a temporary folder that is removed
// with everything in it, and an environment variable set for one scope.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A new, empty folder under /tmp named after prefix; removed with its contents on destruction.
class TempFolder
{
public:
    explicit TempFolder(const char *prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        else
            ADD_FAILURE() << "could not create a temporary folder for " << prefix;
    }
    ~TempFolder()
    {
        if (!m_path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return m_path; }
    // The path of an entry inside the folder.
    std::string File(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The whole of a file as bytes; empty when it cannot be read.
inline std::string FileContents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets (or, for a null value, unsets) an environment variable until the end of the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        const char *old = getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Makes an empty folder of its own the current one for its lifetime: the loader's deck folders
// are missing there, and what the loader creates goes there.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        m_entered = !m_folder.Path().empty() && getcwd(m_previous, sizeof(m_previous)) &&
                    chdir(m_folder.Path().c_str()) == 0;
    }
    ~ScratchFolder()
    {
        if (m_entered)
            (void)!chdir(m_previous);
    }
    const char *Path() const { return m_entered ? m_folder.Path().c_str() : ""; }

private:
    TempFolder m_folder{"cards-scratch"};
    char m_previous[1024] = "";
    bool m_entered = false;
};
