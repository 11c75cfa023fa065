#include "platform/Controls.h"

#include "platform/ControlPlacement.h"
#include "platform/QtText.h"
#include "platform/QtWindows.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {

namespace {

class ComboWidget : public QComboBox, public Owned {
public:
    ComboWidget(Window* window, QWidget* parent) : QComboBox(parent) { owner = window; }
};

bool SortsBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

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
    auto* model = new QStringListModel(combo);
    combo->setModel(model);
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return -1;
    const QString entry = FromAnsi(text);
    const QStringList& list = model->stringList();
    const int place =
        int(std::upper_bound(list.begin(), list.end(), entry, SortsBefore) - list.begin());
    auto* combo = static_cast<QComboBox*>(TopWidget(*this));
    const int selected = combo->currentIndex();
    model->insertRows(place, 1);
    model->setData(model->index(place), entry);
    if (selected < 0)
        combo->setCurrentIndex(-1);
    return place;
}

void ComboBox::AddStrings(const std::vector<std::string>& texts)
{
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return;
    QStringList unsorted = model->stringList();
    unsorted.reserve(unsorted.size() + qsizetype(texts.size()));
    for (const std::string& text : texts)
        unsorted.append(FromAnsi(text));
    // Sorting compares every name many times. The folded start of each name sits in one
    // array, so that a comparison reads neighbouring memory instead of two strings lying
    // anywhere on the heap; only names that agree in all of it are compared whole.
    constexpr qsizetype keyLength = 24;
    struct Key {
        std::array<char16_t, keyLength> folded;
        qsizetype index;
    };
    std::vector<Key> keys(std::size_t(unsorted.size()));
    for (qsizetype i = 0; i < unsorted.size(); ++i) {
        Key& key = keys[std::size_t(i)];
        key.folded.fill(0);
        const QString& text = unsorted[i];
        for (qsizetype k = 0; k < keyLength && k < text.size(); ++k)
            key.folded[std::size_t(k)] = char16_t(QChar::toCaseFolded(char32_t(text[k].unicode())));
        key.index = i;
    }
    std::stable_sort(keys.begin(), keys.end(), [&unsorted](const Key& a, const Key& b) {
        if (a.folded != b.folded)
            return a.folded < b.folded;
        const QString& first = unsorted[a.index];
        const QString& second = unsorted[b.index];
        if (first.size() <= keyLength && second.size() <= keyLength)
            return first.size() < second.size();
        return SortsBefore(first, second);
    });
    QStringList list;
    list.reserve(unsorted.size());
    for (const Key& key : keys)
        list.append(unsorted[key.index]);
    auto* combo = static_cast<QComboBox*>(TopWidget(*this));
    model->setStringList(list);
    combo->setCurrentIndex(-1);
}

int ComboBox::DeleteString(int index)
{
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model || index < 0 || index >= model->rowCount())
        return -1;
    model->removeRows(index, 1);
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
    return ToAnsi(Native()->comboModel->stringList().at(index));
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
