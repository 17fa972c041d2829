// Card: render numbers, identity, the matrix, randomness, corners, point tests and copies.

#include "CardsTestSupport.h"
#include "cards/Card.h"

#include <gtest/gtest.h>
#include <math.h>

// Checks single cards: the numbering that joins suit and rank, the matrix built from position,
// turns and scale, the random factors, point tests and the ways of copying. A card takes its size
// and random settings from its card set and its origin on the table from its pile, so tests assign
// the group pointer by hand where that matters. Failures are expected as a return value together
// with a logged message, which CardsLog captures within its scope.
TEST(CardNumbering, RenderNumbersFollowSuitAndRank)
{
    struct Case
    {
        // The number is suit x 14 + rank, with rank 14 counted as 1, so both forms of the ace
        // share a number. Suit 3, rank 13 gives 3 x 14 + 13 = 55, the highest.
        int suit, rank, number;
    } cases[] = {
        {0, 1, 1}, {0, 14, 1}, {0, 13, 13}, {1, 1, 15}, {2, 1, 29}, {3, 1, 43}, {3, 13, 55},
    };
    for (auto &c : cases)
        EXPECT_EQ(CardsGetNumberFromSuitAndRank(c.suit, c.rank), c.number) << c.suit << "/" << c.rank;
}

TEST(CardNumbering, BadSuitOrRankGivesMinusOneWithReport)
{
    struct Case
    {
        // Suits run from 0 to 3 and ranks from 1 to 14; each pair lies just outside at one end.
        int suit, rank;
    } cases[] = {{4, 5}, {-1, 3}, {0, 0}, {0, 15}};
    for (auto &c : cases)
    {
        CardsLog log;
        EXPECT_EQ(CardsGetNumberFromSuitAndRank(c.suit, c.rank), -1);
        EXPECT_TRUE(log.Has("Invalid suit/rank")) << c.suit << "/" << c.rank;
    }
}

TEST(CardNumbering, NumbersBackToSuitAndRank)
{
    _CardsSuit suit;
    _CardsRank rank;
    for (int n = 0; n < 56; n++)
    {
        CardsLog log;
        const char ok = CardsGetSuitAndRankFromNumber(n, &suit, &rank);
        // 0, 14, 28 and 42 would mean rank 0, which no card has. They fail without a message,
        // while numbers outside 0 to 55 are reported.
        EXPECT_EQ(ok != 0, n % 14 != 0) << n;
        EXPECT_EQ(log.Count(), 0) << n;
        if (ok)
        {
            EXPECT_EQ(CardsGetNumberFromSuitAndRank(suit, rank), n);
        }
    }
    for (int n : {-1, 56})
    {
        CardsLog log;
        EXPECT_FALSE(CardsGetSuitAndRankFromNumber(n, nullptr, nullptr));
        EXPECT_TRUE(log.Has("Invalid render num")) << n;
    }
}

TEST(CardIdentity, SetSuitAndRankIgnoresNegativeValues)
{
    CardsFixtureSet set;
    Card card(&set.cards, 1, 2, 5, 0);
    EXPECT_EQ(card.render_num, 2 * 14 + 5);
    // A rank of 0 is ignored just like a negative suit, so nothing changes. Each value is judged
    // on its own: the next call takes suit 3 and keeps rank 5, giving 47.
    card.SetSuitAndRank(-1, 0);
    EXPECT_EQ(card.suit, 2);
    EXPECT_EQ(card.rank, 5);
    EXPECT_EQ(card.render_num, 33);
    card.SetSuitAndRank(3, -1);
    EXPECT_EQ(card.render_num, 3 * 14 + 5);
    Card none(&set.cards);
    EXPECT_EQ(none.render_num, -1);
    EXPECT_EQ(none.GetRankValue(), 0);
    // The ace keeps rank 14 when it is high, but its rank value is still 1.
    Card high(&set.cards, 1, 0, 14, 0);
    EXPECT_EQ(high.GetRankValue(), 1);
}

TEST(CardIdentity, TinyRecordRoundTrip)
{
    CardsFixtureSet set;
    Card card(&set.cards, 1, 3, 12, 1);
    _CardTiny tiny;
    ASSERT_TRUE(CardsSetCardTinyFromCard(&tiny, &card));
    EXPECT_EQ(tiny.suit, 3);
    EXPECT_EQ(tiny.rank, 12);
    EXPECT_EQ(tiny.second_deck, 1);
    Card other(&set.cards);
    // The target starts without suit or rank, so a match afterwards can only come from the record.
    ASSERT_TRUE(other.SetFromCardTiny(&tiny));
    EXPECT_TRUE(CardsIsSameCard(&card, &other));
    EXPECT_EQ(other.second_deck, 1);
    CardsLog log;
    EXPECT_FALSE(other.SetFromCardTiny(nullptr));
    EXPECT_TRUE(log.Has("No card."));
    EXPECT_FALSE(CardsSetCardTinyFromCard(nullptr, &card));
    EXPECT_TRUE(log.Has("Invalid parameters."));
}

// A point moved by the card's matrix.
static _Vector3d Apply(const EngMatrix &m, float x, float y, float z)
{
    // The matrix is stored column by column, with the translation in elements 12 to 14.
    return {x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12], x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
            x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14]};
}

TEST(CardMatrix, ScaleThenTurnsThenMove)
{
    CardsFixtureSet set;
    Card card(&set.cards);
    const _Vector3d pos = {10, 20, 1}, rot = {0, 0, 1.5707964f}, scale = {2, 1, 1};
    card.SetPositionRotationAndScale(&pos, &rot, &scale);
    EXPECT_TRUE(card.scaled);
    // Scaling first takes x from 1 to 2, the quarter turn carries that to y, and the move gives 20
    // + 2 = 22. Turning before scaling would give 21.
    const _Vector3d p = Apply(card.matrix, 1, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 22, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
    // The random angle turns with the z rotation; turning about y by pi then mirrors x.
    card.rotation = {0, 3.1415927f, 0};
    card.random_angle = 1.5707964f;
    // Fields written directly reach the matrix only through UpdateMatrix. The y turn takes x from
    // 1 to -1 and the quarter turn about z then carries it to y: 20 - 1 = 19. With z first it
    // would be 21, and with the old scale still on, 18.
    card.scaled = 0;
    card.UpdateMatrix();
    const _Vector3d q = Apply(card.matrix, 1, 0, 0);
    EXPECT_NEAR(q.x, 10, 1e-5);
    EXPECT_NEAR(q.y, 19, 1e-5);
    // A unit scale is not stored.
    const _Vector3d one = {1, 1, 1};
    card.SetPositionRotationAndScale(&pos, nullptr, &one);
    EXPECT_FALSE(card.scaled);
}

TEST(CardRandomness, OffMeansRegularCards)
{
    CardsFixtureSet set;
    CardGroup pile(&set.cards, "P");
    CardsMakePile(&pile, &set.cards, CARDS_ALIGN_DOWN, 10, 5);
    for (int i = 0; i < 5; i++)
    {
        const Card &c = pile.card[i];
        // With randomness off the gap factors are 0, not 1, so code using them has to treat 0 as
        // no change.
        EXPECT_EQ(c.horz_gap_factor, 0);
        EXPECT_EQ(c.vert_gap_factor, 0);
        EXPECT_EQ(c.random_x_offset, 0);
        EXPECT_EQ(c.random_y_offset, 0);
        EXPECT_EQ(c.random_angle, 0);
    }
}

TEST(CardRandomness, FactorsStayInTheirRanges)
{
    CardsFixtureSet set;
    set.cards.SetRandomGaps(0.3f, 0.5f);
    set.cards.SetRandomAngles(0, 4, 0);
    CardGroup pile(&set.cards, "P");
    CardsMakePile(&pile, &set.cards, CARDS_ALIGN_DOWN, 60, 0);
    Card loose(&set.cards);
    for (int i = 0; i < 50; i++)
    {
        Card c(&set.cards, 1, 0, 1, 0);
        // Has to be set before the roll: the loose card below shows that a card outside a pile
        // gets no angle.
        c.group = &pile;
        c.RollRandomFactors();
        // A factor runs from 1 - gap to 1 / (1 - gap), so it can halve a distance or double it:
        // 0.5 to 2 for the vertical gap of 0.5, and 0.7 to about 1.43 for the horizontal 0.3.
        EXPECT_TRUE((c.vert_gap_factor >= 0.5f && c.vert_gap_factor <= 1) ||
                    (c.vert_gap_factor >= 1 && c.vert_gap_factor <= 2.0001f));
        EXPECT_TRUE((c.horz_gap_factor >= 0.7f && c.horz_gap_factor <= 1) ||
                    (c.horz_gap_factor >= 1 && c.horz_gap_factor <= 1 / 0.7f + 1e-4f));
        EXPECT_LE(fabsf(c.random_x_offset), 0.3f);
        EXPECT_LE(fabsf(c.random_y_offset), 0.5f);
        EXPECT_LE(fabsf(c.random_angle), 4 * 0.017453292f);
        loose.RollRandomFactors();
        EXPECT_EQ(loose.random_angle, 0); // outside any pile
    }
}

TEST(CardRandomness, RandomGapSwitches)
{
    CardsFixtureSet set;
    // A gap of 1 counts as off and is read back as 0. The two directions switch separately, so the
    // vertical gap stays on.
    set.cards.SetRandomGaps(1.0f, 0.5f);
    EXPECT_FALSE(set.cards.IsRandomHorzGapOn());
    EXPECT_EQ(set.cards.GetRandomHorzGap(), 0);
    EXPECT_TRUE(set.cards.IsRandomVertGapOn());
    EXPECT_FLOAT_EQ(set.cards.GetRandomVertGap(), 0.5f);
}

TEST(CardGeometry, UnrotatedEdgesAreHalfOpen)
{
    CardsFixtureSet set; // half sizes 2.9 x 4.06
    Card card(&set.cards, 1, 0, 1, 0);
    CardGroup pile(&set.cards, "P");
    pile.position = {10, 10, 0};
    card.group = &pile;
    // Relative to the pile, so the card's centre on the table is 11, 10. Its left edge at 8.1 and
    // bottom edge at 5.94 belong to it, the right and top ones don't, so cards laid edge to edge
    // never share a point.
    card.position = {1, 0, 0};
    struct Case
    {
        float x, y;
        bool inside;
    } cases[] = {
        {11, 10, true},          {11 - 2.9f, 10, true},      {11 + 2.9f, 10, false}, {11, 10 - 4.06f, true},
        {11, 10 + 4.06f, false}, {11 + 2.89f, 14.05f, true}, {7.9f, 10, false},
    };
    for (auto &c : cases)
        EXPECT_EQ(card.IsPointInside(c.x, c.y) != 0, c.inside) << c.x << "," << c.y;
}

TEST(CardGeometry, RotatedCardUsesItsCorners)
{
    CardsFixtureSet set;
    Card card(&set.cards, 1, 0, 1, 0);
    card.rotation.z = 1.5707964f; // a quarter turn: 8.12 wide, 5.8 high
    _Vector2d tl, bl, tr, br;
    ASSERT_TRUE(card.GetCornerPoints(&tl, &bl, &tr, &br));
    // Corner names follow the card as printed, not the screen: a quarter turn takes the upper left
    // corner from -2.9, 4.06 to -4.06, -2.9.
    EXPECT_NEAR(tl.x, -4.06f, 1e-4);
    EXPECT_NEAR(tl.y, -2.9f, 1e-4);
    EXPECT_NEAR(br.x, 4.06f, 1e-4);
    EXPECT_NEAR(br.y, 2.9f, 1e-4);
    // These two answers would be reversed for an upright card, so the test fails if the rotation
    // is ignored.
    EXPECT_TRUE(card.IsPointInside(4.0f, 0));
    EXPECT_FALSE(card.IsPointInside(0, 4.0f));
    // Without a card set there is no card size to test against, so the answer is false with a
    // report.
    Card orphan;
    CardsLog log;
    EXPECT_FALSE(orphan.IsPointInside(0, 0));
    EXPECT_TRUE(log.Has("No cards class"));
}

TEST(CardCopies, SwapTradesIdentityNotPlaces)
{
    CardsFixtureSet set;
    Card a(&set.cards, 1, 0, 1, 0), b(&set.cards, 0, 3, 13, 1);
    a.position = {1, 2, 3};
    b.position = {4, 5, 6};
    a.highlighted = 1;
    // The last argument decides whether the places are traded too. With 0 each card stays where it
    // lies and only what it shows changes hands, highlight included.
    ASSERT_TRUE(CardsSwapCards(&a, &b, 0));
    EXPECT_EQ(a.suit, 3);
    EXPECT_EQ(a.rank, 13);
    EXPECT_EQ(a.face_up, 0);
    EXPECT_EQ(a.second_deck, 1);
    EXPECT_EQ(b.highlighted, 1);
    EXPECT_EQ(a.position.x, 1);
    EXPECT_EQ(b.position.x, 4);
    ASSERT_TRUE(CardsSwapCards(&a, &b, 1));
    EXPECT_EQ(a.position.x, 4);
}

TEST(CardCopies, CopyKeepsPlaceUnlessAsked)
{
    CardsFixtureSet set;
    CardGroup pile(&set.cards, "P");
    Card target(&set.cards), source(&set.cards, 1, 2, 7, 0);
    target.position = {1, 1, 0};
    target.rotation = {0, 0, 0.1f};
    target.group = &pile;
    source.position = {9, 9, 0};
    source.rotation = {0, 0, 0.5f};
    // The last two arguments ask for position and rotation separately. The target is reused, so
    // each call is checked against what the one before left behind.
    CardsCopyCard(&target, &source, 0, 0);
    EXPECT_EQ(target.rank, 7);
    EXPECT_EQ(target.position.x, 1);
    EXPECT_FLOAT_EQ(target.rotation.z, 0.1f);
    CardsCopyCard(&target, &source, 0, 1);
    EXPECT_EQ(target.position.x, 1);
    EXPECT_FLOAT_EQ(target.rotation.z, 0.5f);
    CardsCopyCard(&target, &source, 1, 0);
    EXPECT_EQ(target.position.x, 9);
    // The plain copy keeps owner and pile.
    Card kept(&set.cards);
    kept.group = &pile;
    kept.CopyFromOtherCard(&source);
    EXPECT_EQ(kept.group, &pile);
    EXPECT_EQ(kept.rank, 7);
}
