#pragma once
// A fresh directory per test, and the three companion programs run there as their built
// binaries, each bounded in time so that a program that hangs fails the test instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ProgramRun {
    int code = -1; ///< 124 when it had to be stopped
    std::string out;
    std::string err;
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zunda-store-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (const char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

    /// The program with the arguments, in the test's directory, stopped after 20 s.
    ProgramRun Run(const std::string& program, const std::vector<std::string>& args) const
    {
        std::string command = "cd " + Quoted(dir.string()) + " && exec timeout -s KILL 20 " + Quoted(program);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        command += " >" + Quoted((dir / ".out").string()) + " 2>" + Quoted((dir / ".err").string()) + " </dev/null";
        const int status = std::system(command.c_str());
        ProgramRun run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (run.code == 137)
            run.code = 124;
        run.out = Get(".out");
        run.err = Get(".err");
        std::filesystem::remove(dir / ".out");
        std::filesystem::remove(dir / ".err");
        return run;
    }

    void Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(dir / name, ignored));
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};
