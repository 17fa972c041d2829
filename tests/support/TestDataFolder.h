#pragma once
// A temporary working folder holding program data as the data generator writes it (the given
// jobs run into <folder>/Data with the project's sources and the DejaVu fonts), made the current
// folder while it lives: the program names its data by relative paths. The folder before it is
// current again when it goes.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TestFolders.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

class GeneratedDataFolder
{
public:
    // Every job runs, also after one failed.
    GeneratedDataFolder(const char *prefix, const std::vector<DgJob> &jobs) : m_folder(prefix)
    {
        DgContext ctx;
        ctx.out = m_folder.File("Data");
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        for (const DgJob &j : jobs)
            if (!j.run(ctx))
                m_failed.push_back(j.name);
        std::error_code ec;
        m_previous = std::filesystem::current_path(ec);
        std::filesystem::current_path(m_folder.Path(), ec);
    }
    ~GeneratedDataFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
    }
    GeneratedDataFolder(const GeneratedDataFolder &) = delete;
    GeneratedDataFolder &operator=(const GeneratedDataFolder &) = delete;

    // The names of the jobs that failed.
    const std::vector<std::string> &FailedJobs() const { return m_failed; }
    const std::string &Path() const { return m_folder.Path(); }
    std::string File(const std::string &name) const { return m_folder.File(name); }

private:
    TempFolder m_folder;
    std::filesystem::path m_previous;
    std::vector<std::string> m_failed;
};
