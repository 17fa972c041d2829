// The player options record the rules read: its size, and the defaults of a new player at
// their stored offsets.

#include <cstring>

#include <gtest/gtest.h>

#include "records/UserOptions.h"

// Fills a record with a non-zero pattern, lets UserOptionsSetFieldDefaults write into it, then
// reads the result back as raw bytes, so that a moved field or a changed default shows up as a
// mismatch at a fixed offset.
TEST(UserOptionsTest, DefaultsLieAtTheirOffsets)
{
    static _UserOptions options;
    // With 0xAB everywhere first, an expected 0 such as the one at 8705 passes only if the
    // defaults function wrote it.
    memset(&options, 0xAB, sizeof(options));
    UserOptionsSetFieldDefaults(&options);
    const unsigned char *bytes = (const unsigned char *)&options;
    struct Case
    {
        int offset;
        unsigned char value;
    } cases[] = {{8588, 2},  {8700, 3},  {8704, 3},    {8705, 0},    {8706, 0},    {8707, 1},
                 {8708, 1},  {8716, 1},  {8724, 2},    {8725, 3},    {8726, 0},    {8727, 1},
                 {8728, 1},  {8729, 1},  {8731, 0},    {8741, 1},    {8742, 1},    {8744, 5},
                 {8746, 15}, {8747, 30}, {8751, 1},    {8752, 1},    {8753, 1},    {10596, 255},
                 {10599, 1}, {10600, 1}, {10601, 1},   {10602, 1},   {10603, 90},  {10610, 1},
                 {10628, 1}, {10629, 1}, {10637, 100}, {10652, 100}, {10653, 100}, {10687, 0}};
    for (auto &c : cases)
        EXPECT_EQ(bytes[c.offset], c.value) << c.offset;
    // Five bytes, so the null that ends the four digits is compared too.
    EXPECT_EQ(memcmp(bytes + 10617, "6719", 5), 0);
    float f;
    memcpy(&f, bytes + 8712, 4);
    EXPECT_FLOAT_EQ(f, 0.25f);
    memcpy(&f, bytes + 8720, 4);
    EXPECT_FLOAT_EQ(f, 12.0f);
    memcpy(&f, bytes + 8736, 4);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(sizeof(_UserOptions), 10688u);
    EXPECT_EQ(offsetof(_UserOptions, lightOptions), 8592u);
}
