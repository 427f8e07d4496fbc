/*
 * Keeps the editor's copy of the program slots and settings records beside an ordered list of
 * entries, each holding a program number and memo, plus one selected index. ListRecognised
 * rebuilds the list from the slots. New, Change, Copy and Delete then edit the list and slots
 * together by program number. Each of them calls RemoveNumber first, so a number is never listed
 * twice.
 */
#include "generators/EqualSegmentPrograms.h"

#include "generators/codec/EqualSegmentRecogniser.h"

#include <memory>

void CEqualSegmentPrograms::ListRecognised(int pulseMin, int pulseMax)
{
    // The recogniser holds two thousand texts: keep it off the stack.
    auto recogniser = std::make_unique<CEqualSegmentRecogniser>(pulseMin, pulseMax);
    // The slots go to the recogniser and are taken back, because RecogniseAll may rewrite their
    // texts.
    recogniser->m_astrProgram = m_astrProgram;
    recogniser->m_astrMemo = m_astrMemo;
    recogniser->RecogniseAll();
    m_astrProgram = recogniser->m_astrProgram;
    m_astrMemo = recogniser->m_astrMemo;

    // The list is rebuilt from scratch. A slot is listed only when its text is non-empty and
    // parses to a nonzero result, in slot order, which leaves the last one selected. The memo is
    // the text before the first ':', or the whole text when there is none, since left(-1) returns
    // all.
    m_entries.clear();
    m_selected = -1;
    CEqualSegmentProgram probe;
    for (int i = 0; i < CEqualSegmentProgram::SlotCount; ++i) {
        const QString& text = m_astrProgram[static_cast<size_t>(i)];
        if (text.isEmpty() || probe.ParseProgramText(text) == 0)
            continue;
        AppendAndSelect(i, text.left(text.indexOf(u':')));
    }
}

int CEqualSegmentPrograms::SelectedNumber() const
{
    return m_selected >= 0 && m_selected < m_entries.size() ? m_entries[m_selected].number : -1;
}

void CEqualSegmentPrograms::Select(int index)
{
    m_selected = index >= 0 && index < m_entries.size() ? index : -1;
}

int CEqualSegmentPrograms::IndexOf(int number) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].number == number)
            return i;
    return -1;
}

bool CEqualSegmentPrograms::IsTaken(int k) const
{
    if (IndexOf(k) >= 0)
        return true;
    // A number outside the slot range counts as taken only when it is listed.
    return k >= 0 && k < CEqualSegmentProgram::SlotCount && !m_astrProgram[static_cast<size_t>(k)].isEmpty();
}

// For example, with entries 3, 5 and 7 and 7 selected (index 2), removing 5 moves the selection to
// index 1, still on 7.
void CEqualSegmentPrograms::RemoveNumber(int k)
{
    const int index = IndexOf(k);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    if (index == m_selected)
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
}

void CEqualSegmentPrograms::AppendAndSelect(int k, const QString& memo)
{
    m_entries.append(Entry{k, memo});
    m_selected = static_cast<int>(m_entries.size()) - 1;
}

// An existing entry of k is replaced, not duplicated; the settings record of k is left as it is.
void CEqualSegmentPrograms::New(int k, const QString& memo)
{
    if (k < 0 || k >= CEqualSegmentProgram::SlotCount)
        return;
    RemoveNumber(k);
    AppendAndSelect(k, memo);
    m_astrProgram[static_cast<size_t>(k)].clear();
}

void CEqualSegmentPrograms::Change(int old, int k, const QString& memo)
{
    if (k < 0 || k >= CEqualSegmentProgram::SlotCount || old < 0 || old >= CEqualSegmentProgram::SlotCount)
        return;
    RemoveNumber(k);
    RemoveNumber(old);
    AppendAndSelect(k, memo);
    m_astrProgram[static_cast<size_t>(old)].clear();
    m_astrMemo[static_cast<size_t>(old)].clear();
}

void CEqualSegmentPrograms::Copy(int k, const QString& memo)
{
    if (k < 0 || k >= CEqualSegmentProgram::SlotCount)
        return;
    RemoveNumber(k);
    AppendAndSelect(k, memo);
}

void CEqualSegmentPrograms::Delete(int number)
{
    if (number < 0 || number >= CEqualSegmentProgram::SlotCount)
        return;
    RemoveNumber(number);
    m_astrProgram[static_cast<size_t>(number)].clear();
    m_astrMemo[static_cast<size_t>(number)].clear();
}

// Text that already starts with '*' is skipped, so repeated calls never mark twice. The record
// gets its '*' only together with its program.
void CEqualSegmentPrograms::MarkRecognised()
{
    CEqualSegmentProgram probe;
    for (int i = 0; i < CEqualSegmentProgram::SlotCount; ++i) {
        QString& program = m_astrProgram[static_cast<size_t>(i)];
        if (program.isEmpty() || program.startsWith(u'*') || probe.ParseProgramText(program) == 0)
            continue;
        program.prepend(u'*');
        m_astrMemo[static_cast<size_t>(i)].prepend(u'*');
    }
}
