/*
 * Reads the tuning status page's values over the driver link into a Result map keyed by the page's
 * field ids. Update clears the result, makes sure the link is connected and identifies the driver.
 * For a driver that fails the new-generation check it fills only the filter fields with "-";
 * otherwise it stamps the time and reads the gain block, then the filter block. Each parameter is
 * one "L9 n" query whose reply text is stored as it came, empty when the query failed. The two
 * status words are derived from those texts.
 */
#include "waveform/TuningStatusReader.h"

#include "driver/DriverOperation.h"
#include "driver/MSCommDlg.h"
#include "driver/WaitCursor.h"
#include "editdata/EditDataNumbers.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"
#include "waveform/RvThuningDoc.h"

namespace {

constexpr UINT kNotAdjusted = 4846;
constexpr UINT kAuto = 4847;
constexpr UINT kManual = 4848;

// One "L9 n" read; the reply when the driver accepted it, else empty.
QString ReadParam(CMSCommDlg* link, int number)
{
    QString text = Format("L9 %d\r\n", number);
    // On success the same string is returned as the reply, so QueryInPlace leaves the driver's
    // answer in place of the command.
    return link->QueryInPlace(text) ? text : QString();
}

} // namespace

QString CTuningStatusReader::Result::Value(int id) const
{
    const auto it = values.find(id);
    return it == values.end() ? QString() : it->second;
}

UINT CTuningStatusReader::GainStatusId(const QString& g1, const QString& g2, const QString& prm80,
                                       const QString& prm81, const QString& prm82)
{
    const auto is = [](const QString& text, const char* value) { return text == QLatin1String(value); };
    // A switch that could not be read says nothing about how the gains were set.
    if (g1.isEmpty() || g2.isEmpty())
        return 0;
    // Examples: switches 8-0 with gains 0, 0, 0 give not adjusted (4846); 0-0 with gains 0, 0, 5
    // give auto (4847); 3-0 gives manual (4848) without the gains being looked at; 8-0 with any
    // non-zero gain, and 0-0 with all gains 0, give 0.
    const bool factory = is(g1, "8") && is(g2, "0");
    const bool zero = is(g1, "0") && is(g2, "0");
    if (!factory && !zero)
        return kManual;
    // At 0-0 and 8-0 the status hangs on the gains: all of them must be known.
    if (prm80.isEmpty() || prm81.isEmpty() || prm82.isEmpty())
        return 0;
    const bool allZero = is(prm80, "0") && is(prm81, "0") && is(prm82, "0");
    if (factory)
        return allZero ? kNotAdjusted : 0;
    return allZero ? 0 : kAuto;
}

QString CTuningStatusReader::SwitchText(long value, int bit)
{
    return (value >> bit) & 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

BOOL CTuningStatusReader::IdentifyDriver(CMSCommDlg* link, CRvThuningDoc& doc, CRvSuiteDoc* settings)
{
    CWaitCursor wait;
    if (!link || !link->IsPortOpen()) {
        // The wait cursor is put back before the warning, so the box does not appear under a busy
        // cursor.
        wait.Restore();
        AfxMessageBox(4000, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    QString type;
    // A failed detection returns FALSE with no further message from this method, leaving the
    // documents and status bar as they were.
    if (!doc.m_typeMng.DetectType(link, type))
        return FALSE;
    // Only once a type is known does the manager leave the offline state, and the type goes to all
    // of the window's settings, this document and its type manager before status bar pane 1 shows
    // it.
    GetRvDocManager()->SetOfflineFlag(0);
    if (settings)
        settings->SetDriverTypeAll(type);
    doc.m_strDriverType = type;
    doc.m_typeMng.SetTypeByName(type);
    // The filter defaults are those of the connected driver's series.
    doc.m_typeMng.SyncEditType();
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, type);
    return TRUE;
}

void CTuningStatusReader::Update(CMSCommDlg* link, CRvThuningDoc& doc, CRvSuiteDoc* settings, Result& result)
{
    // Cleared first, so every early return leaves an empty result and the page shows blank fields.
    result = Result();
    if (!link)
        return;
    if (!CDriverOperation().EnsureConnected(link))
        return;
    if (!IdentifyDriver(link, doc, settings))
        return;
    // Drivers that fail this check have no filter readings: only kFilterIds get "-", and the gain
    // fields stay empty.
    if (!doc.m_typeMng.CheckNewGenType(1)) {
        for (int id : kFilterIds)
            result.values[id] = QStringLiteral("-");
        return;
    }
    result.values[1579] = GetTimeStampText(1);
    ReadGainParameters(link, doc, result);
    ReadFilterParameters(link, doc, result);
}

void CTuningStatusReader::ReadGainParameters(CMSCommDlg* link, CRvThuningDoc& doc, Result& result)
{
    QString g1;
    QString g2;
    doc.m_typeMng.ReadGainSwitchDigits(link, g1, g2);
    result.values[1581] = g1;
    result.values[1583] = g2;

    const QString prm80 = ReadParam(link, 80);
    const QString prm81 = ReadParam(link, 81);
    const QString prm82 = ReadParam(link, 82);
    result.values[1587] = prm80;
    result.values[1588] = prm81;
    result.values[1591] = prm82;

    const UINT status = GainStatusId(g1, g2, prm80, prm81, prm82);
    // A status of 0 leaves field 1585 empty and hides its label.
    result.values[1585] = status ? LoadStringId(status) : QString();
    result.gainStatusShown = status != 0;

    result.values[1593] = ReadParam(link, 87);
    result.values[1596] = ReadParam(link, 88);
    result.values[1599] = ReadParam(link, 89);
}

void CTuningStatusReader::ReadFilterParameters(CMSCommDlg* link, CRvThuningDoc& doc, Result& result)
{
    const QString switches = ReadParam(link, 66);
    if (!switches.isEmpty()) {
        // The number at the start of the reply is taken, and bits 0 to 3 give the four switch
        // fields in order; a reply of 5 shows ON, OFF, ON, OFF. When the read fails these fields
        // stay missing and so show empty.
        const long value = LeadingLong(switches);
        const int ids[] = {1604, 1606, 1608, 1610};
        for (int bit = 0; bit < 4; ++bit)
            result.values[ids[bit]] = SwitchText(value, bit);
    }

    static const struct {
        int param;
        int field;
    } filters[] = {{62, 1614}, {63, 1617}, {64, 1620}, {65, 1623}, {70, 1626}, {71, 1628}};
    // The filter status shows only when all six replies arrived and each is the type's default;
    // one failed read or one changed value hides it.
    int defaults = 0;
    for (const auto& f : filters) {
        const QString reply = ReadParam(link, f.param);
        result.values[f.field] = reply;
        if (!reply.isEmpty() && doc.m_typeMng.IsDefaultValue(reply, f.param))
            ++defaults;
    }
    result.filterStatusShown = defaults == 6;
    result.values[1612] = result.filterStatusShown ? LoadStringId(kNotAdjusted) : QString();
}
