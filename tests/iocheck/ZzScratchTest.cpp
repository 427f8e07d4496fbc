/*
 * Prints, without checking, what an I/O monitor does on the simulated RP-series link. After four
 * queries and 1.5 s on the virtual clock, it prints the commands OnMonitorStart sends, then the
 * sample count and newest sample for fourteen one-second timer ticks.
 */
#include "IOCheckTestSupport.h"
#include "support/SimLink.h"
#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include <cstdio>
TEST(Scratch, Io)
{
    SimLink link{RvType::RP};
    ScopedCommDlg scoped{&link.dlg()};
    QString r;
    link.dlg().Query("M1\r\n", r);
    link.dlg().Query("L11 O7;N1G91A90F5;N2M10;N3G4P0.5;N4G91A-90F5;N5M11;N6G4P0.5;N7G91A90F5;N8M12;N9G4P0.5;N10G91A-90F5;N999M30;\r\n", r);
    link.dlg().Query("L16 7\r\n", r);
    link.dlg().Query("S1\r\n", r);
    link.Advance(1500);
    RecordingHost host;
    host.doc.OnNewDocument();
    CIOMonitor m(host);
    // Clearing here leaves only the monitor's own start commands for the printout below.
    link.ClearTranscript();
    m.OnMonitorStart();
    for (const QString& c : link.Transcript()) std::printf("%s", qPrintable(c));
    for (int t = 0; t < 14; ++t) {
        link.Advance(1000);
        m.OnTimer(1);
        const int n = host.doc.m_nSampleCount;
        std::printf("%d: %d %x %d\n", n, host.doc.SampleTimes()[n-1], host.doc.SampleWords()[n-1], host.doc.AuxValues()[n-1]);
    }
}
