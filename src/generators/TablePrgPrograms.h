#pragma once
// The table-program editor's working copy of the edit data's program slots
// and its list of table programs: one entry per program (its slot and memo),
// in the order they were listed, one of them selected. A program is read from
// and written back into the slot it was found in; the number in its text
// does not choose the slot (that number is rewritten to the slot's when the
// program is stored).
#include "generators/codec/TableProgram.h"

#include <QList>
#include <QString>
#include <array>

class CTableProgramCodec;

class CTablePrgPrograms {
public:
    static constexpr int kSlots = 1000;
    using Slots = std::array<QString, kSlots>;

    struct Entry {
        int slot = 0;
        QString memo;
        bool operator==(const Entry&) const = default;
    };

    explicit CTablePrgPrograms(const CTableProgramCodec& codec) : m_codec(codec) {}

    // Lists every table program among the slots in slot order, the last one
    // selected; its rows go to lastRows (empty when none was found).
    void ListTablePrograms(TABLEPARAM_ARRAY& lastRows);

    const QList<Entry>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    void Select(int index);
    // The selected entry's slot; -1 when none is selected.
    int SelectedSlot() const;
    int IndexOf(int slot) const;

    // Whether slot k is listed or holds a program.
    bool IsTaken(int k) const;
    // Takes slot k's entry out of the list (a removed selected entry leaves
    // nothing selected).
    void RemoveSlot(int k);
    void AppendAndSelect(int k, const QString& memo);

    // Writes rows as entry index's program into its slot (no rows: the slot
    // is emptied). An index without entry writes nothing.
    void Store(int index, const TABLEPARAM_ARRAY& rows);
    // Reads entry index's program; false for an index without entry. A slot
    // that holds no table program gives no rows.
    bool Load(int index, TABLEPARAM_ARRAY& rows) const;

    Slots programTexts;

private:
    static bool ValidSlot(int k) { return k >= 0 && k < kSlots; }

    const CTableProgramCodec& m_codec;
    QList<Entry> m_entries;
    int m_selected = -1;
};
