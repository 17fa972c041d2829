// Every screen of the game's registry on the real toolkit: the registry makes the screen of every
// descriptor of its table under the descriptor's id, registers the screens of its sub-registries
// beside them (each made from the sub-registry's own descriptor table), every registered screen
// is declared by exactly one descriptor, and each registered screen but the touch layouts' status
// bar opens (its collection is added to the desktop and made active), lays out its window on the
// 640 x 480 screen with every control its descriptor names, and closes again, leaving the desktop
// empty and the screen holding no pointer to what was removed. The screens the main menu hosts in
// its right-hand panel lay out the same controls in the menu's window.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngScreens.h"
#include "engine/core/EngString.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "screens/decks/CardsScreens.h"
#include "screens/main/KivScreens.h"
#include "screens/options/ModulesScreens.h"
#include "screens/players/KivMenuPanel.h"
#include "screens/players/UserScreens.h"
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

// One descriptor and the controller its registry made for it.
struct DeclaredScreen
{
    const _MWinScreenDescriptor *descriptor;
    MWinCollectionController *made;
};

// The descriptors of the main table and of the three sub-registries, each with what its registry
// made for it.
std::vector<DeclaredScreen> AllDeclaredScreens(KivScreens *screens)
{
    std::vector<DeclaredScreen> all;
    int count = 0;
    const _MWinScreenDescriptor *d = KivScreens::GetDescriptors(&count);
    for (int i = 0; i < count; i++)
        all.push_back({&d[i], screens->GetController(d[i].id)});
    d = UserScreens::GetDescriptors(&count);
    for (int i = 0; i < count; i++)
        all.push_back({&d[i], screens->GetUserScreens()->GetController(d[i].id)});
    d = ModulesScreens::GetDescriptors(&count);
    for (int i = 0; i < count; i++)
        all.push_back({&d[i], screens->GetModulesScreens()->GetController(d[i].id)});
    d = CardsScreens::GetDescriptors(&count);
    for (int i = 0; i < count; i++)
        all.push_back({&d[i], screens->GetCardsScreens()->GetController(d[i].id)});
    return all;
}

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

TEST_F(AllScreensTest, EverySubRegistryMakesItsDescriptorsScreensAndEveryScreenHasOneDescriptor)
{
    EngScreens *registered = screens->GetEngScreens();
    std::set<unsigned> ids;
    std::set<std::string> names;
    for (const DeclaredScreen &s : AllDeclaredScreens(screens.get()))
    {
        const _MWinScreenDescriptor &d = *s.descriptor;
        SCOPED_TRACE(std::string(d.name ? d.name : "(no name)") + " " + IdText(d.id));
        ASSERT_NE(d.name, nullptr);
        EXPECT_TRUE(ids.insert(d.id).second) << "id declared twice";
        EXPECT_TRUE(names.insert(d.name).second) << "name declared twice";
        ASSERT_NE(s.made, nullptr) << "its registry made no controller";
        _EngScreen *r = registered->GetScreenFromID(d.id, nullptr);
        ASSERT_NE(r, nullptr) << "not registered";
        EXPECT_EQ(r->controller, static_cast<EngScreenController *>(s.made));
    }
    // Nothing is registered that no descriptor declares.
    for (int i = 0; i < registered->GetNumScreens(); i++)
        EXPECT_TRUE(ids.count(registered->GetScreenAt(i)->id)) << IdText(registered->GetScreenAt(i)->id);
    EXPECT_EQ((int)ids.size(), registered->GetNumScreens());
}

TEST_F(AllScreensTest, EveryScreenOpensLaysOutItsWindowAndCloses)
{
    MWinDesktop *desktop = mwin->GetDesktop();
    ASSERT_NE(desktop, nullptr);
    EngScreens *registered = screens->GetEngScreens();
    ASSERT_GT(registered->GetNumScreens(), 40);
    const std::vector<DeclaredScreen> declared = AllDeclaredScreens(screens.get());
    for (int i = 0; i < registered->GetNumScreens(); i++)
    {
        _EngScreen *s = registered->GetScreenAt(i);
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE("screen " + IdText(s->id));
        auto *controller = static_cast<MWinCollectionController *>(s->controller);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(desktop->GetNumCollections(), 0);
        const _MWinScreenDescriptor *descriptor = nullptr;
        for (const DeclaredScreen &d : declared)
            if (d.descriptor->id == s->id)
                descriptor = d.descriptor;
        ASSERT_NE(descriptor, nullptr) << "no descriptor";
        ASSERT_NE(descriptor->control, nullptr);

        // The status bar of the touch layouts has no desktop layout: it refuses to open and
        // leaves nothing on the desktop, and its descriptor names no control.
        if (s->id == KIV_SCREEN_STATBAR)
        {
            EXPECT_EQ(descriptor->control(0), nullptr);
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
        // Every control the descriptor names is in the window, once.
        int named = 0;
        for (const char *id; (id = descriptor->control(named)) != nullptr; named++)
        {
            int found = 0;
            for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
                if (b->GetID() && std::string(b->GetID()) == id)
                    found++;
            EXPECT_EQ(found, 1) << "control " << id;
        }
        EXPECT_GT(named, 0) << "the descriptor names no control";
        EXPECT_LE(named, controls);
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

TEST_F(AllScreensTest, EveryMenuPanelScreenLaysOutItsControlsInTheMenusWindow)
{
    // As the main menu hosts its right-hand panel: the screen forgets its pointers, adds its
    // controls to the menu's window and starts there, owning no collection of its own.
    MWinDesktop *desktop = mwin->GetDesktop();
    ASSERT_NE(desktop, nullptr);
    int hosted = 0;
    for (const DeclaredScreen &s : AllDeclaredScreens(screens.get()))
    {
        auto *panel = dynamic_cast<KivMenuPanel *>(s.made);
        if (!panel)
            continue;
        SCOPED_TRACE(s.descriptor->name);
        hosted++;
        // The screen has been shown on its own before.
        ASSERT_TRUE(s.made->CreateCollection(mwin));
        s.made->ClearButtonPointers();
        desktop->RemoveAllCollections();

        MWinCollection *menu = desktop->AddCollection("Menu");
        ASSERT_NE(menu, nullptr);
        MWinWindow *window = MWinAddFullScreenWindow(menu, "test");
        ASSERT_NE(window, nullptr);
        s.made->ClearButtonPointers();
        EXPECT_TRUE(panel->AddMainWinWindowButtonsToWindowNormal(window));
        s.made->StartingCB(nullptr);
        for (int i = 0; const char *id = s.descriptor->control(i); i++)
            EXPECT_NE(window->GetButtonFromID(id, 0), nullptr) << "control " << id;
        if (auto *full_screen = dynamic_cast<MWinFullScreenController *>(s.made))
            EXPECT_EQ(full_screen->m_collection, nullptr);
        s.made->ClearButtonPointers();
        desktop->RemoveAllCollections();
    }
    EXPECT_GE(hosted, 4); // the game panel, help, statistics and scores
}
