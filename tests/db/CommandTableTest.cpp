// zunda-db's command table holds together: every row's needs agree with each other and with
// the options it lists, and the help shows every command.
#include "cli/db/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(CommandTable, EveryRowsNeedsAgreeWithItsOptions)
{
    std::set<std::string_view> names;
    for (const Command& command : AllCommands()) {
        const std::string name(command.name);
        EXPECT_TRUE(names.insert(command.name).second) << name << " has two rows";
        EXPECT_EQ(FindCommand(command.name), &command) << name;
        const auto takes = [&](std::string_view option) {
            return std::find(command.options.begin(), command.options.end(), option) != command.options.end();
        };
        // Whatever writes holds the store from reading to writing.
        if (command.needs.writeLock || !command.needs.otherLockWith.empty()) {
            EXPECT_TRUE(command.needs.store) << name;
        }
        // --new-file writes, and is an option of the command.
        EXPECT_EQ(command.needs.newFile, takes("new-file")) << name;
        if (command.needs.newFile) {
            EXPECT_TRUE(command.needs.writeLock) << name;
        }
        // The flag that turns the lock around is one of the command's own flags.
        if (!command.needs.otherLockWith.empty()) {
            EXPECT_TRUE(takes(command.needs.otherLockWith)) << name;
            EXPECT_FALSE(OptionNamed(command.needs.otherLockWith).TakesValue()) << name;
        }
        if (command.needs.missingIsEmpty) {
            EXPECT_TRUE(command.needs.writeLock) << name;
        }
        for (std::string_view option : command.options)
            EXPECT_NE(std::ranges::find(OptionNamed(option).names, option), OptionNamed(option).names.end())
                << name << " --" << option;
        EXPECT_TRUE(command.help.starts_with("  " + name + " ") || command.help.starts_with("  " + name + "\n"))
            << name;
        EXPECT_TRUE(command.help.ends_with("\n")) << name;
    }
    EXPECT_EQ(FindCommand("frobnicate"), nullptr);
}

} // namespace
