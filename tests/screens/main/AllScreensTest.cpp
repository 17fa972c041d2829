// Every screen of the game's registry on the real toolkit: the registry makes the screen of every
// descriptor of its table under the descriptor's id, registers the screens of its sub-registries
// beside them, and each registered screen but the touch layouts' status bar opens (its collection is added to
// the desktop and made active), lays out its window on the 640 x 480 screen with its controls,
// and closes again, leaving the desktop empty and the screen holding no pointer to what was
// removed.

#include <memory>
#include <set>
#include <string>

#include "engine/core/EngScreens.h"
#include "engine/core/EngString.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "screens/main/KivScreens.h"
#include "tests/screens/main/InGameTestGame.h"

#include <gtest/gtest.h>

namespace
{
// The in-game screens' world (the real rules engine with a dealt Klondike, a player's record, the
// program's skin and texts) around the whole registry.
class AllScreensTest : public ingame_test::InGameToolkitSuite<ingame_test::InGameTestGame>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InGameToolkitSuite::SetUp());
        screens = std::make_unique<KivScreens>(game.Hosts(), mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
    }
    void TearDown() override
    {
        screens.reset();
        InGameToolkitSuite::TearDown();
    }

    std::unique_ptr<KivScreens> screens;
};

// A screen id as the log writes it: the number, or the four characters.
std::string IdText(unsigned id)
{
    return id < KIV_SCREENS_TABLE_SIZE ? std::to_string(id) : EngMainFourCharsToString(id);
}
} // namespace

TEST_F(AllScreensTest, TheTableMakesEveryDescriptorsScreenUnderItsId)
{
    int count = 0;
    const _MWinScreenDescriptor *descriptors = KivScreens::GetDescriptors(&count);
    ASSERT_GT(count, 0);
    std::set<unsigned> ids;
    std::set<std::string> names;
    EngScreens *registered = screens->GetEngScreens();
    for (int i = 0; i < count; i++)
    {
        const _MWinScreenDescriptor &d = descriptors[i];
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(ids.insert(d.id).second) << "id " << d.id << " twice";
        EXPECT_TRUE(names.insert(d.name).second) << "name twice";
        ASSERT_LT(d.id, (unsigned)KIV_SCREENS_TABLE_SIZE);
        ASSERT_NE(screens->GetController(d.id), nullptr);
        _EngScreen *s = registered->GetScreenFromID(d.id, nullptr);
        ASSERT_NE(s, nullptr) << "not registered";
        EXPECT_EQ(s->controller, static_cast<EngScreenController *>(screens->GetController(d.id)));
    }
    // The table's numbers without a descriptor have no screen.
    for (unsigned id = 0; id < KIV_SCREENS_TABLE_SIZE; id++)
        if (!ids.count(id))
            EXPECT_EQ(screens->GetController(id), nullptr) << id;
    // The player, module and deck screens are registered beside the table's.
    for (unsigned id :
         {KIV_SCREEN_USERS, KIV_SCREEN_USER_LOAD, KIV_SCREEN_USER_NEW, KIV_SCREEN_COUNTRY, KIV_SCREEN_SETS,
          KIV_SCREEN_LOG, KIV_SCREEN_DECKS, KIV_SCREEN_DECK_GEN, KIV_SCREEN_PRINT, KIV_SCREEN_PUBLISH})
        EXPECT_NE(registered->GetScreenFromID(id, nullptr), nullptr) << IdText(id);
}

TEST_F(AllScreensTest, EveryScreenOpensLaysOutItsWindowAndCloses)
{
    MWinDesktop *desktop = mwin->GetDesktop();
    ASSERT_NE(desktop, nullptr);
    EngScreens *registered = screens->GetEngScreens();
    ASSERT_GT(registered->GetNumScreens(), 40);
    for (int i = 0; i < registered->GetNumScreens(); i++)
    {
        _EngScreen *s = registered->GetScreenAt(i);
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE("screen " + IdText(s->id));
        auto *controller = static_cast<MWinCollectionController *>(s->controller);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(desktop->GetNumCollections(), 0);

        // The status bar of the touch layouts has no desktop layout: it refuses to open and
        // leaves nothing on the desktop.
        if (s->id == KIV_SCREEN_STATBAR)
        {
            EXPECT_FALSE(controller->CreateCollection(mwin));
            EXPECT_EQ(desktop->GetNumCollections(), 0);
            desktop->RemoveAllCollections();
            continue;
        }

        // Opens: one collection, active, with the screen's window.
        ASSERT_TRUE(controller->CreateCollection(mwin));
        ASSERT_EQ(desktop->GetNumCollections(), 1);
        MWinCollection *collection = desktop->GetActiveCollection();
        ASSERT_NE(collection, nullptr);
        ASSERT_GE(collection->GetNumWindows(), 1);
        MWinWindow *window = collection->GetWindowFromID("MainWin", 0);
        ASSERT_NE(window, nullptr) << "no MainWin";
        EXPECT_EQ(window->GetController(0), controller);

        // Lays out: the window on the screen, holding the screen's controls.
        _Dimension area = {};
        ASSERT_TRUE(window->GetArea(&area));
        EXPECT_GE(area.x, 0);
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.x + area.width, MWIN_SCREEN_W);
        EXPECT_LE(area.y + area.height, MWIN_SCREEN_H);
        int controls = 0;
        for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
            controls++;
        EXPECT_GT(controls, 0);
        auto *full_screen = dynamic_cast<MWinFullScreenController *>(controller);
        if (full_screen)
        {
            EXPECT_EQ(full_screen->m_collection, collection);
            EXPECT_EQ(full_screen->m_MainWin, window);
        }

        // Closes: the screen forgets its controls and the desktop is empty again.
        controller->ClearButtonPointers();
        desktop->RemoveAllCollections();
        EXPECT_EQ(desktop->GetNumCollections(), 0);
        if (full_screen)
        {
            EXPECT_EQ(full_screen->m_collection, nullptr);
            EXPECT_EQ(full_screen->m_MainWin, nullptr);
        }
    }
}
