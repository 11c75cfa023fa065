#pragma once
// The driver window: the database of drivers, the current driver's name and nine
// parameters, storing and removing drivers, and the choice of 90 dB as reference level.

#include "core/SpeakerDatabase.h"
#include "design/DesignWindow.h"
#include "design/FieldEdit.h"
#include "files/DatabaseLock.h"
#include "platform/ComboBox.h"
#include "platform/Controls.h"
#include "speaker/DatabaseFile.h"

#include <array>
#include <string_view>

class SpeakerWindow : public DesignWindow {
public:
    /// Control ids. The name field is 144; fs, Qts and Vas have ids of their own, and
    /// Pmax to Xmax share one, as the window tells its fields apart by pointer.
    static constexpr int listId = 162, use90dBId = 163, storeId = 164, removeId = 165;
    static constexpr int nameFieldId = 144, fsFieldId = 141, QtsFieldId = 142, VasFieldId = 143,
                         sharedFieldId = 160;

    explicit SpeakerWindow(platform::Window* parent);
    ~SpeakerWindow() override;

    FieldEdit* nameField = nullptr;
    /// fs, Qts, Vas, Pmax, sensitivity, Rdc, Znom, Sd, Xmax.
    std::array<FieldEdit*, 9> parameterFields{};
    platform::ComboBox* speakerList = nullptr;
    SpeakerDatabase database;
    platform::CheckBox* use90dBBox = nullptr;
    platform::Static* countText = nullptr;
    /// Index of the item FindSpeaker found last; kept when nothing matches. Wide enough
    /// for any size of database.
    int foundIndex = -1;
    /// What the load found data.z20 to be, for the saves at the end.
    DatabaseFile databaseFile;
    /// Shared hold on the database's directory for as long as the program runs.
    files::DatabaseLock databaseLock;

    void SetUp() override;
    bool MayClose() override;
    void Paint(platform::DeviceContext& dc) override;
    void Apply() override;
    void OnCommand(int id, int code) override;
    platform::HGDIOBJ OnCtlColor(platform::DeviceContext& dc, platform::Control& control,
                                 int kind) override;

    /// The record of the last item whose name matches, or null.
    const SpeakerRecord* FindSpeaker(std::string_view name);
    void ReadFields();
    void ShowFields();
    void ShowCount();
    /// Tells the graphs and the enclosure window that the driver changed.
    void AnnounceChange();
    /// Chooses the list entry of that name (Windows-1250) as a user chooses it from the
    /// list; false when the list has no such entry.
    bool ChooseDriver(std::string_view name);
    /// Ticks or clears the 90 dB box as a click on it does; nothing when it is so already.
    void SetUse90dB(bool on);
    /// Deletes the selected entry of speakerList and makes its neighbour current.
    void DropSelectedEntry();
    void CodeWordMessage();
    /// Turns a stored text back in place: 3 added to each byte up to its terminator.
    static void RestoreText(char* text);

private:
    void StoreDriver();
    void RemoveDriver();
    /// Makes the driver of the selected entry current, shows it and tells the others.
    void ChooseSelectedEntry();
};
