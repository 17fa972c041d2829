// e2e_damaged_pictures <folder>: writes the damaged pictures of the loader's tests into the folder
// (pictures whose headers claim far more than their few bytes can fill), for a whole-program test
// to hand to the editors.

#include <cstdio>
#include <string>

#include "tests/support/TestBytes.h"
#include "tests/support/TestPictures.h"

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const TestDamagedPicture &picture : TestDamagedPictures())
    {
        const std::string path = std::string(argv[1]) + "/" + picture.name;
        TestWriteBytes(path, picture.bytes);
        if (TestReadBytes(path) != picture.bytes)
        {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", picture.name);
    }
    return 0;
}
