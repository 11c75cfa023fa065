#include "platform/ComboBox.h"

#include "platform/ControlPlacement.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QAbstractItemView>
#include <QListView>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

class ComboWidget : public QComboBox, public Owned {
public:
    ComboWidget(Window* window, QWidget* parent) : QComboBox(parent) { owner = window; }

protected:
    // A wheel turned while the pointer merely passes over the list must not choose
    // another driver, and with it change the whole design: the list takes the wheel only
    // once the user has given it the focus, and otherwise hands it on to what lies below.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

// The order of the platform's case-insensitive compare (Unicode case folding, then the
// shorter text first), worked out once for every Windows-1250 byte: each byte gets the
// rank of its folded character. Bytes that do not stand for one character rank 0 and
// send a comparison to QString.
struct ByteRanks {
    std::array<std::uint8_t, 256> rank{};

    ByteRanks()
    {
        std::array<char16_t, 256> folded{};
        std::vector<char16_t> distinct;
        for (int b = 1; b < 256; ++b) {
            const QString text = FromAnsi(std::string(1, char(b)));
            if (text.size() != 1)
                continue;
            folded[std::size_t(b)] = char16_t(text.at(0).toCaseFolded().unicode());
            distinct.push_back(folded[std::size_t(b)]);
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (int b = 1; b < 256; ++b)
            if (folded[std::size_t(b)] != 0)
                rank[std::size_t(b)] = std::uint8_t(
                    1 + (std::lower_bound(distinct.begin(), distinct.end(), folded[std::size_t(b)])
                         - distinct.begin()));
    }
};

const ByteRanks& Ranks()
{
    static const ByteRanks ranks;
    return ranks;
}

// <0, 0 or >0 as a sorts before, with or after b.
int CompareNames(std::string_view a, std::string_view b)
{
    const auto& rank = Ranks().rank;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const std::uint8_t ra = rank[static_cast<unsigned char>(a[i])];
        const std::uint8_t rb = rank[static_cast<unsigned char>(b[i])];
        if (ra == 0 || rb == 0)
            return QString::compare(FromAnsi(a), FromAnsi(b), Qt::CaseInsensitive);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

/// The entries of a drop-down list as the Windows-1250 bytes they were given, all in one
/// block of memory: a list of a million drivers must not cost a Qt string each. Qt sees
/// each text only while it draws it.
class NameListModel : public QAbstractListModel {
public:
    explicit NameListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(order.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
            return FromAnsi(Text(index.row()));
        return {};
    }

    std::string_view Text(int row) const
    {
        return At(order[std::size_t(row)]);
    }

    int Insert(std::string_view text)
    {
        const std::uint32_t at = Store(text);
        // After the equal ones: a later entry of the same name comes later.
        const auto place = std::upper_bound(order.begin(), order.end(), at,
                                            [this](std::uint32_t a, std::uint32_t b) {
                                                return CompareNames(At(a), At(b)) < 0;
                                            });
        const int row = int(place - order.begin());
        beginInsertRows({}, row, row);
        order.insert(place, at);
        endInsertRows();
        return row;
    }

    void InsertMany(std::size_t count, const std::function<std::string_view(std::size_t)>& text)
    {
        beginResetModel();
        order.reserve(order.size() + count);
        for (std::size_t i = 0; i < count; ++i)
            order.push_back(Store(text(i)));
        SortAll();
        endResetModel();
    }

    void Remove(int row)
    {
        beginRemoveRows({}, row, row);
        order.erase(order.begin() + row);
        endRemoveRows();
    }

private:
    // Each text is its length byte and its bytes. Removed entries leave their bytes.
    std::uint32_t Store(std::string_view text)
    {
        text = text.substr(0, 255);
        const std::uint32_t at = std::uint32_t(pool.size());
        pool.push_back(char(text.size()));
        pool.insert(pool.end(), text.begin(), text.end());
        return at;
    }

    std::string_view At(std::uint32_t at) const
    {
        return std::string_view(pool.data() + at + 1, static_cast<unsigned char>(pool[at]));
    }

    // Sorting compares every name many times: the ranks of its first sixteen bytes sit
    // in two words beside the entry, so that most comparisons read no name at all. Equal
    // texts keep the order in which they came.
    void SortAll()
    {
        struct Key {
            std::uint64_t high, low;
            std::uint32_t at;
            bool exact; ///< the words hold the whole text, every byte ranked
        };
        const auto& rank = Ranks().rank;
        std::vector<Key> keys(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string_view text = At(order[i]);
            Key& key = keys[i];
            key = {0, 0, order[i], text.size() <= 16};
            for (std::size_t k = 0; k < 16; ++k) {
                std::uint8_t r = 0;
                if (k < text.size()) {
                    r = rank[static_cast<unsigned char>(text[k])];
                    key.exact = key.exact && r != 0;
                }
                (k < 8 ? key.high : key.low) |= std::uint64_t(r) << (8 * (7 - k % 8));
            }
        }
        std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
            if (a.exact && b.exact) {
                if (a.high != b.high)
                    return a.high < b.high;
                if (a.low != b.low)
                    return a.low < b.low;
            } else if (const int c = CompareNames(At(a.at), At(b.at)); c != 0) {
                return c < 0;
            }
            return a.at < b.at;
        });
        for (std::size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].at;
    }

    std::vector<char> pool;
    std::vector<std::uint32_t> order; ///< where each shown entry's text starts in pool
};

ComboBox::ComboBox(Window* parent, int id, int x, int y, int w, int h)
    : Control(parent, id, "", x, y, w, h)
{
}

bool ComboBox::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* combo = new ComboWidget(this, parentWidget);
    auto* model = new NameListModel(combo);
    combo->setModel(model);
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Every row is one line of text: the list never measures all its rows.
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    const int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
    combo->setMaxVisibleItems(std::max(1, (Attr.h - combo->sizeHint().height()) / rowHeight));
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo](int) {
        if (combo->owner)
            NotifyParent(CBN_SELCHANGE);
    });
    const int height = std::min(Attr.h, combo->sizeHint().height());
    Place(*this, Parent(), combo, Attr.x, Attr.y, Attr.w, height);
    Native()->comboModel = model;
    return true;
}

int ComboBox::AddString(std::string_view text)
{
    NameListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return -1;
    auto* combo = static_cast<QComboBox*>(TopWidget(*this));
    const int selected = combo->currentIndex();
    const int place = model->Insert(text);
    if (selected < 0)
        combo->setCurrentIndex(-1);
    return place;
}

void ComboBox::AddStrings(std::size_t count, const std::function<std::string_view(std::size_t)>& text)
{
    NameListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return;
    model->InsertMany(count, text);
    static_cast<QComboBox*>(TopWidget(*this))->setCurrentIndex(-1);
}

void ComboBox::AddStrings(const std::vector<std::string>& texts)
{
    AddStrings(texts.size(), [&texts](std::size_t i) { return std::string_view(texts[i]); });
}

int ComboBox::DeleteString(int index)
{
    NameListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model || index < 0 || index >= model->rowCount())
        return -1;
    model->Remove(index);
    return model->rowCount();
}

int ComboBox::GetCount() const
{
    return Native() && Native()->comboModel ? Native()->comboModel->rowCount() : 0;
}

std::string ComboBox::GetString(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return std::string(Native()->comboModel->Text(index));
}

int ComboBox::GetSelIndex() const
{
    auto* combo = qobject_cast<QComboBox*>(TopWidget(*this));
    return combo ? combo->currentIndex() : -1;
}

int ComboBox::SetSelIndex(int index)
{
    auto* combo = qobject_cast<QComboBox*>(TopWidget(*this));
    if (!combo || index < -1 || index >= combo->count())
        return -1;
    combo->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetText() const { return GetString(GetSelIndex()); }

} // namespace platform
