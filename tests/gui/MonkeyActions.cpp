// The monkey's actions on the speaker window and its fields: each picks its target and its
// input from the seeded generator and acts through real key and mouse events.
#include "MonkeyFixture.h"

#include "enclosure/EnclosureWindow.h"
#include "core/NumberText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>

#include <cmath>

namespace {

// Texts at the edges of what the fields take, names that exist in other letter case, the
// example's name, accents, characters Windows-1250 lacks, and the Xmax code word.
const char* const edgeTexts[] = {
    "", "0", "-5", "1e39", "1E$A", "nan", "250", "0.1", "80", "22", "0.59", "0.6", "1000",
    "999.9", "199.99", "1E-45", "1e-38", "3.4E38", "1E$-A", "-0", ".", "+", "1E", "E5", "$A",
    "1234.5678", "0.123456789", "12345678901234567890123", " ", "   ", " 80", "80 ", "0x10",
    "Ščřžýáíéůúňťď", "ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY", "příliš", "中文", "€ß´", "😀",
    "zvuk42", "BASS 15´´(PŘÍKLAD)", "KEF B139", "kef b139", "mixed case", "MIXED CASE",
    "ARN-312-00/8", "NINETEEN CHARACTERS", "NINETEEN CHARACTERS AND MORE", "Šťastný žluť",
};

const char* const textPieces[] = {
    "0", "1", "2", "3", "5", "7", "9", ".", "-", "+", "e", "E", "$", "A", "F", "a", "x", "Z",
    " ", "š", "č", "ř", "ž", "ý", "á", "í", "é", "ů", "Ě", "Š", "Č", "Ř", "Ž", "Ý", "´", "€",
    "中", "/", "(",
};

constexpr Qt::Key anyKeys[] = {
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up,
    Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
};
constexpr Qt::Key listKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                                Qt::Key_PageUp, Qt::Key_PageDown};

std::string KeyName(Qt::Key key)
{
    return QKeySequence(key).toString().toStdString();
}

} // namespace

std::string MonkeyTest::RandomText()
{
    const int kind = Pick(10);
    if (kind < 4)
        return edgeTexts[Pick(int(std::size(edgeTexts)))];
    if (kind < 7) {
        // A number as a person might type it.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 4)(rng));
        const int decimals = Pick(4);
        return FixedText(Chance(0.1) ? -magnitude : magnitude, 0, decimals);
    }
    std::string text;
    for (int n = Pick(24); n > 0; --n)
        text += textPieces[Pick(int(std::size(textPieces)))];
    return text;
}

void MonkeyTest::TypeIntoField()
{
    std::vector<std::pair<FieldEdit*, std::string>> fields;
    fields.push_back({speaker->nameField, "name"});
    const char* const names[] = {"fs", "Qts", "Vas", "Pmax", "sens", "Rdc", "Znom", "Sd", "Xmax"};
    for (std::size_t i = 0; i < speaker->parameterFields.size(); ++i)
        fields.push_back({speaker->parameterFields[i], names[i]});
    if (auto* enclosure = Find<EnclosureWindow>()) {
        const char* const boxNames[] = {"Vb", "fc", "Qtc", "fb", "Sb"};
        for (std::size_t i = 0; i < enclosure->fields.size(); ++i)
            fields.push_back({enclosure->fields[i], boxNames[i]});
    }
    // The name field gets a third of the texts, so that new drivers get stored too.
    const auto& [field, name] = fields[Chance(0.3) ? 0 : std::size_t(Pick(int(fields.size())))];
    const std::string text = RandomText();
    const Qt::Key ends[] = {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape,
                            Qt::Key_unknown};
    const Qt::Key then = ends[Pick(int(std::size(ends)))];
    Note("type [" + text + "] into " + name + " then " +
         (then == Qt::Key_unknown ? std::string("nothing") : KeyName(then)));
    Type(*field, text, then);
}

void MonkeyTest::PressKey()
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = Widget(*frame);
    Qt::Key key = anyKeys[Pick(int(std::size(anyKeys)))];
    // Space would open the list's popup, which no later event would close.
    if (qobject_cast<QComboBox*>(target) && key == Qt::Key_Space)
        key = Qt::Key_Down;
    platform::Window* owner = platform::inside::OwnerOf(target);
    Note("key " + KeyName(key) + " on " + (owner ? Describe(*owner) : std::string("no window")));
    QTest::keyClick(target, key);
}

void MonkeyTest::ChooseDriver()
{
    platform::ComboBox& list = *speaker->speakerList;
    auto* combo = qobject_cast<QComboBox*>(Widget(list));
    ASSERT_NE(combo, nullptr);
    // The list takes the focus first, as a click on it would.
    list.SetFocus();
    if (Chance(0.5) && combo->count() > 0) {
        const int entry = Pick(combo->count());
        Note("choose entry " + std::to_string(entry) + " [" + U8(list.GetString(entry)) + "]");
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        return;
    }
    const Qt::Key key = listKeys[Pick(int(std::size(listKeys)))];
    Note("key " + KeyName(key) + " on the list");
    QTest::keyClick(combo, key);
}

void MonkeyTest::ClickSpeakerButton(int id)
{
    platform::Control* button = ControlWithId(*speaker, id);
    ASSERT_NE(button, nullptr);
    Note(id == SpeakerWindow::storeId ? "store" : "remove");
    Click(*button);
}

void MonkeyTest::Click90dB()
{
    Note("click 90 dB");
    Click(*speaker->use90dBBox);
}
