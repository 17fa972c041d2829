// The compact pile record of saved games: byte layout, round trip, refused records, and copies.

#include "CardsTestSupport.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>

// Fills a pile with distinctive values, writes it into a fixed-layout byte record and checks
// single bytes, a second write after reading back, and the refusal of damaged records. The
// fixture's pile is the source in each test, and the small readers decode the record by hand, low
// byte first, so the layout is checked without the code that wrote it. Reading a record back takes
// a second pile, which must end up with its own group pointers. Copying from pile to pile is
// tested here too, without a record.
static EngInt16 ReadI16(const EngUInt8 *p)
{
    return (EngInt16)(p[0] | (p[1] << 8));
}

static EngInt32 ReadI32(const EngUInt8 *p)
{
    // The top byte is shifted as unsigned because a set bit 7 would otherwise move into the sign
    // of an int. FB FF FF FF gives 0xFFFFFFFB, which the cast turns into -5.
    return (EngInt32)(p[0] | (p[1] << 8) | (p[2] << 16) | ((EngUInt32)p[3] << 24));
}

static float ReadF32(const EngUInt8 *p)
{
    EngInt32 v = ReadI32(p);
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
    // forbid.
    memcpy(&f, &v, 4);
    return f;
}

class CompactTest : public ::testing::Test
{
protected:
    // Must stay the first member: the reference and the pile below are built from it, and members
    // are built in order and destroyed in reverse.
    CardsFixtureSet set;
    Cards &cards = set.cards;
    CardGroup pile{&set.cards, "Tab3"};
    std::unique_ptr<_CardGroupCompactOld> record = std::make_unique<_CardGroupCompactOld>();

    void SetUp() override
    {
        cards.SetRandomGaps(0.2f, 0.3f);
        cards.SetRandomAngles(2, 2, 2);
        pile.Setup(&cards, "Tab3", 20, 0, 1, 1, 12.5f, -3.25f, 0.5f, 1, CARDS_ALIGN_DOWN, 0, 0.2f, 0, 0.1f, 0,
                   0, 203, 7);
        // Card i gets suit i % 4 and rank i + 1, odd ones lie face up and only card 3 is from the
        // second deck. Neighbouring fields thus differ, and a swapped offset shows.
        for (int i = 0; i < 7; i++)
            pile.AddNewCard(i % 2, i % 4, i + 1, i == 3, 1);
        pile.card[2].user_data_1 = -5;
        pile.card[2].user_data_2 = 123456;
        pile.card[4].hidden = 1;
        pile.turn_direction = 1;
        pile.SetBottomLimit(1, -40);
        // The fields above are written directly, so this layout brings positions and matrices up
        // to date before a test records them.
        pile.RealignCards();
    }
};

TEST_F(CompactTest, HeaderAndCardBytesAtTheirOffsets)
{
    // The filler shows any byte the writer leaves alone: the gaps between fields and the slots
    // beyond the capacity must come out as 0, not 0xAB.
    memset(record.get(), 0xAB, sizeof(*record));
    ASSERT_TRUE(pile.FillCompactCardGroupOld(record.get()));
    const EngUInt8 *h = record->header;
    EXPECT_STREQ((const char *)h, "Tab3");
    EXPECT_EQ(h[16], 1);
    EXPECT_EQ(h[17], 1);
    EXPECT_FLOAT_EQ(ReadF32(h + 20), -40);
    EXPECT_EQ(ReadI16(h + 40), 7);
    EXPECT_EQ(ReadI16(h + 42), 20);
    EXPECT_FLOAT_EQ(ReadF32(h + 44), 12.5f);
    EXPECT_FLOAT_EQ(ReadF32(h + 48), -3.25f);
    EXPECT_FLOAT_EQ(ReadF32(h + 52), 0.5f);
    EXPECT_EQ(ReadI32(h + 60), 2);
    EXPECT_FLOAT_EQ(ReadF32(h + 68), 1);
    // The gap is stored as a length, not as the fraction given at set-up: 0.2 of the card height
    // 8.12 is 1.624.
    EXPECT_FLOAT_EQ(ReadF32(h + 80), 0.2f * 8.12f);
    EXPECT_EQ(ReadI32(h + 92), 203);
    EXPECT_EQ(ReadI32(h + 96), 7);
    EXPECT_EQ(h[106], 1);
    EXPECT_EQ(h[112], 1);
    for (int zero : {18, 19, 29, 30, 31, 77, 78, 79, 91, 113, 114, 115, 120, 121, 122, 123})
        EXPECT_EQ(h[zero], 0) << zero;
    // Card 2 has suit 2, rank 3 and lies face down, so its first bytes are 2, 3, 0, 0 and its
    // render number is 31.
    const EngUInt8 *c = record->cards[2].bytes;
    EXPECT_EQ((EngInt8)c[0], 2);
    EXPECT_EQ((EngInt8)c[1], 3);
    EXPECT_EQ(c[3], 0);
    EXPECT_FLOAT_EQ(ReadF32(c + 24), pile.card[2].position.y);
    EXPECT_EQ(ReadI16(c + 124), 2 * 14 + 3);
    EXPECT_EQ(ReadI32(c + 132), -5);
    EXPECT_EQ(ReadI32(c + 136), 123456);
    EXPECT_EQ(record->cards[4].bytes[126], 1);
    EXPECT_EQ(record->cards[3].bytes[2], 1);
    // Slots past the capacity stay zero.
    for (int i = 20; i < 156; i++)
        for (int b = 0; b < 140; b++)
            ASSERT_EQ(record->cards[i].bytes[b], 0) << i << ":" << b;
}

TEST_F(CompactTest, WrittenReadAndWrittenAgainByteForByte)
{
    ASSERT_TRUE(pile.FillCompactCardGroupOld(record.get()));
    CardGroup restored(&cards, "Other");
    ASSERT_TRUE(restored.SetupFromCompactCardGroupOld(&cards, record.get()));
    auto again = std::make_unique<_CardGroupCompactOld>();
    ASSERT_TRUE(restored.FillCompactCardGroupOld(again.get()));
    // Header and present cards byte for byte; the empty slots too, except that their stored
    // suit and rank of -1 came back as the zeros of a fresh slot.
    EXPECT_EQ(memcmp(record->header, again->header, sizeof(record->header)), 0);
    for (int i = 0; i < 156; i++)
    {
        const int from = i < 7 ? 0 : 2;
        EXPECT_EQ(memcmp(record->cards[i].bytes + from, again->cards[i].bytes + from, 140 - from), 0) << i;
        if (i >= 7 && i < 20)
        {
            EXPECT_EQ(again->cards[i].bytes[0] | again->cards[i].bytes[1], 0) << i;
        }
    }
    EXPECT_EQ(restored.num_cards, 7);
    EXPECT_EQ(restored.place_id, 203);
    for (int i = 0; i < 20; i++)
    {
        EXPECT_EQ(restored.card[i].group, &restored);
        EXPECT_EQ(restored.card[i].cards, &cards);
        // Exact equality over all 20 slots: a random angle or offset rolled anew while reading
        // would show here.
        EXPECT_EQ(memcmp(restored.card[i].matrix.m, pile.card[i].matrix.m, sizeof(EngMatrix)), 0) << i;
    }
}

TEST_F(CompactTest, BadRecordsAreRefusedWithoutTouchingThePile)
{
    ASSERT_TRUE(pile.FillCompactCardGroupOld(record.get()));
    struct Case
    {
        // Place of the damaged header field and its width in bytes. The record has 156 card slots,
        // so 157 is the first count too large; a capacity of 5 is valid alone but clashes with the
        // 7 cards.
        int offset, size;
        EngInt32 value;
        const char *text;
    } cases[] = {
        {40, 2, 157, "Invalid num cards in compact card group"},
        {40, 2, -1, "Invalid num cards in compact card group"},
        {42, 2, 157, "Invalid max cards in compact card group"},
        {42, 2, 5, "Invalid num cards 7 (max:5)"},
        {92, 4, 70000, "Invalid place id"},
        {92, 4, -3, "Invalid place id"},
        {60, 4, 11, "Invalid alignment"},
        {16, 1, 2, "Bad setup value"},
    };
    // One target serves all cases, so a refused read that changed anything would be caught at
    // once. The checks must therefore come before the first write to the pile.
    CardGroup target(&cards, "Pile");
    CardsMakePile(&target, &cards, CARDS_ALIGN_STACK, 4, 3, 1, 2);
    target.place_id = 401;
    for (auto &c : cases)
    {
        auto bad = std::make_unique<_CardGroupCompactOld>(*record);
        // Writes the value low byte first, as the record stores it: 157 becomes 9D 00, and -1 in
        // two bytes becomes FF FF.
        for (int i = 0; i < c.size; i++)
            bad->header[c.offset + i] = (EngUInt8)((EngUInt32)c.value >> (8 * i));
        CardsLog log;
        EXPECT_FALSE(target.SetupFromCompactCardGroupOld(&cards, bad.get())) << c.text;
        EXPECT_TRUE(log.Has(c.text)) << log.All();
        EXPECT_STREQ(target.name, "Pile");
        EXPECT_EQ(target.num_cards, 3);
        EXPECT_EQ(target.max_cards, 4);
        EXPECT_EQ(target.place_id, 401);
        EXPECT_EQ(target.card[2].rank, 3);
    }
    CardsLog log;
    EXPECT_FALSE(target.SetupFromCompactCardGroupOld(&cards, nullptr));
    EXPECT_TRUE(log.Has("No cgc."));
    EXPECT_FALSE(pile.FillCompactCardGroupOld(nullptr));
}

TEST_F(CompactTest, EmptySlotsReadBackAsZeroIdentity)
{
    ASSERT_TRUE(pile.FillCompactCardGroupOld(record.get()));
    CardGroup restored(&cards, nullptr);
    ASSERT_TRUE(restored.SetupFromCompactCardGroupOld(&cards, record.get()));
    // Slot 10 was written with suit and rank -1: the fresh zeros stay, the stored number wins.
    EXPECT_EQ(restored.card[10].suit, 0);
    EXPECT_EQ(restored.card[10].rank, 0);
    // An empty slot is therefore known by its render number after a read, not by its suit, since 0
    // is also a real suit.
    EXPECT_EQ(restored.card[10].render_num, -1);
}

TEST_F(CompactTest, CopyOfAPile)
{
    CardGroup copy(&cards, "Copy");
    ASSERT_TRUE(copy.CopyFromOtherCardGroup(&pile, 0, 1, 1));
    EXPECT_STREQ(copy.name, "Copy");
    EXPECT_EQ(copy.num_cards, 7);
    EXPECT_EQ(copy.max_cards, 20);
    EXPECT_EQ(copy.place_id, 203);
    EXPECT_FLOAT_EQ(copy.default_face_up_gap, 0.2f);
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(copy.card[i].rank, pile.card[i].rank);
        EXPECT_EQ(copy.card[i].position.y, pile.card[i].position.y);
        EXPECT_EQ(copy.card[i].group, &copy);
    }
    // The first flag decides about the name: with 0 the copy kept its own, with 1 it takes the
    // source's.
    ASSERT_TRUE(copy.CopyFromOtherCardGroup(&pile, 1, 1, 1));
    EXPECT_STREQ(copy.name, "Tab3");
    // Cards of another card set are reported and copied all the same.
    CardsFixtureSet other;
    CardGroup foreign(&other.cards, "F");
    CardsMakePile(&foreign, &other.cards, CARDS_ALIGN_DOWN, 3, 3);
    CardsLog log;
    ASSERT_TRUE(copy.CopyFromOtherCardGroup(&foreign, 0, 1, 1));
    EXPECT_TRUE(log.Has("Cards class not the same [0]."));
    EXPECT_TRUE(log.Has("Cards class not the same [2]."));
    EXPECT_EQ(copy.num_cards, 3);
    // The copied cards belong to the receiving pile's card set, not to the one they came from.
    EXPECT_EQ(copy.card[0].cards, &cards);
    EXPECT_FALSE(copy.CopyFromOtherCardGroup(nullptr, 0, 0, 0));
    EXPECT_TRUE(log.Has("No cg."));
}
