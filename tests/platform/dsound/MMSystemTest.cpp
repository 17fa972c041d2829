// RIFF files read chunk by chunk: the descents the WAVE loader makes, and damaged files.
#include "platform/dsound/MMSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Appends x lowest byte first, the order RIFF uses for its sizes, by shifting, so the host's own
// byte order does not matter: 16 is written as the bytes 16, 0, 0, 0.
void PutU32(std::vector<char> &v, DWORD x)
{
    for (int i = 0; i < 4; i++)
        v.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
}

// The id must hold at least four characters, since exactly four are copied without a terminator. A
// claimed size of 0xFFFFFFFF stands for the real size of the body, so that one value cannot be
// written as a false size; other values go into the header unchecked.
void PutChunk(std::vector<char> &v, const char *id, const std::vector<char> &body, DWORD claimed = 0xFFFFFFFF)
{
    v.insert(v.end(), id, id + 4);
    PutU32(v, claimed == 0xFFFFFFFF ? static_cast<DWORD>(body.size()) : claimed);
    v.insert(v.end(), body.begin(), body.end());
    // A chunk starts at an even offset, and the pad byte is not counted in the size. The five-byte
    // LIST body below takes 8 + 5 + 1 = 14 bytes while its header says 5.
    if (body.size() & 1)
        v.push_back(0);
}

// The form type is the first four bytes of the RIFF body and so counts towards its size: one fmt
// chunk of 8 + 16 bytes gives a RIFF size of 28 and a file of 36 bytes.
std::vector<char> Riff(const char *form, const std::vector<char> &chunks)
{
    std::vector<char> body(form, form + 4);
    body.insert(body.end(), chunks.begin(), chunks.end());
    std::vector<char> file;
    PutChunk(file, "RIFF", body);
    return file;
}

class MMSystemFile : public ::testing::Test
{
protected:
    // Each call replaces the file at the same path, named by process id so that test processes
    // running side by side do not share it. A failed assertion here leaves only this helper, not
    // the test that called it.
    void Write(const std::vector<char> &bytes)
    {
        m_path = "/tmp/mmsystem_test_" + std::to_string(getpid()) + ".wav";
        FILE *f = std::fopen(m_path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(m_path.c_str()); }
    std::string m_path;
};

TEST_F(MMSystemFile, DescendsIntoTheFormFindsChunksAndReadsWithinThem)
{
    std::vector<char> chunks;
    PutChunk(chunks, "fmt ", std::vector<char>(16, 'f'));
    PutChunk(chunks, "LIST", std::vector<char>(5, 'l'));
    PutChunk(chunks, "data", {1, 2, 3, 4, 5, 6});
    Write(Riff("WAVE", chunks));

    HMMIO h = mmioOpenA(m_path.c_str(), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    ASSERT_NE(h, nullptr);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO sub{};
    // Without a find flag the descent takes whichever chunk comes next and reports its id and size
    // in sub.
    ASSERT_EQ(mmioDescend(h, &sub, &riff, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(sub.ckid, mmioFOURCC('f', 'm', 't', ' '));
    EXPECT_EQ(sub.cksize, 16u);
    // Asking for more than the chunk holds gives what it holds.
    char buffer[18] = {};
    EXPECT_EQ(mmioRead(h, buffer, 18), 16);
    ASSERT_EQ(mmioAscend(h, &sub, 0), MMSYSERR_NOERROR);
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    // The odd-sized chunk in between is skipped with its pad byte.
    ASSERT_EQ(mmioDescend(h, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, 6u);
    EXPECT_EQ(mmioRead(h, buffer, 6), 6);
    EXPECT_EQ(buffer[5], 6);
    // The six bytes are used up, so a further read gives a count of 0 and not an error.
    EXPECT_EQ(mmioRead(h, buffer, 6), 0);
    mmioClose(h, 0);
}

TEST_F(MMSystemFile, DamagedFilesFailAtTheDescent)
{
    struct Case
    {
        const char *what;
        std::vector<char> bytes;
        const char *form;
        UINT flags;
    };
    std::vector<char> fmt;
    PutChunk(fmt, "fmt ", std::vector<char>(16, 0));
    std::vector<char> long_data = fmt;
    PutChunk(long_data, "data", {1, 2, 3, 4}, 4000);
    std::vector<char> cut = Riff("WAVE", fmt);
    // The RIFF header still claims 28 bytes, but the file shrinks from 36 to 30, which leaves 22
    // after the header.
    cut.resize(cut.size() - 6);
    std::vector<char> no_data = Riff("WAVE", fmt);
    const Case cases[] = {
        {"other form", Riff("AVI ", fmt), "WAVE", MMIO_FINDRIFF},
        {"truncated RIFF", cut, "WAVE", MMIO_FINDRIFF},
        {"data longer than the file", Riff("WAVE", long_data), "data", MMIO_FINDCHUNK},
        {"no data chunk", no_data, "data", MMIO_FINDCHUNK},
        {"empty file", {}, "WAVE", MMIO_FINDRIFF},
    };
    for (const Case &c : cases)
    {
        Write(c.bytes);
        HMMIO h = mmioOpenA(m_path.c_str(), nullptr, MMIO_ALLOCBUF);
        ASSERT_NE(h, nullptr) << c.what;
        MMCKINFO riff{};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        MMRESULT r = mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF);
        // For the chunk cases the outer descent has to succeed first, so that the error checked
        // below can only come from the search for the data chunk.
        if (c.flags == MMIO_FINDCHUNK)
        {
            ASSERT_EQ(r, MMSYSERR_NOERROR) << c.what;
            MMCKINFO data{};
            data.ckid = mmioFOURCC('d', 'a', 't', 'a');
            r = mmioDescend(h, &data, &riff, MMIO_FINDCHUNK);
        }
        EXPECT_EQ(r, MMIOERR_CHUNKNOTFOUND) << c.what;
        mmioClose(h, 0);
    }
}

TEST(MMSystem, MissingFilesDoNotOpen)
{
    EXPECT_EQ(mmioOpenA("/nonexistent/dir/x.wav", nullptr, MMIO_ALLOCBUF), nullptr);
    EXPECT_EQ(mmioOpenA(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(mmioOpenA("", nullptr, 0), nullptr);
}

} // namespace
