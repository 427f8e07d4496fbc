/*
 * Runs the FFT page's driver exchanges through a CMSCommDlg link and fills a CRvFFTWinDoc with
 * what comes back. StartTestMode is a fixed command sequence: it stores the serial number and
 * filter parameters in the document and ends by sending the capture request without waiting for
 * it. AnalyseSpeedData turns captured samples into display 1's wave, spectrum and slot. The filter
 * read and write loops share FilterParam's numbering, and the Leading parsers turn unit-bearing
 * replies into numbers.
 */
#include "waveform/FFTMeasurement.h"

#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "shell/common/Utilities.h"
#include "waveform/FftCalc.h"
#include "waveform/RvFFTWinDoc.h"

#include <vector>

namespace {

// The reply text a failed exchange leaves behind; each check below compares against it instead of
// taking it as a driver answer.
const QString kComErr = QStringLiteral("Com Err");

// A command whose reply is read and not judged.
void Tell(CMSCommDlg& link, const QString& command)
{
    QString reply;
    link.Query(command, reply);
}

void WarnCommandFailed(CMSCommDlg& link, const QString& command)
{
    QString text;
    link.FormatCommandFailed(text, command);
    RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
}

} // namespace

// An optional sign, then digits: "-12.5rpm" keeps "-12" and gives -12. "Hz" or a bare "+" leaves
// nothing toInt can read, so the result is 0.
int CFFTMeasurement::LeadingInt(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

// Like LeadingInt, but one decimal point is taken: "1.5.2" stops at the second point and gives
// 1.5, and ".5" gives 0.5.
float CFFTMeasurement::LeadingFloat(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool point = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == u'.' && !point))) {
        point = point || t[i] == u'.';
        ++i;
    }
    return t.left(i).toFloat();
}

int CFFTMeasurement::FilterParam(int index, int firstParam)
{
    // 62, 63, 64, 65, 66, 69, 70, 71 (51 to 55, 58, 59, 60).
    return firstParam + index + (index > 4 ? 2 : 0);
}

BOOL CFFTMeasurement::StartTestMode(CMSCommDlg& link, CRvFFTWinDoc& doc, int mode,
                                    const std::function<void(const QString&)>& showSerial)
{
    // Stored first, so the graphs drawn from this capture take their bin spacing from it.
    doc.m_nPointCount = doc.GetTypeMng().GetFftParamB();

    // A failed exchange is no serial number: the last good one stays.
    QString serial;
    link.Query(QStringLiteral("L89\r\n"), serial);
    if (serial != kComErr) {
        doc.m_strSerialNo = serial;
        if (showSerial)
            showSerial(serial);
    }

    const int first = doc.GetTypeMng().GetFftParamA();
    // A failure here stops before anything on the driver has changed, so nothing needs restoring.
    // Entries already read stay in the document.
    for (int i = 0; i < CRvFFTWinDoc::kFilterCount; ++i) {
        QString reply;
        link.Query(Format(QStringLiteral("L9 %d\r\n"), FilterParam(i, first)), reply);
        if (reply == kComErr)
            return FALSE;
        doc.m_astrFilterPrm[static_cast<size_t>(i)] = reply;
    }

    QString alarm;
    link.Query(QStringLiteral("L1\r\n"), alarm);
    if (alarm == kComErr)
        return FALSE;
    if (!IsNoAlarm(alarm))
        Tell(link, QStringLiteral("S7\r\n"));

    QString previousMode;
    link.Query(QStringLiteral("L21\r\n"), previousMode);
    if (previousMode == kComErr)
        return FALSE;
    // Restored only when it was changed: a driver already in M3 gets neither the M3 command nor
    // the one putting the mode back.
    const bool modeChanged = previousMode != u"M3";
    // After a reply time-out the port is closed and the link has said so:
    // nothing goes back and nothing more is asked.
    auto restoreMode = [&] {
        if (modeChanged && link.IsPortOpen())
            Tell(link, previousMode + QStringLiteral("\r\n"));
    };
    if (modeChanged)
        Tell(link, QStringLiteral("M3\r\n"));

    // The test motion needs a deviation limit of a whole turn; the limit the
    // driver had goes back afterwards.
    QString limit;
    // The limit has not been written yet, so only the mode goes back.
    if (!link.ReadParamM(19, limit)) {
        restoreMode();
        return FALSE;
    }
    const QString turn = doc.GetTypeMng().IsTypeYP() ? QStringLiteral("4194304") : QStringLiteral("540672");
    Tell(link, QStringLiteral("L7M 19 ") + turn + QStringLiteral("\r\n"));
    auto restoreLimit = [&] {
        if (link.IsPortOpen())
            Tell(link, QStringLiteral("L7M 19 ") + limit + QStringLiteral("\r\n"));
    };

    QString reply;
    link.Query(QStringLiteral("S8\r\n"), reply);
    // Put back in the reverse of the order in which they were changed.
    if (reply == kComErr) {
        restoreLimit();
        restoreMode();
        return FALSE;
    }
    // The test motion; a close of the program asked meanwhile is carried out
    // once the mode and the limit are back.
    const bool closing = !CDriverWait::Pause(2000, &link);
    restoreLimit();
    restoreMode();
    if (closing)
        return FALSE;

    // A reply time-out during the restores can close the port, so the port is checked before the
    // servo is switched off.
    if (!link.IsPortOpen() || !link.ServoOff(1))
        return FALSE;
    // Receive mode is set before the request goes out. SendData waits for no reply, so TRUE only
    // means the capture was asked for.
    link.SetRecvMode(1);
    link.SendData(mode == kFilterResponse ? QStringLiteral("L20\r\n") : QStringLiteral("L15\r\n"));
    return TRUE;
}

void CFFTMeasurement::AnalyseSpeedData(const std::int32_t* samples, CRvFFTWinDoc& doc)
{
    double* wave = doc.GetWave(1);
    for (int k = 0; k < CRvFFTWinDoc::kSamples; ++k)
        wave[k] = samples[k];

    // With 1000 samples, Log2 gives 9 and n is 512. Only the first 512 samples enter the
    // transform, and Magnitude and PhaseDeg fill 256 bins each.
    const int m = CFftCalc::Log2(CRvFFTWinDoc::kSamples);
    const int n = CFftCalc::PowerOfTwo(m);
    std::vector<double> re(CRvFFTWinDoc::kSamples), im(CRvFFTWinDoc::kSamples);
    CFftCalc::CopyInput(re.data(), wave, n);
    CFftCalc::ClearImag(im.data(), n);
    // Sign -1 is the forward transform, scaled by 1/512 here.
    CFftCalc::Transform(re.data(), im.data(), m, -1);
    CFftCalc::Magnitude(re.data(), im.data(), n, doc.GetGain(1));
    CFftCalc::PhaseDeg(re.data(), im.data(), n, doc.GetPhase(1));

    doc.m_nGraphCode1 = 0;
    doc.m_nGraphCode2 = 2;
    doc.SetLabel(1, GetTimeStampText(1));
    doc.CopyDisplay();
    doc.SaveSlot(doc.GetSlot(1), 1);
}

BOOL CFFTMeasurement::ReadFilterParams(CMSCommDlg& link, int firstParam, std::array<QString, 8>& values)
{
    for (int i = 0; i < 8; ++i) {
        const QString command = Format(QStringLiteral("L9 %d\r\n"), FilterParam(i, firstParam));
        QString reply;
        // Entries before the failing one have already been replaced in values.
        if (!link.Query(command, reply)) {
            if (reply != kComErr)
                WarnCommandFailed(link, command);
            return FALSE;
        }
        values[static_cast<size_t>(i)] = reply;
    }
    return TRUE;
}

BOOL CFFTMeasurement::WriteFilterParams(CMSCommDlg& link, int firstParam, const std::array<QString, 8>& values)
{
    for (int i = 0; i < 8; ++i) {
        const QString command =
            Format(QStringLiteral("L7 %d %s\r\n"), FilterParam(i, firstParam), values[static_cast<size_t>(i)]);
        QString reply;
        if (!link.Query(command, reply)) {
            // A refused write is a failure the user must hear of; a dead link has said so itself.
            if (reply != kComErr)
                WarnCommandFailed(link, command);
            return FALSE;
        }
    }
    return TRUE;
}
