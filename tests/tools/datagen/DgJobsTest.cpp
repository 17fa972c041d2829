// Jobs fail cleanly, with a report and no half-written files, when their inputs are missing.

#include "tools/datagen/DgJobs.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Runs the generator's jobs in a temporary folder and checks the flag a job returns and the files
// it leaves, or does not leave, under the output folder. SetUp creates only an empty source
// folder, so a test must add the inputs it wants. A test then fills a job list through the DgAdd
// functions, runs jobs with the shared context and looks at the disk.
class DgJobsTest : public ::testing::Test
{
protected:
    // Declared before root: members are initialised in order of declaration, and root takes its
    // path from this one.
    TempFolder folder{"dgjobs"};
    std::string root = folder.Path();
    DgContext ctx;
    void SetUp() override
    {
        ctx.out = root + "/Data";
        ctx.source = root + "/source";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        fs::create_directories(ctx.source);
    }
    // Returns a pointer into the caller's list, so add the jobs first: a growing vector can move
    // its elements. An unknown name gives null, which the callers assert on.
    static const DgJob *Find(const std::vector<DgJob> &jobs, const std::string &name)
    {
        for (auto &j : jobs)
        {
            if (j.name == name)
            {
                return &j;
            }
        }
        return nullptr;
    }
};

TEST_F(DgJobsTest, MissingTextSourcesFailTheirJobs)
{
    std::vector<DgJob> jobs;
    DgAddTextJobs(jobs);
    // With an empty list the loop below would pass without running a job.
    ASSERT_EQ(jobs.size(), 3u);
    for (auto &j : jobs)
    {
        EXPECT_FALSE(j.run(ctx)) << j.name;
    }
    EXPECT_FALSE(fs::exists(ctx.out + "/Texts/English.txt"));
}

TEST_F(DgJobsTest, TextFilesAreCopiedByteForByteAndOthersIgnored)
{
    // A byte order mark, CR LF ends and one bare LF: a copy that dropped the mark or evened out
    // the line ends would not compare equal.
    static const char kText[] = "\xEF\xBB\xBFLanguage=English\r\nFlagCountryCode=GB\r\nX=A#B\n";
    for (const char *folder : {"Texts", "CommonTexts", "CardsTexts"})
    {
        fs::create_directories(ctx.source + "/texts/" + folder);
        FILE *f = std::fopen((ctx.source + "/texts/" + folder + "/English.txt").c_str(), "wb");
        std::fputs(kText, f);
        std::fclose(f);
        f = std::fopen((ctx.source + "/texts/" + folder + "/notes.md").c_str(), "wb");
        std::fclose(f);
    }
    std::vector<DgJob> jobs;
    DgAddTextJobs(jobs);
    for (auto &j : jobs)
    {
        EXPECT_TRUE(j.run(ctx)) << j.name;
    }
    for (const char *folder : {"Texts", "Common/CommonTexts", "Common/CardsTexts"})
    {
        std::ifstream in(ctx.out + "/" + folder + "/English.txt", std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(copied, kText) << folder;
        EXPECT_FALSE(fs::exists(ctx.out + "/" + folder + "/notes.md")) << folder;
    }
}

TEST_F(DgJobsTest, MissingFontFailsTheJobsThatDrawText)
{
    ctx.font_dir = root + "/no-fonts";
    std::vector<DgJob> jobs;
    DgAddMainJobs(jobs);
    DgAddSpaceJobs(jobs);
    const DgJob *font = Find(jobs, "main font"), *letters = Find(jobs, "space letters");
    ASSERT_TRUE(font && letters);
    EXPECT_FALSE(font->run(ctx));
    EXPECT_FALSE(letters->run(ctx));
    EXPECT_FALSE(fs::exists(ctx.out + "/Main/0100.dat"));
    EXPECT_FALSE(fs::exists(ctx.out + "/Letters/Letters.png"));
    // Pictures without text are not held up by it.
    const DgJob *space = Find(jobs, "card space");
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->run(ctx));
}

// The build installs only the core package of the free fonts: every job that draws text must
// manage with its files.
TEST_F(DgJobsTest, TextIsDrawnWithTheCoreFontsAlone)
{
    const std::string system = ctx.font_dir;
    ctx.font_dir = root + "/core-fonts";
    fs::create_directories(ctx.font_dir);
    for (const char *f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                          "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
    {
        // A link can be made even when its target is absent, so a font the system lacks does not
        // fail here.
        fs::create_symlink(system + "/" + f, ctx.font_dir + "/" + f);
    }
    std::vector<DgJob> jobs;
    DgAddMainJobs(jobs);
    DgAddSpaceJobs(jobs);
    DgAddElementJobs(jobs);
    for (const char *name : {"main font", "space letters", "ranks", "template sheets"})
    {
        const DgJob *job = Find(jobs, name);
        ASSERT_TRUE(job) << name;
        EXPECT_TRUE(job->run(ctx)) << name;
    }
}
