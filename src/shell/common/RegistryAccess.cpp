/*
 * Maps a key id to a settings row from a table built once on first use, then reads or writes that
 * value through SettingsStore. FindKey searches the table for the id, and GetRow hands out the row
 * by index, so Read and Write both go from id to row to key. Read opens an existing key and checks
 * the stored type and size before copying anything. Write goes through CreateKey rather than
 * OpenKey.
 */
#include "shell/common/RegistryAccess.h"

#include <array>

namespace {

using Root = SettingsStore::Root;

std::array<CRegistryAccess::Row, CRegistryAccess::RowCount> BuildTable()
{
    // Row 0 is the only LocalMachine row. Rows 0, 1 and 51 sit under the base key, and the rest
    // sit under its AIGain subkey.
    const QString k = QStringLiteral("SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite");
    const QString a = k + QStringLiteral("\\AIGain");
    // Value-initialised, then every one of the 52 slots is assigned below: 0-10 by hand, 11-50 in
    // the loop, and 51.
    std::array<CRegistryAccess::Row, CRegistryAccess::RowCount> t{};
    t[0] = {0, Root::LocalMachine, k, QStringLiteral("ToolCodePage"), REG_DWORD};
    t[1] = {1, Root::CurrentUser, k, QStringLiteral("ToolCodePage"), REG_DWORD};
    t[2] = {2, Root::CurrentUser, a, QStringLiteral("CamCurvePrm1"), REG_DWORD};
    t[3] = {3, Root::CurrentUser, a, QStringLiteral("AutoTuning"), REG_DWORD};
    t[4] = {4, Root::CurrentUser, a, QStringLiteral("TuningMode"), REG_DWORD};
    t[5] = {5, Root::CurrentUser, a, QStringLiteral("TuningUsePrm67"), REG_DWORD};
    t[6] = {6, Root::CurrentUser, a, QStringLiteral("TuningUsePrm72"), REG_DWORD};
    t[7] = {7, Root::CurrentUser, a, QStringLiteral("Stab1Amplitude"), REG_DWORD};
    t[8] = {8, Root::CurrentUser, a, QStringLiteral("Stab1Weight"), REG_SZ};
    t[9] = {9, Root::CurrentUser, a, QStringLiteral("Stab2Amplitude"), REG_DWORD};
    t[10] = {10, Root::CurrentUser, a, QStringLiteral("Stab2Weight"), REG_SZ};
    const char* const columns[] = {"Check", "Amplitude", "Times", "Minus"};
    for (int cond = 1; cond <= 10; ++cond) {
        for (int c = 0; c < 4; ++c) {
            // Four ids per condition. Example: condition 3 with column "Times" gives 11 + 8 + 2 =
            // 21 and the value name Condition3Times.
            const int id = 11 + 4 * (cond - 1) + c;
            t[static_cast<std::size_t>(id)] = {
                id, Root::CurrentUser, a,
                QStringLiteral("Condition") + QString::number(cond) + QLatin1String(columns[c]),
                REG_DWORD};
        }
    }
    // The highest id; RowCount must stay at least 52 for ids 0..51 to fit.
    t[51] = {51, Root::CurrentUser, k, QStringLiteral("PortNum"), REG_DWORD};
    return t;
}

const std::array<CRegistryAccess::Row, CRegistryAccess::RowCount>& Table()
{
    // Built on the first call only; a function-local static is initialised once even with
    // concurrent callers.
    static const auto table = BuildTable();
    return table;
}

} // namespace

const CRegistryAccess::Row& CRegistryAccess::GetRow(int row)
{
    // at() throws std::out_of_range for a row outside the table instead of reading past it.
    return Table().at(static_cast<std::size_t>(row));
}

int CRegistryAccess::FindKey(int id, int& row)
{
    const auto& table = Table();
    // Each id equals its row index here, but the linear search does not depend on that.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id) {
            row = static_cast<int>(i);
            return 0;
        }
    }
    // For an unknown id, row is left as the caller set it.
    return 1;
}

int CRegistryAccess::Read(int id, void* buffer)
{
    if (!buffer)
        return 1;
    int row = 0;
    if (FindKey(id, row) != 0)
        return 1;
    const Row& r = GetRow(row);
    SettingsStore::Key key;
    if (!SettingsStore::OpenKey(r.root, r.subKey, key))
        return 1;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Asked without a buffer, so this only learns the stored type and size.
    if (!SettingsStore::QueryValue(key, r.valueName, &type, &size))
        return 1;
    const DWORD limit = r.type == REG_DWORD ? MaxDwordSize : MaxTextSize;
    // Example: a text row holding 300 bytes exceeds MaxTextSize (254) and is refused, so the
    // caller's 256-byte buffer keeps its terminator. A value of another type is refused as well.
    if (type != r.type || size == 0 || size > limit)
        return 1;
    // A number shorter than 4 bytes would leave the caller's old bytes in the
    // result: refuse it instead of handing back a wrong number.
    if (r.type == REG_DWORD && size != MaxDwordSize)
        return 1;
    // Copies exactly the queried size into the caller's buffer.
    if (!SettingsStore::ReadValue(key, r.valueName, buffer, size))
        return 1;
    return 0;
}

int CRegistryAccess::Write(int id, const void* data, unsigned size)
{
    if (!data)
        return 1;
    int row = 0;
    if (FindKey(id, row) != 0)
        return 1;
    const Row& r = GetRow(row);
    SettingsStore::Key key;
    if (!SettingsStore::CreateKey(r.root, r.subKey, key))
        return 1;
    // The row's own type is stored with the caller's bytes and size as given.
    if (!SettingsStore::SetValue(key, r.valueName, r.type, data, size))
        return 1;
    return 0;
}
