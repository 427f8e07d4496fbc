/*
 * Turns mouse and cursor x positions into chart positions and sample indices. Snap and
 * SampleIndexAt both treat view mode 1 as the real-time view, where NearestVisible is used, and
 * any other mode as the normal view, where ColumnsLeftOf is used; CursorText reads both cursors'
 * drawn x through SampleIndexAt.
 */
#include "iocheck/IOChartCursor.h"

#include "iocheck/IOCheckStrings.h"
#include "iocheck/IOTimeChart.h"
#include "iocheck/RvIOChkDoc.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdlib>

int CIOChartCursor::ColumnsLeftOf(double zoom, int x)
{
    if (!(zoom > 0.0))
        return 0;
    const int most = static_cast<int>(CIOTimeChart::SamplesPerScreen(zoom));
    int columns = 0;
    // Column c's centre lies (10c+5)/zoom right of kX0. At zoom 1 and x 180 the centre 170 counts
    // and 180 does not, giving 1 column, which Snap turns into x 175.
    while (columns < most && kX0 + CIOTimeChart::Rnd((10.0 * columns + 5.0) / zoom) < x)
        ++columns;
    return columns;
}

int CIOChartCursor::NearestVisible(const CRvIOChkDoc& doc, int x)
{
    const int n = doc.ValidSampleCount();
    const int window = doc.m_nRealTimeWindow;
    if (n <= 0 || window <= 0)
        return 0;
    const std::int32_t* times = doc.SampleTimes();
    long long q = 0;
    int first = 0;
    CIOTimeChart::RealTimeStart(times, n, window, doc.m_nScrollPos, q, first);
    // e is pixels per time unit: with a window of 450, samples at q and q+10 have their midpoint
    // at x 170, so x 172 picks the second.
    const double e = static_cast<double>(kPlotWidth) / window;
    const long long end = q + window;
    int index = first;
    // Each midpoint between two visible samples left of x moves on by one.
    for (int i = first; i + 1 < n && times[i] < end && times[i + 1] < end; ++i) {
        const double mid = kX0 + e * ((static_cast<double>(times[i]) + times[i + 1]) / 2.0 - q);
        if (mid < x)
            index = i + 1;
        else
            break;
    }
    // The walk stops at the first sample not before end, so index stays first when no midpoint
    // lies left of x.
    return index;
}

int CIOChartCursor::Snap(const CRvIOChkDoc& doc, int mouseX)
{
    if (doc.m_nViewMode == 1) {
        const int n = doc.ValidSampleCount();
        const int index = NearestVisible(doc, mouseX);
        // An index at or past the sample count, or no window, leaves the cursor at the plot's left
        // edge.
        if (index >= n || doc.m_nRealTimeWindow <= 0)
            return kX0;
        long long q = 0;
        int first = 0;
        CIOTimeChart::RealTimeStart(doc.SampleTimes(), n, doc.m_nRealTimeWindow, doc.m_nScrollPos, q, first);
        const double e = static_cast<double>(kPlotWidth) / doc.m_nRealTimeWindow;
        const int x = kX0 + CIOTimeChart::Rnd(e * static_cast<double>(doc.SampleTimes()[index] - q));
        // Kept within the plot, from kX0 to kRight.
        return std::clamp(x, kX0, kRight);
    }
    const int columns = ColumnsLeftOf(doc.m_dZoom, mouseX);
    return doc.m_dZoom > 0.0 ? kX0 + CIOTimeChart::Rnd(10.0 * columns / doc.m_dZoom) : kX0;
}

int CIOChartCursor::SampleIndexAt(const CRvIOChkDoc& doc, int x)
{
    if (doc.m_nViewMode == 1)
        return NearestVisible(doc, x);
    const int first = CIOTimeChart::NormalFirstSample(doc.ValidSampleCount(), doc.m_dZoom, doc.m_nScrollPos);
    return first + ColumnsLeftOf(doc.m_dZoom, x);
}

QString CIOChartCursor::CursorText(const CRvIOChkDoc& doc)
{
    const int n = doc.ValidSampleCount();
    const int i1 = SampleIndexAt(doc, doc.m_cursor1.drawnX);
    const int i2 = SampleIndexAt(doc, doc.m_cursor2.drawnX);
    if (i1 < 0 || i2 < 0 || i1 >= n || i2 >= n)
        return LoadStringId(IDS_IOCHK_CURSOR_UNKNOWN);
    // The absolute difference gives the same text whichever cursor lies further left.
    const long long difference = std::llabs(static_cast<long long>(doc.SampleTimes()[i2]) - doc.SampleTimes()[i1]);
    return Format(LoadStringId(IDS_IOCHK_CURSOR_TIME), difference);
}
