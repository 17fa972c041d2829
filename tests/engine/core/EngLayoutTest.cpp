#include "engine/core/EngLayout.h"

#include <gtest/gtest.h>

TEST(EngLayout, RunningDeviceIsTheDesktop)
{
    EXPECT_EQ(EngLayoutGetLayout(-1), ENG_LAYOUT_DESKTOP);
    EXPECT_EQ(EngLayoutGetLayout(-7), ENG_LAYOUT_DESKTOP);
    EXPECT_TRUE(EngLayoutIsPortrait(-1));
    EXPECT_FALSE(EngLayoutIsMobile(-1));
    EXPECT_FALSE(EngLayoutIsPhone(-1));
    EXPECT_FALSE(EngLayoutIsTablet(-1));
}

TEST(EngLayout, NamedVariantsAreClassifiedWhateverThePlatform)
{
    struct Case
    {
        int layout;
        bool mobile, phone, tablet, portrait;
    } cases[] = {
        {0, false, false, false, true}, {1, true, true, false, true},  {2, true, true, false, false},
        {3, true, false, true, true},   {4, true, false, true, false},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngLayoutGetLayout(c.layout), c.layout);
        EXPECT_EQ((bool)EngLayoutIsMobile(c.layout), c.mobile) << c.layout;
        EXPECT_EQ((bool)EngLayoutIsPhone(c.layout), c.phone) << c.layout;
        EXPECT_EQ((bool)EngLayoutIsTablet(c.layout), c.tablet) << c.layout;
        EXPECT_EQ((bool)EngLayoutIsPortrait(c.layout), c.portrait) << c.layout;
    }
}
