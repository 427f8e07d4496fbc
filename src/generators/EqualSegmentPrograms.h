#pragma once
// The equal-segment editor's working copy of the edit data's program slots
// and settings records, and its list of equal-segment programs (number and
// memo, one entry per program, one of them selected). List operations work
// on program numbers: an entry is found by its number, never by where it
// stands in the list.
#include "generators/codec/EqualSegmentProgram.h"

#include <QList>
#include <QString>

class CEqualSegmentPrograms {
public:
    using Slots = CEqualSegmentProgram::Slots;

    struct Entry {
        int number = 0;
        QString memo;
        bool operator==(const Entry&) const = default;
    };

    // Finds and rebuilds the equal-segment programs among the slots (those
    // whose values the editor accepts are rewritten in the generator's
    // form) and lists every recognised one in number order, the last one
    // selected. pulseMin and pulseMax bound a home shift in pulses.
    void ListRecognised(int pulseMin, int pulseMax);

    const QList<Entry>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    // The selected entry's number; -1 when none is selected.
    int SelectedNumber() const;
    void Select(int index);
    int IndexOf(int number) const;

    // Whether number k is listed or its slot holds a program.
    bool IsTaken(int k) const;
    // Removes the entry of number k (the selection follows its entry; a
    // removed selected entry leaves nothing selected).
    void RemoveNumber(int k);
    void AppendAndSelect(int k, const QString& memo);

    // New program k: listed and selected, its program slot emptied.
    void New(int k, const QString& memo);
    // Renumbers program old as k: both slots of the old number are emptied,
    // so no record stays behind at a number that has no program.
    void Change(int old, int k, const QString& memo);
    // Copy to k: listed and selected; its texts follow at the next write-back.
    void Copy(int k, const QString& memo);
    // Deletes program number: unlisted, both slots emptied.
    void Delete(int number);

    // Marks every recognised program that is not yet marked with "*" before
    // its program text and its settings record.
    void MarkRecognised();

    Slots m_astrProgram;  // program texts, index = program number
    Slots m_astrMemo;     // settings records of the same numbers

private:
    QList<Entry> m_entries;
    int m_selected = -1;
};
