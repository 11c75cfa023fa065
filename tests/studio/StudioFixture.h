#pragma once
// The studio's window on a database of its own in a fresh directory, shown and active,
// with zunda-plot beside it as a process on the same files.

#include "studio/DriverStore.h"
#include "studio/StudioTranslation.h"
#include "studio/StudioWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class StudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh window on the test's database, shown and active.
    std::unique_ptr<StudioWindow> OpenWindow();
    /// zunda-plot in the test's directory.
    CommandRun Plot(const std::vector<std::string>& arguments) const;
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string Read(const std::string& path);
    /// The action of that object name in the window.
    static QAction* Action(StudioWindow& window, const char* name);
    /// Presses the keys on whatever holds the focus, as a user would.
    static void Keys(QWidget* widget, const QString& text);

    std::string dir;
    /// The window speaks the desktop's language, as the program does.
    StudioTranslators translators;
    DriverStore store;
    std::unique_ptr<StudioWindow> window;
};

/// Comma-separated text as rows of cells.
std::vector<std::vector<std::string>> CsvRows(const std::string& text);
/// A cell as a number; NaN for an empty one.
double Cell(const std::string& text);
