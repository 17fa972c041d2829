// libcurl opened at run time: a library that is not there, or is another library, is refused
// with its reason; the real one gives every function of the table.

#include "platform/wininet/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

TEST(CurlLibraryTest, OnlyALibraryWithEveryFunctionLoads)
{
    struct Case
    {
        const char *file;
        bool loads;
        const char *reason; // a part of the error text
    };
    const Case cases[] = {
        {"libcurl-not-installed.so.4", false,
         "The transfer library could not be loaded: libcurl-not-installed.so.4"},
        {"libz.so.1", false, "The transfer library could not be used: libz.so.1 has no curl_global_init"},
        {"", false, "no library named"},
        {CURL_LIBRARY_FILE, true, ""},
    };
    for (const Case &c : cases)
    {
        CurlLibrary table{};
        std::string error;
        EXPECT_EQ(c.loads, CurlLibraryLoad(c.file, &table, &error)) << c.file;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.file << ": " << error;
        EXPECT_EQ(c.loads, table.global_init != nullptr && table.slist_free_all != nullptr) << c.file;
    }
    ASSERT_NE(nullptr, CurlLibraryGet());
    EXPECT_NE(nullptr, CurlLibraryGet()->easy_strerror);
    EXPECT_EQ(nullptr, CurlLibraryTakeLoadFailure()) << "a library that loaded leaves no failure";
}
