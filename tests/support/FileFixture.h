#pragma once
// A fresh temporary directory per test, with no fault hook left behind and no
// descriptor leaked, and the few helpers the file tests share.

#include "files/AtomicFile.h"
#include "files/ReadFile.h"
#include "files/testing/Faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class FileFixture : public ::testing::Test {
public:
    static std::string Pattern(std::size_t size, char seed)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(seed + i * 7);
        return bytes;
    }

protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zunda-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/data.z20";
        descriptors = OpenDescriptors();
    }

    void TearDown() override
    {
        files::SetFileFaultHook({});
        EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor leaked";
        if (dir.empty())
            return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_directory() && !entry.is_symlink())
                chmod(entry.path().c_str(), 0700);
        chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }

    static std::size_t OpenDescriptors()
    {
        auto entries = std::filesystem::directory_iterator("/proc/self/fd");
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    }

    static void Put(const std::string& file, const std::string& bytes, mode_t mode = 0644)
    {
        std::ofstream(file, std::ios::binary) << bytes;
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
    }

    static std::string Get(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::set<std::string> Entries(const std::string& directory)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    static mode_t Mode(const std::string& file)
    {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    // A whole save the way the database writes it: one block per record.
    static bool Save(const std::string& file, const std::string& bytes)
    {
        files::AtomicFile out(file);
        if (!out.Create())
            return false;
        for (std::size_t at = 0; at < bytes.size(); at += 56)
            if (!out.Write(bytes.data() + at, std::min<std::size_t>(56, bytes.size() - at)))
                return false;
        return out.Commit();
    }

    std::string dir;
    std::string path;
    std::size_t descriptors = 0;
};
