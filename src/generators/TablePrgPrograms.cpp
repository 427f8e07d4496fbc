/*
 * Keeps the list of table programs in step with the slot texts. ListTablePrograms rebuilds the
 * entries from the slots through the codec, Select, RemoveSlot and AppendAndSelect move the
 * selection, and Store and Load convert between an entry's rows and its slot's NC text. The
 * selection is an index into the entries, so it has to shift whenever an entry above it is
 * removed.
 */
#include "generators/TablePrgPrograms.h"

#include "generators/codec/TableProgramCodec.h"

void CTablePrgPrograms::ListTablePrograms(TABLEPARAM_ARRAY& lastRows)
{
    m_entries.clear();
    m_selected = -1;
    lastRows.clear();
    for (int k = 0; k < kSlots; ++k) {
        const QString& text = programTexts[static_cast<size_t>(k)];
        if (text.isEmpty())
            continue;
        _STTABLEDATA program;
        // A slot whose text the codec cannot read as a table program gets no entry.
        if (!m_codec.NcTextToTableData(text, program))
            continue;
        // Each program found is appended and selected in turn, so the last slot found ends
        // selected with its rows in lastRows; programs in slots 3 and 7 leave entry 1 (slot 7)
        // selected.
        AppendAndSelect(k, program.memo);
        lastRows = program.rows;
    }
}

void CTablePrgPrograms::Select(int index) { m_selected = index >= 0 && index < m_entries.size() ? index : -1; }

int CTablePrgPrograms::SelectedSlot() const
{
    return m_selected >= 0 && m_selected < m_entries.size() ? m_entries[m_selected].slot : -1;
}

int CTablePrgPrograms::IndexOf(int slot) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].slot == slot)
            return static_cast<int>(i);
    return -1;
}

bool CTablePrgPrograms::IsTaken(int k) const
{
    // A listed slot counts even with empty text (a new program not yet stored), and an unlisted
    // slot counts when it holds any text at all.
    return IndexOf(k) >= 0 || (ValidSlot(k) && !programTexts[static_cast<size_t>(k)].isEmpty());
}

void CTablePrgPrograms::RemoveSlot(int k)
{
    const int index = IndexOf(k);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    // Entries after the removed one move up a place; removing index 1 while index 3 is selected
    // leaves index 2 selected, on the same program.
    if (index == m_selected)
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
}

void CTablePrgPrograms::AppendAndSelect(int k, const QString& memo)
{
    if (!ValidSlot(k))
        return;
    m_entries.append(Entry{k, memo});
    m_selected = static_cast<int>(m_entries.size()) - 1;
}

void CTablePrgPrograms::Store(int index, const TABLEPARAM_ARRAY& rows)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry& entry = m_entries[index];
    QString& text = programTexts[static_cast<size_t>(entry.slot)];
    // After this, ListTablePrograms no longer finds the program, though its entry stays listed.
    if (rows.isEmpty()) {
        text.clear();
        return;
    }
    _STTABLEDATA program;
    program.memo = entry.memo;
    program.prgNo = static_cast<std::uint16_t>(entry.slot);
    program.rows = rows;
    m_codec.TableDataToNcText(program, text);
}

bool CTablePrgPrograms::Load(int index, TABLEPARAM_ARRAY& rows) const
{
    if (index < 0 || index >= m_entries.size())
        return false;
    rows.clear();
    const QString& text = programTexts[static_cast<size_t>(m_entries[index].slot)];
    _STTABLEDATA program;
    // Empty or unreadable text still counts as a load and gives no rows.
    if (!text.isEmpty() && m_codec.NcTextToTableData(text, program))
        rows = program.rows;
    return true;
}
