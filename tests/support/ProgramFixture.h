#pragma once
// Starts the real program, App and MainFrame, in a fresh temporary working directory that
// holds the data.z20 a test wants, with every message box recorded and answered, and drives
// it with real Qt events.

#include "design/DesignState.h"
#include "design/DesignWindow.h"
#include "platform/Edit.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/testing/Inside.h"
#include "shell/ProgramHost.h"
#include "tests/support/RecordBytes.h"
#include "text/CodePage.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    /// The bytes of data.z20 to start with; nullopt starts without a file.
    virtual std::optional<std::string> DatabaseBytes() { return std::nullopt; }

    void SetUp() override;
    void TearDown() override;

    /// Starts the program and waits until its frame is the active window (SetUp does it
    /// unless startInSetUp is false).
    void StartProgram();
    /// Starts the program without waiting for its frame: for a program that ends at once.
    bool LaunchProgram();
    /// Ends the program without the exit question (the application object goes).
    void StopProgram();

    MainFrame& Frame() { return *frame; }
    /// The open child window of a class, or null.
    template <class T> T* Find() const { return host.Find<T>(); }
    /// Chooses a menu entry with its command through the real menu action.
    void ChooseMenu(int command);

    /// The Qt widget of a control or window.
    static QWidget* Widget(const platform::Window& window)
    {
        return platform::inside::TopWidget(window);
    }
    static QWidget* Client(const platform::Window& window)
    {
        return platform::inside::ClientWidget(window);
    }
    /// Clicks into an edit, selects all, types the text and presses one key (Tab unless told).
    static void Type(platform::Edit& field, const std::string& utf8, Qt::Key then = Qt::Key_Tab);
    static void Key(platform::Window& control, Qt::Key key, Qt::KeyboardModifiers mods = {});
    static void Click(platform::Window& control);
    /// A left click at client coordinates of a window.
    static void ClickClient(platform::Window& window, int x, int y);
    static std::string TextOf(const platform::Window& control);
    /// Waits for the window's first paint, then lets the events it left run.
    static void WaitForPaint(platform::Window& window, int milliseconds = 3000);
    /// The centre of a title-bar button of a child, found the way the style lays it out.
    static QPoint TitleButton(QMdiSubWindow* sub, QStyle::SubControl control);

    /// Expects exactly one box, the question the end asks when the database could not be
    /// saved: OK and Storno, the cause (UTF-8) under its first line.
    void ExpectCannotSaveBox(const std::string& cause) const;

    std::string Dir() const { return host.Dir().string(); }
    /// The names in the scratch directory, hidden ones included.
    std::set<std::string> DirEntries() const;
    std::string FileBytes(const std::string& name = "data.z20") const;
    void WriteFile(const std::string& bytes, const std::string& name = "data.z20") const;

    ProgramHost host{"zunda", "zunda-test"};
    std::vector<platform::MessageBoxRecord>& boxes = host.boxes;
    std::deque<int>& answers = host.answers; ///< answers of the coming boxes; IDOK (or IDYES) when empty
    bool startInSetUp = true;

    MainFrame* frame = nullptr;
};

/// Types text with real key events, one per character; unlike QTest::keyClicks it takes
/// any character, accented ones included.
void SendText(QWidget* widget, const QString& text);

/// Driver names sorted, with a-z counted as A-Z: the way the list and the database are the
/// same drivers (storing a name in other letter case keeps the list entry's old text).
inline std::vector<std::string> FoldedNames(std::vector<std::string> names)
{
    for (std::string& name : names)
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    std::sort(names.begin(), names.end());
    return names;
}
/// The UTF-8 form of Windows-1250 bytes and back, for readable assertions.
inline std::string U8(const std::string& ansi) { return codepage::AnsiToUtf8(ansi); }
inline std::string Ansi(const std::string& utf8) { return codepage::Utf8ToAnsi(utf8); }
