#pragma once
// The world of the screen tests on the test device, shared by the screen folders' suites: the
// program's English texts, the skin atlas made into a working folder of the test's own (made
// current while the test runs), and a toolkit on the test's game with the program's skin, its
// control metrics and a "Main" font.
//
// ScreenSuite<Game> sets this up for each test. Game is the test's fake of the central game (derived
// from FakeScreenHosts, whose Hosts() the toolkit gets) with a member `MWin *mwin` that its GetMWin answers;
// it is made before the toolkit (MakeGame), the test's screens after it, in the derived suite's SetUp, which
// calls ScreenSuite::SetUp first (ASSERT_NO_FATAL_FAILURE) and deletes its screens before
// ScreenSuite::TearDown.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinFonts.h"
#include "screens/main/KivMWin.h"
#include "tests/support/FakeHosts.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/DgJobs.h"

namespace screen_test
{
// Reads the program's English texts (and the cards' texts when asked).
inline bool LoadEnglishTexts(bool card_texts = false)
{
    const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
    return EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
           EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) &&
           (!card_texts || EngLanguagesInitAddExtraTextsPath((root + "CardsTexts").c_str())) &&
           EngLanguagesInitFinished();
}

// Runs the data jobs into the folder; the name of the first job that fails, empty when all ran.
inline std::string RunDataJobs(std::vector<DgJob> &jobs, const std::string &data_folder)
{
    DgContext ctx;
    ctx.out = data_folder;
    ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
    ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
    for (DgJob &j : jobs)
        if (!j.run(ctx))
            return j.name;
    return "";
}

// A toolkit on the game with the program's skin and control metrics and a "Main" font.
inline MWin *MakeToolkit(const MWinGame &hosts)
{
    MWin *mwin = new MWin(&hosts);
    KivMWinSetupTexturesAndTexButs(mwin);
    KivMWinSetupControlMetrics(mwin);
    _MWinFontDescription font = {};
    font.file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    font.size = 32;
    font.min_char = 32;
    font.max_char = 126;
    font.x_scale = font.y_scale = 0.32f;
    font.reversed_order = 1;
    mwin->GetFonts()->AddFontFile("Main", &font);
    return mwin;
}

template <class Game> class ScreenSuite : public images_test::DeviceSuite
{
protected:
    // work_name names the working folder; with card_texts the cards' texts are read too; without
    // own_data no skin is made and the test runs where it stands (beside the program's generated
    // Data folder).
    explicit ScreenSuite(const char *work_name, bool card_texts = false, bool own_data = true)
        : work(work_name), m_card_texts(card_texts), m_own_data(own_data)
    {
    }
    void SetUp() override
    {
        DeviceSuite::SetUp();
        ASSERT_TRUE(eng_main_program && eng_main_window) << "no main window";
        ASSERT_TRUE(LoadEnglishTexts(m_card_texts)) << "the program's texts were not read";
        if (m_own_data)
        {
            std::vector<DgJob> jobs;
            DgAddSkinJobs(jobs);
            DataJobs(jobs);
            const std::string failed = RunDataJobs(jobs, work.File("Data"));
            ASSERT_EQ(failed, "") << "a data job failed";
            std::error_code ec;
            previous = std::filesystem::current_path(ec);
            std::filesystem::current_path(work.Path());
            m_moved = true;
        }
        game = MakeGame();
        ASSERT_NE(game, nullptr);
        mwin = MakeToolkit(game->Hosts());
        game->mwin = mwin;
    }
    void TearDown() override
    {
        delete mwin;
        mwin = nullptr;
        game.reset();
        if (m_moved)
        {
            std::error_code ec;
            std::filesystem::current_path(previous, ec);
            m_moved = false;
        }
        EngLanguagesFreeAll();
    }
    // Further data jobs of the test, run after the skin's.
    virtual void DataJobs(std::vector<DgJob> &) {}
    // The test's game, before the toolkit exists.
    virtual std::unique_ptr<Game> MakeGame() { return std::make_unique<Game>(); }

    TempFolder work;
    std::filesystem::path previous;
    std::unique_ptr<Game> game;
    MWin *mwin = nullptr;

private:
    bool m_card_texts;
    bool m_own_data;
    bool m_moved = false;
};
} // namespace screen_test
