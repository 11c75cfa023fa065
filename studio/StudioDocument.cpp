#include "studio/StudioDocument.h"

#include <QCoreApplication>
#include <QUndoCommand>

#include <algorithm>

namespace {

class ChangeCommand : public QUndoCommand {
public:
    ChangeCommand(StudioDocument& document, int index, StudioDesign before, StudioDesign after, int field)
        : document(document), index(index), before(std::move(before)), after(std::move(after)), field(field)
    {
        setText(QCoreApplication::translate("StudioDocument", "Edit design"));
    }
    void undo() override { document.Put(index, before); }
    void redo() override { document.Put(index, after); }
    int id() const override { return field < 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ChangeCommand*>(other);
        if (next->index != index || next->field != field)
            return false;
        after = next->after;
        return true;
    }

private:
    StudioDocument& document;
    int index;
    StudioDesign before, after;
    int field;
};

class InsertCommand : public QUndoCommand {
public:
    InsertCommand(StudioDocument& document, int index, StudioDesign design, const QString& text)
        : document(document), index(index), design(std::move(design))
    {
        setText(text);
    }
    void undo() override { document.EraseAt(index); }
    void redo() override { document.InsertAt(index, design); }

private:
    StudioDocument& document;
    int index;
    StudioDesign design;
};

class RemoveCommand : public QUndoCommand {
public:
    RemoveCommand(StudioDocument& document, int index)
        : document(document), index(index), design(document.Designs()[std::size_t(index)])
    {
        setText(QCoreApplication::translate("StudioDocument", "Remove design"));
    }
    void undo() override { document.InsertAt(index, design); }
    void redo() override { document.EraseAt(index); }

private:
    StudioDocument& document;
    int index;
    StudioDesign design;
};

} // namespace

StudioDocument::StudioDocument(QObject* parent) : QObject(parent)
{
    designs.push_back(NewDesign(0));
}

void StudioDocument::SetCurrent(int index)
{
    index = std::clamp(index, 0, int(designs.size()) - 1);
    if (index == current)
        return;
    current = index;
    emit CurrentChanged(current);
}

bool StudioDocument::Add(const StudioDesign& design)
{
    if (int(designs.size()) >= maxDesigns)
        return false;
    undo.push(new InsertCommand(*this, int(designs.size()), design, tr("Add design")));
    return true;
}

bool StudioDocument::Duplicate(int index)
{
    if (int(designs.size()) >= maxDesigns || index < 0 || index >= int(designs.size()))
        return false;
    StudioDesign copy = designs[std::size_t(index)];
    copy.colour = PlaceColour(int(designs.size()));
    if (!copy.label.empty())
        copy.label += tr(" (copy)").toStdString();
    undo.push(new InsertCommand(*this, index + 1, copy, tr("Duplicate design")));
    return true;
}

bool StudioDocument::Remove(int index)
{
    if (designs.size() <= 1 || index < 0 || index >= int(designs.size()))
        return false;
    undo.push(new RemoveCommand(*this, index));
    return true;
}

void StudioDocument::Change(int index, const StudioDesign& after, int field)
{
    if (index < 0 || index >= int(designs.size()) || designs[std::size_t(index)] == after)
        return;
    undo.push(new ChangeCommand(*this, index, designs[std::size_t(index)], after, field));
}

void StudioDocument::Reset(std::vector<StudioDesign> replacement)
{
    if (replacement.empty())
        replacement.push_back(NewDesign(0));
    undo.clear();
    designs = std::move(replacement);
    current = 0;
    emit DesignsChanged();
    emit CurrentChanged(current);
}

void StudioDocument::Put(int index, const StudioDesign& design)
{
    designs[std::size_t(index)] = design;
    if (current != index) {
        current = index;
        emit CurrentChanged(current);
    }
    emit DesignsChanged();
}

void StudioDocument::InsertAt(int index, const StudioDesign& design)
{
    designs.insert(designs.begin() + index, design);
    current = index;
    emit DesignsChanged();
    emit CurrentChanged(current);
}

void StudioDocument::EraseAt(int index)
{
    designs.erase(designs.begin() + index);
    current = std::min(current, int(designs.size()) - 1);
    emit DesignsChanged();
    emit CurrentChanged(current);
}
