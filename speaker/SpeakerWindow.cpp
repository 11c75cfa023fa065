#include "speaker/SpeakerWindow.h"

#include "core/BoxCalc.h"
#include "core/NumberText.h"
#include "design/DesignState.h"
#include "files/SetCommit.h"
#include "platform/MessageBox.h"
#include "resources/ProgramResources.h"
#include "resources/Texts.h"

#include <cstring>
#include <string>

namespace {

// The ids of the ten fields lie here.
constexpr int firstFieldId = SpeakerWindow::fsFieldId, lastFieldId = SpeakerWindow::sharedFieldId;
constexpr std::size_t nameLength = 19, parameterLength = 7;

constexpr int parameterIds[9] = {SpeakerWindow::fsFieldId, SpeakerWindow::QtsFieldId,
    SpeakerWindow::VasFieldId, SpeakerWindow::sharedFieldId, SpeakerWindow::sharedFieldId,
    SpeakerWindow::sharedFieldId, SpeakerWindow::sharedFieldId, SpeakerWindow::sharedFieldId,
    SpeakerWindow::sharedFieldId};

struct Label { int x, y; const char* text; };

constexpr Label labels[] = {
    {10, 40, text::labelName}, {10, 73, text::labelFs}, {10, 103, text::labelQts},
    {10, 133, text::labelVas}, {10, 163, text::labelPmax}, {10, 193, text::labelSensitivity},
    {10, 223, text::labelRdc}, {10, 253, text::labelZnom}, {10, 283, text::labelSd},
    {10, 313, text::labelXmax},
    {260, 73, "Hz"}, {260, 103, "-"}, {260, 133, "l"}, {260, 163, "W"}, {260, 193, "dB/1m"},
    {260, 223, "ohm"}, {260, 253, "ohm"}, {260, 283, "cm"},
    {280, 280, "2"}, // the exponent of cm2
    {260, 313, "mm"},
};

// The hidden message is kept with 3 taken off every byte, so that it does not show in
// the program file.
constexpr char storedCodeWord[] = "wsrh1/";
constexpr char storedCodeText[] = ">\x9A\x1Ds\xDEj\x1D_bak^\x1D""ebwhv\x1D""eo^gb";
constexpr char storedCodeTitle[] = "Wrka^7\x1Dq^gbjpqs\xEA";

std::string Restored(const char* stored)
{
    char buffer[32] = {};
    std::strncpy(buffer, stored, sizeof buffer - 1);
    SpeakerWindow::RestoreText(buffer);
    return buffer;
}

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

} // namespace

SpeakerWindow::SpeakerWindow(platform::Window* parent) : DesignWindow(parent, text::speakerTitle)
{
    using namespace platform;
    Attr.w = 312;
    Attr.h = 402;
    windowId = cmSpeaker;

    speakerList = new ComboBox(this, listId, 10, 7, 140, 200);
    countText = new Static(this, -1, "", 158, 10, 140, 24);
    new Button(this, storeId, text::storeButton, 8, 338, 208, 32);
    new Button(this, removeId, text::removeButton, 216, 338, 80, 32);
    nameField = new FieldEdit(this, nameFieldId, "", 170, 40, 120, 24, 20);
    nameField->Attr.style |= ES_UPPERCASE;
    for (std::size_t i = 0; i < parameterFields.size(); ++i)
        parameterFields[i] = new FieldEdit(this, parameterIds[i], "", 170, 70 + 30 * int(i), 80,
                                           24, 8);
    use90dBBox = new CheckBox(this, use90dBId, text::use90dBText, 80, 190, 82, 24);

    // Assistive technology reads each field by the label painted beside it.
    speakerList->SetAccessibleName("Seznam reproduktor\xF9"); // Seznam reproduktorů
    nameField->SetAccessibleName(labels[0].text);
    for (std::size_t i = 0; i < parameterFields.size(); ++i)
        parameterFields[i]->SetAccessibleName(labels[i + 1].text);

    designState.speakerOpen = 1;
    designState.use90dB = 0;
}

SpeakerWindow::~SpeakerWindow()
{
    designState.speakerOpen = 0;
    designState.use90dB = 0;
}

void SpeakerWindow::SetUp()
{
    DesignWindow::SetUp();
    // Held until the window goes, so that zunda-db refuses to change the file that this
    // run will write back at its end. A write in progress takes milliseconds and is let
    // finish; one that takes longer is not waited for: the program runs, and takes the
    // lock the moment the writer lets it go (without locks on the file system it runs all
    // the same).
    // A commit of the database with its companion files that a crash cut short is
    // finished while nobody else is at the files, where that can be had at once; else the
    // load below finishes it under the session's lock.
    {
        files::DatabaseLock recovering;
        if (recovering.Acquire(databaseName, files::DatabaseLock::Mode::Exclusive, 0))
            files::FinishInterruptedCommit(databaseName);
    }
    databaseLock.AcquireForSession(databaseName, 2000);
    LoadDatabase(database, *speakerList, databaseFile);
    // The alphabetically first driver becomes current. Only a failed read leaves the
    // list empty, and the program ends then: the design keeps its driver.
    speakerList->SetSelIndex(0);
    if (const SpeakerRecord* found = FindSpeaker(speakerList->GetString(0)))
        designState.speaker = *found;
    ShowFields();
    nameField->nextField = parameterFields[0];
    for (std::size_t i = 0; i + 1 < parameterFields.size(); ++i)
        parameterFields[i]->nextField = parameterFields[i + 1];
    parameterFields.back()->nextField = nameField;
    ShowCount();
}

bool SpeakerWindow::MayClose()
{
    // After a failed read the program ends without writing, and without asking.
    if (databaseFile.loadFailed)
        return true;
    if (SaveDatabase(database, databaseFile, *this))
        return true;
    // The user chose to go on rather than save beside the file.
    if (databaseFile.saveFailure == files::FileFailure::None)
        return false;
    using namespace platform;
    if (MessageBox(this, CannotSaveText(databaseFile), text::exitTitle,
                   MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK)
        return false;
    NoteNotSaved();
    return true;
}

void SpeakerWindow::Paint(platform::DeviceContext& dc)
{
    dc.SetBkMode(platform::TRANSPARENT);
    for (const Label& label : labels)
        dc.TextOut(label.x, label.y, label.text);
}

platform::HGDIOBJ SpeakerWindow::OnCtlColor(platform::DeviceContext& dc, platform::Control&,
                                            int kind)
{
    using namespace platform;
    if (kind == CTLCOLOR_BTN || kind == CTLCOLOR_STATIC) {
        dc.SetBkMode(TRANSPARENT);
        return GetStockObject(LTGRAY_BRUSH);
    }
    return nullptr;
}

void SpeakerWindow::Apply()
{
    ReadFields();
    ShowFields();
}

const SpeakerRecord* SpeakerWindow::FindSpeaker(std::string_view name)
{
    const int index = FindLastMatch(database, name);
    if (index < 0)
        return nullptr;
    foundIndex = index;
    return &database.At(index)->record;
}

void SpeakerWindow::ReadFields()
{
    designState.speaker.SetName(Cut(nameField->GetText(), nameLength));
    for (std::size_t i = 0; i < allParams.size(); ++i) {
        const Param param = allParams[i];
        const std::string typed = Cut(parameterFields[i]->GetText(), parameterLength);
        const ParsedNumber number = ParseNumber(typed);
        if (number.ok && InParamRange(param, number.value))
            ParamField(designState.speaker, param) = number.value;
    }
}

void SpeakerWindow::ShowFields()
{
    if (Cut(parameterFields.back()->GetText(), parameterLength) == Restored(storedCodeWord))
        CodeWordMessage();
    nameField->SetText(designState.speaker.Name());
    for (std::size_t i = 0; i < allParams.size(); ++i) {
        const ParamFormat& format = FormatOf(allParams[i]);
        parameterFields[i]->SetText(FormatNumber(ParamField(designState.speaker, allParams[i]),
                                                 format.width, format.decimals));
    }
}

void SpeakerWindow::CodeWordMessage()
{
    parameterFields.back()->SetText("-");
    platform::MessageBox(nullptr, Restored(storedCodeText), Restored(storedCodeTitle),
                         platform::MB_ICONEXCLAMATION | platform::MB_OK);
}

void SpeakerWindow::RestoreText(char* text)
{
    for (; *text != '\0'; ++text)
        *text = char(static_cast<unsigned char>(*text) + 3);
}

void SpeakerWindow::ShowCount()
{
    countText->SetText(text::countPrefix + std::to_string(database.Count()));
}

void SpeakerWindow::AnnounceChange()
{
    Notify(cmAlignmentGraph, noticeRecalc, 0);
    Notify(cmReflexResponse, noticeRecalc, 0);
    // The bass-reflex graph clears the target when it took the notice; without it the
    // closed box is worked out here, so that the enclosure window shows fresh values.
    if (designState.noticeTarget != 0) {
        CalcClosedBox(designState.speaker, designState.box);
        Notify(enclosureRefresh);
    }
    Notify(cmClosedResponse, noticeRecalc, 0);
    Notify(cmPortLength, noticeRecalc, 0);
}

void SpeakerWindow::OnCommand(int id, int code)
{
    if (id >= firstFieldId && id <= lastFieldId) {
        if (code == platform::EN_KILLFOCUS) {
            Apply();
            AnnounceChange();
        }
        return;
    }
    switch (id) {
    case use90dBId:
        designState.use90dB = use90dBBox->GetCheck() ? 1 : 0;
        AnnounceChange();
        break;
    case storeId:
        StoreDriver();
        break;
    case removeId:
        RemoveDriver();
        break;
    case listId:
        if (code == platform::CBN_SELCHANGE)
            ChooseSelectedEntry();
        else
            DefaultHandling();
        break;
    default:
        break;
    }
}

bool SpeakerWindow::ChooseDriver(std::string_view name)
{
    // The list tells the window of the new selection, and the window finds the driver by
    // the entry's text.
    for (int i = 0; i < speakerList->GetCount(); ++i) {
        if (SpeakerNamesMatch(speakerList->GetString(i), name)) {
            speakerList->SetSelIndex(i);
            speakerList->NotifyParent(platform::CBN_SELCHANGE);
            return true;
        }
    }
    return false;
}

void SpeakerWindow::SetUse90dB(bool on)
{
    if ((use90dBBox->GetCheck() != 0) == on)
        return;
    // An automatic check box ticks itself, then tells its window.
    use90dBBox->SetCheck(on ? 1 : 0);
    use90dBBox->NotifyParent(platform::BN_CLICKED);
}

void SpeakerWindow::StoreDriver()
{
    // What is stored is what the last Apply took into the design.
    if (FindSpeaker(designState.speaker.Name())) {
        database.Replace(foundIndex, SpeakerItem(designState.speaker));
        return;
    }
    database.Append(SpeakerItem(designState.speaker));
    speakerList->SetSelIndex(speakerList->AddString(designState.speaker.Name()));
    ShowCount();
}

void SpeakerWindow::RemoveDriver()
{
    using namespace platform;
    if (database.Count() <= 1) {
        MessageBox(this, text::lastDriverText, text::frameTitle, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (MessageBox(this, text::removeQuestion, text::frameTitle,
                   MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
        return;
    // The selected entry names the driver, whatever has been typed into the name field
    // since, so the list and the database always lose the same name.
    const int position = speakerList->GetSelIndex();
    if (position < 0 || !FindSpeaker(speakerList->GetString(position)))
        return;
    database.RemoveAt(foundIndex);
    DropSelectedEntry();
}

void SpeakerWindow::DropSelectedEntry()
{
    int position = speakerList->GetSelIndex();
    if (position < 0)
        return;
    const int left = speakerList->DeleteString(position);
    if (left <= 0)
        return;
    if (position >= left)
        position = left - 1;
    speakerList->SetSelIndex(position);
    ShowCount();
    ChooseSelectedEntry();
}

void SpeakerWindow::ChooseSelectedEntry()
{
    designState.speaker.SetName(Cut(speakerList->GetText(), nameLength));
    if (const SpeakerRecord* found = FindSpeaker(designState.speaker.Name())) {
        designState.speaker = *found;
        ShowFields();
        AnnounceChange();
    }
}
