// Software OpenGL draws a device's frames with two threads of its own, not one for each processor
// (waking many threads for the small boxes most frames redraw costs more than the drawing).

#include "tests/engine/dx9/DX9TestSupport.h"

#include <dirent.h>
#include <sched.h>

#include <fstream>
#include <string>

namespace
{
// The threads of this process whose name starts so.
int ThreadsNamed(const std::string &start)
{
    int n = 0;
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (dirent *e = readdir(tasks))
    {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.compare(0, start.size(), start) == 0)
            n++;
    }
    closedir(tasks);
    return n;
}

class DrawingThreadsTest : public DX9DeviceFixture
{
};
} // namespace

TEST_F(DrawingThreadsTest, ADeviceDrawsWithTwoThreadsOfSoftwareOpenGL)
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0 || CPU_COUNT(&cpus) < 3)
        GTEST_SKIP() << "fewer than three processors: the rasteriser would start two or fewer anyway";
    if (getenv("LP_NUM_THREADS") && std::string(getenv("LP_NUM_THREADS")) != "2")
        GTEST_SKIP() << "the number is chosen by LP_NUM_THREADS here";
    BeginFrame(0xFF102030);
    EndFrame();
    const int threads = ThreadsNamed("llvmpipe-");
    if (threads == 0)
        GTEST_SKIP() << "not Mesa's software rasteriser";
    EXPECT_EQ(threads, 2);
}
