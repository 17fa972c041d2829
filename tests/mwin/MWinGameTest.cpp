// The game's hosts as the toolkit holds them: each interface gets back exactly the pointer the
// game gave for it, also where one object stands behind several interfaces at different addresses.
#include "mwin/MWinGame.h"

#include <gtest/gtest.h>

#include "mwin/MWin.h"

namespace
{
struct First
{
    virtual ~First() = default;
    virtual int A() { return 1; }
    int pad = 0;
};
struct Second
{
    virtual ~Second() = default;
    virtual int B() { return 2; }
};
struct Third
{
    virtual ~Third() = default;
};
// One object behind two interfaces; its Second part does not start where the object does.
struct Both : First, Second
{
    int B() override { return 22; }
};
} // namespace

TEST(MWinGameTest, EachInterfaceGetsThePartOfTheObjectItWasGivenAs)
{
    Both both;
    Second other;
    MWinGame game;
    EXPECT_FALSE(game);
    game.Add<First>(&both).Add<Second>(&both);
    // The case a cast of an untyped pointer to the wrong interface gets wrong.
    ASSERT_NE(static_cast<void *>(static_cast<Second *>(&both)), static_cast<void *>(&both));
    EXPECT_TRUE(game);
    EXPECT_EQ(game.Get<First>(), static_cast<First *>(&both));
    EXPECT_EQ(game.Get<Second>(), static_cast<Second *>(&both));
    EXPECT_EQ(game.Get<Second>()->B(), 22);
    EXPECT_EQ(game.Get<Third>(), nullptr) << "an interface the game did not give";
    // Giving an interface again replaces it and leaves the others.
    game.Add<Second>(&other);
    EXPECT_EQ(game.Get<Second>(), &other);
    EXPECT_EQ(game.Get<First>(), static_cast<First *>(&both));
}

TEST(MWinGameTest, TheToolkitKeepsTheHostsItWasMadeWith)
{
    Both both;
    MWinGame game;
    game.Add<Second>(&both);
    MWin mwin(&game);
    game.Add<Second>(nullptr);
    EXPECT_EQ(mwin.GetGame(1).Get<Second>(), static_cast<Second *>(&both));
    MWin without(nullptr);
    EXPECT_FALSE(without.GetGame(1));
}
