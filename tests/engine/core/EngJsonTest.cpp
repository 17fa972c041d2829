#include "engine/core/EngJson.h"

#include "engine/core/EngMemory.h"
#include "tests/engine/core/EngLogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
EngJsonObject Parse(const char *text)
{
    return EngJsonObject::parse(text);
}

std::string Number(double value)
{
    std::string out;
    EngJsonWriteNumber(out, value);
    return out;
}

std::string Write(const EngJsonObject &object)
{
    char *text = EngJsonWriteObjectToString(object);
    if (!text)
        return "(null)";
    std::string s(text);
    EngFree(text, true, "test");
    return s;
}
} // namespace

TEST(EngJsonGetters, DimensionFromArrays)
{
    EngJsonObject o = Parse(R"({"four":[1,2,3,4],"five":[1,2,3,4,5],"two":[1.5,-2],"text":"abc",)"
                            R"("mixed":[1,"x"],"flag":[true]})");
    _Dimension d = {9, 9, 9, 9};
    EngLogCapture log;
    ASSERT_TRUE(EngJsonGetDimensionFromObject(o, "four", &d));
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 4);
    d = {9, 9, 9, 9};
    ASSERT_TRUE(EngJsonGetDimensionFromObject(o, "two", &d));
    EXPECT_EQ(d.x, 1.5f);
    EXPECT_EQ(d.y, -2);
    EXPECT_EQ(d.width, 9); // untouched
    EXPECT_EQ(log.Count(), 0);

    d = {9, 9, 9, 9};
    EXPECT_FALSE(EngJsonGetDimensionFromObject(o, "five", &d));
    EXPECT_TRUE(log.Has("Error during parse."));
    EXPECT_EQ(d.height, 4); // the first four are stored

    struct Case
    {
        const char *member, *message;
    } cases[] = {
        {"text", "json::Exception <"}, // a string where an array is expected
        {"missing", "json::Exception <"},
        {"mixed", "type must be number, but is string"},
        {"flag", "type must be number, but is boolean"},
    };
    for (const Case &c : cases)
    {
        EngLogCapture one;
        EXPECT_FALSE(EngJsonGetDimensionFromObject(o, c.member, &d)) << c.member;
        EXPECT_TRUE(one.Has(c.message)) << one.All();
    }
    EngLogCapture bad;
    EXPECT_FALSE(EngJsonGetDimensionFromObject(o, "", &d));
    EXPECT_FALSE(EngJsonGetDimensionFromObject(o, "four", nullptr));
    EXPECT_TRUE(bad.Has("Bad parameters."));
}

TEST(EngJsonGetters, VectorCharsAndNumbers)
{
    EngJsonObject o = Parse(R"({"v":[3,4],"v3":[1,2,3],"c1":300,"c2":-1.7,"big":1e12,)"
                            R"("chars":[1,2,3,4,5],"chars6":[1,2,3,4,5,6],"floats":[0.5,1.5,2.5,3.5]})");
    _Vector2d v = {};
    ASSERT_TRUE(EngJsonGetVector2dFromObject(o, "v", &v));
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 4);
    EngLogCapture log;
    EXPECT_FALSE(EngJsonGetVector2dFromObject(o, "v3", &v));
    EXPECT_TRUE(log.Has("Error during parse."));

    struct Case
    {
        const char *member;
        bool ok;
        char value;
    } cases[] = {{"c1", true, 44}, {"c2", true, -1}, {"big", false, 0}, {"v", false, 0}};
    for (const Case &c : cases)
    {
        char out = 99;
        EXPECT_EQ((bool)EngJsonGetCharFromObject(o, c.member, &out), c.ok) << c.member;
        if (c.ok)
        {
            EXPECT_EQ(out, c.value) << c.member;
        }
    }

    char a = 0, b = 0, d = 0, e = 0;
    ASSERT_TRUE(EngJsonReadNumbersFromObject(o, "chars", &a, &b, nullptr, &d, &e));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(e, 5);
    EXPECT_FALSE(EngJsonReadNumbersFromObject(o, "chars6", &a, &b, nullptr, &d, &e));

    float f[4] = {};
    ASSERT_TRUE(EngJsonReadNumbersFromObject(o, "floats", &f[0], &f[1], &f[2], &f[3]));
    EXPECT_EQ(f[3], 3.5f);
    EXPECT_FALSE(EngJsonReadNumbersFromObject(o, "chars", &f[0], &f[1], &f[2], &f[3]));
}

TEST(EngJsonGetters, ElementExists)
{
    EngJsonObject o = Parse(R"({"a":1})");
    EngLogCapture log;
    EXPECT_TRUE(EngJsonDoesElementExistInObject(o, "a", true));
    EXPECT_FALSE(EngJsonDoesElementExistInObject(o, "b", false));
    EXPECT_EQ(log.Count(), 0);
    EXPECT_FALSE(EngJsonDoesElementExistInObject(o, "b", true));
    EXPECT_TRUE(log.Has("Exception <", "for element <b>"));
    EXPECT_FALSE(EngJsonDoesElementExistInObject(EngJsonObject::array({1}), "a", false));
}

TEST(EngJsonWriter, NumbersFollowTheGRule)
{
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {
        {0.5, "0.5"},       {3.14159265, "3.141593"}, {-3.14159265, "-3.1415927"},
        {123456, "123456"}, {1234567, "1234567"},     {2.0, "2"},
        {0.0, "0"},         {-12.25, "-12.25"},       {1e-7, "9.9999999999999995475e-08"},
        {1e21, "1e+21"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Number(c.value), c.text) << c.value;
}

TEST(EngJsonWriter, WritesObjectsInMemberOrder)
{
    EngJsonObject o;
    o["zeta"] = 1;
    o["alpha"] = 2.5;
    o["name"] = "Ann \"A\"\n\\";
    o["flags"] = {true, false, nullptr};
    o["nested"] = {{"pi", 3.14159265}, {"whole", 7.0}, {"neg", -3}};
    o["latin"] = std::string("Ren\xE9"); // 8-bit texts go out as they are
    EXPECT_EQ(Write(o),
              "{\"zeta\":1,\"alpha\":2.5,\"name\":\"Ann \\\"A\\\"\\n\\\\\",\"flags\":[true,false,null],"
              "\"nested\":{\"pi\":3.141593,\"whole\":7,\"neg\":-3},\"latin\":\"Ren\xE9\"}");
    EXPECT_EQ(Write(EngJsonObject::object()), "{}");
    // The written text reads back into the same document (ASCII texts).
    o.erase("latin");
    EXPECT_EQ(EngJsonObject::parse(Write(o))["nested"]["whole"], 7);
}

TEST(EngJsonFiles, ReadObjectFromFile)
{
    TempFolder folder("engjson");
    const std::string &dir = folder.Path();
    struct Case
    {
        const char *name, *content;
        bool ok;
        const char *message;
    } cases[] = {
        {"good.ttx", R"({"size":[0,0,64,32],"name":"Menu"})", true, nullptr},
        {"broken.ttx", R"({"size":[0,0,64,)", false, "json::Exception <"},
        {"array.ttx", "[1,2]", false, "json::Exception <"},
        {"empty.ttx", "", false, "json::Exception <"},
    };
    for (const Case &c : cases)
    {
        std::string path = dir + "/" + c.name;
        std::ofstream(path) << c.content;
        EngJsonObject o;
        EngLogCapture log;
        EXPECT_EQ((bool)EngJsonReadObjectFromFile(o, path.c_str()), c.ok) << c.name;
        if (c.ok)
        {
            _Dimension d = {};
            EXPECT_TRUE(EngJsonGetDimensionFromObject(o, "size", &d));
            EXPECT_EQ(d.width, 64);
        }
        else
        {
            EXPECT_TRUE(log.Has(c.message, ("> in <" + path + ">").c_str())) << log.All();
        }
    }
    EngJsonObject o;
    EngLogCapture log;
    std::string missing = dir + "/missing.ttx";
    EXPECT_FALSE(EngJsonReadObjectFromFile(o, missing.c_str()));
    EXPECT_TRUE(log.Has(("File does not exist <" + missing + ">").c_str()));
}
