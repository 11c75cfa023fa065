#pragma once
// The designs of the open project and the undo history of every edit to them. Each edit
// is a command on the undo stack; the window redraws from the signals.

#include "studio/StudioDesign.h"

#include <QObject>
#include <QUndoStack>

#include <vector>

class StudioDocument : public QObject {
    Q_OBJECT
public:
    explicit StudioDocument(QObject* parent = nullptr);

    const std::vector<StudioDesign>& Designs() const { return designs; }
    int Current() const { return current; }
    void SetCurrent(int index);
    QUndoStack& Undo() { return undo; }

    /// Each edit is undoable. Edits of one design in a row through the same field merge
    /// into one step, so that holding an arrow key is one undo. False where the edit
    /// cannot be made (a ninth design, the last one removed).
    bool Add(const StudioDesign& design);
    bool Duplicate(int index);
    bool Remove(int index);
    void Change(int index, const StudioDesign& after, int field = -1);

    /// Replaces everything without history: a project opened, or a new one.
    void Reset(std::vector<StudioDesign> designs);
    /// True when the designs differ from those last opened or saved.
    bool Modified() const { return !undo.isClean(); }
    void MarkSaved() { undo.setClean(); }

    // What the commands do; not for the window.
    void Put(int index, const StudioDesign& design);
    void InsertAt(int index, const StudioDesign& design);
    void EraseAt(int index);

signals:
    /// Any design changed, was added or removed.
    void DesignsChanged();
    void CurrentChanged(int index);

private:
    std::vector<StudioDesign> designs;
    int current = 0;
    QUndoStack undo;
};
