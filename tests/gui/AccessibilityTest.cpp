// Every control and child window has a name that assistive technology can read.
#include "tests/support/ProgramFixture.h"

#include "resources/ProgramResources.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLabel>

#include <map>
#include <set>

namespace {

class AccessibilityTest : public ProgramTest {
protected:
    std::optional<std::string> DatabaseBytes() override { return RecordBytes("ARN-312-00/8"); }

    static std::string NameOf(QWidget* widget)
    {
        // On Linux Qt reports a drop-down list's current entry as its name and leaves the
        // label to relations; the name we give it is the widget's own.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->accessibleName().toStdString();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name).toStdString() : std::string();
    }
};

} // namespace

TEST_F(AccessibilityTest, EveryControlAndWindowHasItsCzechName)
{
    for (int command : {cmEnclosure, cmAlignmentGraph, cmClosedResponse, cmReflexResponse, cmPortLength})
        ChooseMenu(command);

    std::set<std::string> windows;
    std::map<std::string, int> controls;
    for (platform::Window* child : frame->Children()) {
        windows.insert(NameOf(Widget(*child)));
        for (platform::Window* control : child->Children()) {
            QWidget* widget = Widget(*control);
            if (!qobject_cast<QLabel*>(widget) || !control->AccessibleName().empty())
                ++controls[NameOf(widget)];
        }
    }
    const std::set<std::string> titles = {
        "Parametry reproduktoru", "Ozvučnice", "fc,Qtc = F(Vb) uzavřený box",
        "p,y = F(f) uzavřený box, p=97dB", "p,y = F(f) bassreflex, p=97dB",
        "l = F(fb),Vb,Sb  bassreflex"};
    EXPECT_EQ(windows, titles);

    for (const char* name :
         {"Seznam reproduktorů", "Název reproduktoru", "Rezonanční frekvence",
          "Celkový činitel jakosti", "Ekvivalentní objem", "Max.příkon", "Citlivost", "Rdc",
          "Jmen.impedance", "Plocha membrány", "Max.výchylka", " 90 dB/1m", "Uložit do databáze",
          "Vyjmout", "Vb", "fc", "Qtc", "fb", "Sb", "Mem 1", "Mem 4", "Vlož do Mem 1",
          "Vlož do Mem 4", "Činitel sladění"})
        EXPECT_EQ(controls[name], 1) << name;
    EXPECT_EQ(controls.count(""), 0u) << "a control without a name";
}
