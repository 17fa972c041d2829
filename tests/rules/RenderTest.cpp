// The table lights from the player's options, the card scatter levels and the stock count text.

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/EngProgram.h"
#include "engine/dx9/EngLightsDX9.h"
#include "tests/rules/FamilyBoard.h"

namespace
{
class RenderTest : public FamilyBoard
{
protected:
    void SetUp() override
    {
        Start("KLON", 7);
        keptType = eng_main_device_type;
        // The portable light calls reach the Direct3D 9 light records, which keep what was set.
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        EngLightsReset_DX9();
    }
    void TearDown() override
    {
        EngLightsReset_DX9();
        eng_main_device_type = keptType;
        FamilyBoard::TearDown();
    }

    _EngDeviceType keptType = ENG_DEVICE_TYPE_NONE;
};

TEST_F(RenderTest, PointLightPresets)
{
    struct Case
    {
        int preset;
        float x, y;
    };
    const Case cases[] = {{0, 0, 25},    {1, 0, 0},   {2, 0, -20}, {3, -20, 25}, {4, -20, 0},
                          {5, -20, -20}, {6, 20, 25}, {7, 20, 0},  {8, 20, -20}};
    _LightOptions &l = world.options.lightOptions;
    l.lightSystem = 1;
    l.colour[0] = 0.9f;
    l.colour[1] = 0.8f;
    l.colour[2] = 0.7f;
    l.height = 42;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.preset);
        l.position = (EngUInt8)c.preset;
        g->SetupLights();
        EXPECT_EQ(EngLightsGetConfiguredSystem_DX9(), 1);
        const D3DLIGHT9 *light = EngLightsGetPointLightRecord_DX9(0);
        ASSERT_NE(light, nullptr);
        EXPECT_FLOAT_EQ(light->Position.x, c.x);
        EXPECT_FLOAT_EQ(light->Position.y, c.y);
        EXPECT_FLOAT_EQ(light->Position.z, -42); // on the lit side of the table, see below
        EXPECT_FLOAT_EQ(light->Diffuse.r, 0.9f);
        EXPECT_FLOAT_EQ(light->Specular.b, 0.7f);
        EXPECT_FLOAT_EQ(light->Ambient.g, 0);
        EXPECT_FLOAT_EQ(light->Range, 400);
    }
}

// The card faces are drawn with the normal (0, 0, -1): a point light lights a card only from the
// side that normal points to. The light at its height over the table must be on that side of every
// dealt card, or the table and the cards get the ambient light alone and are drawn almost black.
TEST_F(RenderTest, PointLightIsOnTheLitSideOfEveryCard)
{
    _LightOptions &l = world.options.lightOptions;
    l.lightSystem = 1;
    l.colour[0] = l.colour[1] = l.colour[2] = 1;
    const float face_normal[3] = {0, 0, -1};
    for (float height : {5.0f, 15.0f, 50.0f})
        for (int preset = 0; preset < 9; preset++)
        {
            SCOPED_TRACE(testing::Message() << "height " << height << ", preset " << preset);
            l.height = height;
            l.position = (EngUInt8)preset;
            g->SetupLights();
            const D3DLIGHT9 *light = EngLightsGetPointLightRecord_DX9(0);
            ASSERT_NE(light, nullptr);
            int cards = 0;
            for (int t = 0; t < g->gen.vars.numTableaus; t++)
            {
                const CardGroup &pile = g->gen.tableaus[t];
                for (int i = 0; i < pile.num_cards; i++, cards++)
                {
                    const _Vector3d &at = pile.card[i].position;
                    const float to_light[3] = {light->Position.x - (pile.position.x + at.x),
                                               light->Position.y - (pile.position.y + at.y),
                                               light->Position.z - (pile.position.z + at.z)};
                    const float facing = face_normal[0] * to_light[0] + face_normal[1] * to_light[1] +
                                         face_normal[2] * to_light[2];
                    ASSERT_GT(facing, 0) << "tableau " << t << " card " << i;
                }
            }
            EXPECT_EQ(cards, 28);
        }
}

TEST_F(RenderTest, DirectionalLightFollowsTheLayout)
{
    struct Case
    {
        int fans, tableaus;
        float x, y, z;
    };
    const Case cases[] = {{8, 4, 100, -100, 150}, {0, 10, 50, 50, 100}, {4, 4, 50, 50, 100}};
    world.options.lightOptions.lightSystem = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fans << " fans, " << c.tableaus << " tableaus");
        g->gen.vars.numFans = c.fans;
        g->gen.vars.numTableaus = c.tableaus;
        g->SetupLights();
        EXPECT_EQ(EngLightsGetConfiguredSystem_DX9(), 0);
        const D3DVECTOR d = EngLightsGetDirectionalLightRecord_DX9()->Direction;
        const float n = sqrtf(c.x * c.x + c.y * c.y + c.z * c.z);
        EXPECT_NEAR(d.x, c.x / n, 1e-5);
        EXPECT_NEAR(d.y, c.y / n, 1e-5);
        EXPECT_NEAR(d.z, c.z / n, 1e-5);
    }
}

TEST_F(RenderTest, ScatterLevels)
{
    struct Case
    {
        int level;
        float offset;   // the offset factor
        float stackDeg; // the rotation limit of stacked and vertical piles
    };
    const Case cases[] = {{0, 0, 0}, {1, 0.1f, 1.4f}, {2, 0.2f, 2.8f}, {3, 0.3f, 4.2f}, {9, 0.3f, 4.2f}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.level);
        world.options.cardRotationLevel = (EngUInt8)c.level;
        world.options.cardOffsetLevel = (EngUInt8)c.level;
        g->UpdateCardsRandomRotations();
        EXPECT_NEAR(world.cards->GetRandomHorzGap(), c.offset, 1e-6);
        EXPECT_NEAR(world.cards->GetRandomVertGap(), c.offset, 1e-6);
        EXPECT_NEAR(world.cards->GetRandomAngleForAlignment(CARDS_ALIGN_STACK),
                    c.stackDeg * 3.14159265f / 180, 1e-5);
    }
    // With both levels 0 every card lies exactly on its place once re-rolled.
    world.options.cardRotationLevel = world.options.cardOffsetLevel = 0;
    g->UpdateCardsRandomRotations();
    for (int t = 0; t < g->gen.vars.numTableaus; t++)
        for (int i = 0; i < g->gen.tableaus[t].num_cards; i++)
        {
            const Card &card = g->gen.tableaus[t].card[i];
            EXPECT_FLOAT_EQ(card.random_x_offset, 0);
            EXPECT_FLOAT_EQ(card.random_y_offset, 0);
            EXPECT_FLOAT_EQ(card.random_angle, 0);
        }
}

TEST_F(RenderTest, StockCountText)
{
    world.options.showStockCount = 1;
    g->cachedStockCount = -1;
    g->RenderCardGroups();
    EXPECT_STREQ(g->stockCountText, "24");
    EXPECT_EQ(g->cachedStockCount, 24);
    // The same count is not written again.
    strcpy(g->stockCountText, "x");
    g->RenderCardGroups();
    EXPECT_STREQ(g->stockCountText, "x");
    g->gen.deck.num_cards = 23;
    g->RenderCardGroups();
    EXPECT_STREQ(g->stockCountText, "23");
    // A stock whose next card shows its face (Poker Square's) shows no count; a face-up card
    // lower down leaves the count on the face-down card on top.
    g->gen.deck.num_cards = 20;
    g->gen.deck.GetTopCard()->face_up = 1;
    g->RenderCardGroups();
    EXPECT_STREQ(g->stockCountText, "23");
    g->gen.deck.GetTopCard()->face_up = 0;
    g->gen.deck.card[0].face_up = 1;
    g->RenderCardGroups();
    EXPECT_STREQ(g->stockCountText, "20");
}
} // namespace
