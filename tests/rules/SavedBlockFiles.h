#pragma once
// Test helpers for saved-game files: the block a file holds, decrypted, and a file written
// around a block (version, size and encrypted record), so that a test can change any byte of a
// saved game and hand it back.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngTypes.h"
#include "tests/support/TestBytes.h"

// The block of the saved file at path, decrypted.
inline std::vector<unsigned char> SavedBlockRead(const std::string &path)
{
    std::vector<unsigned char> file = TestReadBytes(path);
    if (file.size() < 24)
    {
        ADD_FAILURE() << "no saved file at " << path;
        return {};
    }
    std::vector<unsigned char> record(file.begin() + 8, file.end());
    record.resize(record.size() + 1);
    EXPECT_TRUE(EngEncryptionDecrypt(record.data(), static_cast<unsigned>(file.size() - 24)));
    record.resize(file.size() - 24);
    return record;
}

// Writes a saved file holding this block, its size field and length matching it.
inline void SavedBlockWrite(const std::string &path, const std::vector<unsigned char> &block)
{
    unsigned char *record = EngEncryptionEncrypt(block.data(), static_cast<unsigned>(block.size()));
    ASSERT_NE(record, nullptr);
    std::vector<unsigned char> file(8);
    const float version = 6.5f;
    const EngInt32 size = static_cast<EngInt32>(block.size());
    memcpy(file.data(), &version, 4);
    memcpy(file.data() + 4, &size, 4);
    file.insert(file.end(), record, record + 16 + block.size());
    EngFree(record, 1, "EngEncryptionEncrypt");
    TestWriteBytes(path, file);
}
