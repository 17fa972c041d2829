#include "platform/win32/Win32Path.h"

#include "platform/win32/Win32Folders.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

#include <cstdio>
#include <string>
#include <vector>

TEST(Win32Path, ProgramPathsBecomeUtf8AndSystemNamesComeBack)
{
    struct Case
    {
        const char *program; // as the program holds it (ISO 8859-1, '\' joins)
        const char *system;  // the system's name
    };
    const Case cases[] = {
        {"Users\\Alice.usr", "Users/Alice.usr"},
        {"Users\\Zo\xEB-1.usr", "Users/Zo\xC3\xAB-1.usr"},
        {"\xC9t\xE9\\\xFF\xA0\xB5", "\xC3\x89t\xC3\xA9/\xC3\xBF\xC2\xA0\xC2\xB5"},
        // A home the system named in UTF-8 stays as it is, letters beyond ISO 8859-1 too.
        {"/home/\xE5\x90\x8D\\Users\\Zo\xEB.usr", "/home/\xE5\x90\x8D/Users/Zo\xC3\xAB.usr"},
        {"/home/\xF0\x9F\x82\xA1", "/home/\xF0\x9F\x82\xA1"},
        {"", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(Win32SystemPath(c.program), c.system);
        std::string slashed = c.program;
        for (char &ch : slashed)
            if (ch == '\\')
                ch = '/';
        EXPECT_EQ(Win32ProgramName(c.system), slashed);
        EXPECT_TRUE(Win32NameComesBack(c.system));
        EXPECT_EQ(Win32SystemPath(c.system), c.system) << "a system path maps to itself";
    }
    // Names another program wrote in ISO 8859-1, or whose program form reads as another UTF-8
    // name, cannot be opened again through the program's form: they are not listed.
    for (const char *name : {"Zo\xEB.usr", "\xC3\x83\xC2\xA9", "\xED\xA0\x80", "\xC0\xAF"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Win32NameComesBack(name));
    }
    EXPECT_EQ(Win32SystemPath(nullptr), "");
}

TEST(Win32Path, AFolderListsItsNamesInTheProgramsForm)
{
    TempFolder tmp("win32path");
    for (const char *name : {"Zo\xC3\xAB-\xE5\x90\x8D.usr", "Alice.usr", "Zo\xEB.usr"})
    {
        FILE *f = fopen(tmp.File(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    Win32FindData data;
    int error = -1;
    Win32FindHandle search = Win32FindFirstFile((tmp.Path() + "\\*.usr").c_str(), &data, &error);
    ASSERT_NE(search, nullptr);
    std::vector<std::string> names{data.file_name};
    while (Win32FindNextFile(search, &data))
        names.emplace_back(data.file_name);
    Win32FindClose(search);
    // The one written in ISO 8859-1 by someone else is left out; the CJK letters stay UTF-8.
    EXPECT_EQ(names, (std::vector<std::string>{"Alice.usr", "Zo\xEB-\xE5\x90\x8D.usr"}));
    // The listed name opens the same file again.
    FILE *f = fopen(Win32SystemPath((tmp.Path() + "\\" + names[1]).c_str()).c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f)
        fclose(f);
}
