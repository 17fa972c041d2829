/*
 * Checks that ENG_FUNC and the parser EngMakeFunctionName shorten a compiler's full function text
 * to the form Method@Class. The macro is tried inside functions defined here, the parser on a
 * table of fixed texts.
 */
#include "engine/core/EngFunctionName.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct Sample
{
    const char *Member() { return ENG_FUNC; }
    static const char *Static() { return ENG_FUNC; }
};
const char *FreeFunction(int, const char *) { return ENG_FUNC; }
} // namespace

TEST(EngFunctionName, MembersShowMethodAtClass)
{
    Sample s;
    EXPECT_STREQ(s.Member(), "Member@Sample");
    EXPECT_STREQ(Sample::Static(), "Static@Sample");
}

TEST(EngFunctionName, FreeFunctionsShowTheirName)
{
    // Free functions in an anonymous namespace still show only their own name.
    EXPECT_STREQ(FreeFunction(1, "x"), "FreeFunction@{anonymous}");
}

TEST(EngFunctionName, ParsesPrettyFunctionTexts)
{
    // Only the innermost scope is kept, so ns::Outer::Inner::Get gives Get@Inner. The :: inside a
    // parameter such as std::vector<int> must not be taken for the function's own scope.
    struct Case
    {
        const char *pretty;
        const char *expected;
    } cases[] = {
        {"char EngFile::ReadLine(char*, unsigned int)", "ReadLine@EngFile"},
        {"void DebugError(const char*, const char*, ...)", "DebugError"},
        {"const char* ns::Outer::Inner::Get() const", "Get@Inner"},
        {"char* EngStrStr(char*, const char*, char)", "EngStrStr"},
        {"bool Foo<int>::Bar(std::vector<int>)", "Bar@Foo<int>"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(EngMakeFunctionName(c.pretty), c.expected) << c.pretty;
}
