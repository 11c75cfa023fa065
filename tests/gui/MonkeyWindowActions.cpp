// The monkey's actions on windows: the menu, the close boxes, clicks into the plots, the
// bass-reflex scroll bar, the memory slots and the end of the program.
#include "MonkeyFixture.h"

#include "enclosure/EnclosureWindow.h"
#include "graphs/BassReflexResponseGraph.h"
#include "platform/Application.h"
#include "resources/ProgramResources.h"
#include "resources/Texts.h"
#include "files/testing/Faults.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <memory>


void MonkeyTest::OpenWindow()
{
    const int commands[] = {cmSpeaker, cmEnclosure, cmAlignmentGraph, cmClosedResponse,
                            cmReflexResponse, cmPortLength, cmAbout};
    const int command = commands[Pick(int(std::size(commands)))];
    Note("menu " + std::to_string(command));
    const std::vector<DesignWindow*> before = OpenWindows();
    ChooseMenu(command);
    if (command == cmAbout)
        return;
    // A closed window opens; an open one stays as it was, with no second one beside it.
    const std::vector<DesignWindow*> after = OpenWindows();
    const auto hasId = [command](const std::vector<DesignWindow*>& windows) {
        return std::count_if(windows.begin(), windows.end(),
                             [command](DesignWindow* w) { return w->windowId == command; });
    };
    if (hasId(after) != 1 || (hasId(before) == 1 && after != before))
        faults += "[menu " + std::to_string(command) + " did not leave one window of its kind] ";
}

void MonkeyTest::CloseWindow()
{
    const std::vector<DesignWindow*> open = OpenWindows();
    if (Chance(0.5)) {
        // Ctrl+F6 walks to another window, Ctrl+F4 closes the active one.
        for (int n = Pick(3); n > 0; --n) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : Widget(*frame);
            QTest::keyClick(target, Qt::Key_F6, Qt::ControlModifier);
        }
        platform::Window* active = frame->ActiveChild();
        Note("Ctrl+F4 on " + (active ? Describe(*active) : std::string("nothing")));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : Widget(*frame);
        // Taken now: a closed window's object is gone after the key.
        auto* design = dynamic_cast<DesignWindow*>(active);
        const bool closable = design && design->closable;
        QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier);
        const std::vector<DesignWindow*> after = OpenWindows();
        if (closable && std::find(after.begin(), after.end(), design) != after.end())
            faults += "[Ctrl+F4 left the active window open] ";
        return;
    }
    DesignWindow* window = open[std::size_t(Pick(int(open.size())))];
    auto* sub = qobject_cast<QMdiSubWindow*>(Widget(*window));
    ASSERT_NE(sub, nullptr);
    const bool closable = window->closable != 0;
    Note("close box of " + Describe(*window));
    QTest::mouseClick(sub, Qt::LeftButton, {}, TitleButton(sub, QStyle::SC_TitleBarCloseButton));
    const std::vector<DesignWindow*> after = OpenWindows();
    const bool stays = std::find(after.begin(), after.end(), window) != after.end();
    if (stays == closable)
        faults += closable ? "[the close box left a window open] "
                               : "[the close box closed the speaker window] ";
}

void MonkeyTest::ClickPlot()
{
    const std::vector<DesignWindow*> open = OpenWindows();
    DesignWindow* window = open[std::size_t(Pick(int(open.size())))];
    const int w = window->ClientWidth(), h = window->ClientHeight();
    // The plot's edges (10 and 409, 10 and 209) and their neighbours, or anywhere.
    const int xs[] = {0, 9, 10, 11, 408, 409, 410, w - 1};
    const int ys[] = {0, 9, 10, 11, 208, 209, 210, h - 1};
    const int x = std::clamp(Chance(0.3) ? xs[Pick(8)] : Pick(w), 0, w - 1);
    const int y = std::clamp(Chance(0.3) ? ys[Pick(8)] : Pick(h), 0, h - 1);
    Note("click " + Describe(*window) + " at " + std::to_string(x) + "," + std::to_string(y));
    ClickClient(*window, x, y);
}

void MonkeyTest::Scroll()
{
    auto* graph = Find<BassReflexResponseGraph>();
    if (!graph) {
        Note("menu 113 to scroll");
        ChooseMenu(cmReflexResponse);
        return;
    }
    auto* bar = qobject_cast<QScrollBar*>(Widget(*graph->factorScrollBar));
    ASSERT_NE(bar, nullptr);
    const int how = Pick(3);
    if (how == 0) {
        const QAbstractSlider::SliderAction actions[] = {
            QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
            QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
            QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum,
            QAbstractSlider::SliderMove};
        const int action = Pick(int(std::size(actions)));
        Note("scroll action " + std::to_string(actions[action]));
        if (actions[action] == QAbstractSlider::SliderMove)
            bar->setSliderPosition(Pick(101));
        bar->triggerAction(actions[action]);
        return;
    }
    const QPoint at(Pick(bar->width()), bar->height() / 2);
    if (how == 1) {
        Note("click the bar at " + std::to_string(at.x()));
        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        return;
    }
    // Drag the thumb to a place and let it go there.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QPoint thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
            .center();
    Note("drag the thumb from " + std::to_string(thumb.x()) + " to " + std::to_string(at.x()));
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(bar, at);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

void MonkeyTest::UseMemory()
{
    auto* enclosure = Find<EnclosureWindow>();
    if (!enclosure) {
        Note("menu 123 for the memory");
        ChooseMenu(cmEnclosure);
        return;
    }
    const int id = EnclosureWindow::firstRecallId + Pick(8); // Mem 1..4, then Vlož 1..4
    platform::Control* button = ControlWithId(*enclosure, id);
    ASSERT_NE(button, nullptr);
    const bool recall = id < EnclosureWindow::firstStoreId;
    Note((recall ? "recall slot " : "store slot ")
         + std::to_string(recall ? id - EnclosureWindow::firstRecallId
                                 : id - EnclosureWindow::firstStoreId));
    Click(*button);
}

void MonkeyTest::Exit()
{
    const std::string before = FileBytes();
    const std::string wanted = Serialized(speaker->database);
    // Half of the exits find the disk failing at some step of the save, once or for good.
    const bool fault = Chance(0.5);
    const int nth = 1 + Pick(7);
    const bool persistent = Chance(0.5);
    auto calls = std::make_shared<int>(0);
    if (fault)
        files::SetFileFaultHook([calls, nth, persistent](files::FileOp) {
            ++*calls;
            return persistent ? *calls >= nth : *calls == nth;
        });
    const std::size_t seen = boxes.size();
    const bool byMenu = Chance(0.8);
    Note(std::string(byMenu ? "menu Exit" : "frame close box") +
         (fault ? ", save fails at step " + std::to_string(nth) + (persistent ? " on" : " once")
                : std::string()));
    if (byMenu)
        ChooseMenu(cmExit);
    else
        Widget(*frame)->close();
    files::SetFileFaultHook({});

    bool asked = false;
    for (std::size_t i = seen; i < boxes.size(); ++i)
        asked = asked || boxes[i].text.starts_with(text::cannotSavePrefix);
    const std::string after = FileBytes();
    if (!asked && after != wanted)
        faults += "[a save without a word did not write the database] ";
    if (asked && after != before && after != wanted)
        faults += "[a failed save left a file that is neither old nor new] ";
    if (!platform::QuitPosted()) {
        ++refusedExits;
        if (!asked)
            faults += "[exit neither ended nor asked] ";
        if (!Widget(*frame)->isVisible())
            faults += "[a refused exit hid the frame] ";
        return;
    }

    // The program ended; a fresh start must load exactly what the file holds.
    StopProgram();
    if (platform::GetGdiStats().Live() != gdiBase.Live())
        faults += "[drawing objects outlived the program] ";
    ASSERT_NO_FATAL_FAILURE(Start());
    ++restarts;
    if (Records(speaker->database) != Records(after))
        faults += "[a fresh start did not load the saved file] ";
}
