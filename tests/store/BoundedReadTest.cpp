// Reading a file of the store, bounded: only a regular file, never beyond its stated
// size, and messages that quote only a clipped, escaped piece of what it held.
#include "tests/store/StoreFixture.h"

#include "cli/store/BoundedRead.h"

#include <sys/stat.h>

namespace {

using store::ReadStatus;

class BoundedReadTest : public StoreFixture {};

TEST_F(BoundedReadTest, OnlyARegularFileWithinItsLimitIsRead)
{
    Put("small", std::string(100, 'x'));
    Put("large", std::string(101, 'x'));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* name;
        ReadStatus status;
        const char* says; // a piece of the error; empty when read
    };
    const Case cases[] = {
        {"small", ReadStatus::Done, ""},
        {"large", ReadStatus::Failed, "is larger than the 100 bytes a test file may hold"},
        {"fifo", ReadStatus::Failed, "it is not a regular file"},
        {"zero", ReadStatus::Failed, "it is not a regular file"},
        {"folder", ReadStatus::Failed, "cannot open"},
        {"missing", ReadStatus::Missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        std::string error;
        EXPECT_EQ(store::ReadBounded(Path(c.name), 100, "test file", bytes, error), c.status) << c.name;
        if (c.status == ReadStatus::Done) {
            EXPECT_EQ(bytes, std::string(100, 'x'));
        } else {
            EXPECT_EQ(bytes, "") << c.name;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
            EXPECT_NE(error.find(Path(c.name)), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST_F(BoundedReadTest, MessagesQuoteAClippedEscapedExcerpt)
{
    struct Case {
        std::string text;
        std::size_t max;
        const char* excerpt;
    };
    const Case cases[] = {
        {"abc", 10, "\"abc\""},
        {std::string("a\0b\n\"c\\", 7), 40, "\"a\\x00b\\x0a\\\"c\\\\\""},
        {std::string(1 << 20, '\0'), 8, "\"\\x00\\x00\"..."},
        // A two-byte letter cut in the middle goes whole.
        {"abcdefg\xc5\xbe" "xyz", 8, "\"abcdefg\"..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::Excerpt(c.text, c.max), c.excerpt) << c.excerpt;
    EXPECT_EQ(store::ClippedMessage(std::string(1000, 'A'), 10), "AAAAAAAAAA...");
    EXPECT_EQ(store::ClippedMessage("line 1: \"x\"", 100), "line 1: \"x\"");
}

} // namespace
