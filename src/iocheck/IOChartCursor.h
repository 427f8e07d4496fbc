#pragma once
// Where the chart view's measuring cursors go and what they read. A cursor
// snaps to a sample: in the normal view to the start of the sample column
// whose centre the mouse has passed, in the real-time view to the visible
// sample nearest in time. The cursor text gives the time between the two
// cursors' samples, or "?" when a cursor stands at or past the last sample.
// All in screen units (the chart view's frame, scale 1).
#include <QString>

class CRvIOChkDoc;

class CIOChartCursor {
public:
    static constexpr int kWidth = 595;
    static constexpr int kPlotWidth = 450;
    static constexpr int kHeight = 340;
    static constexpr int kLeft = 20;
    static constexpr int kBottom = 360;
    static constexpr int kX0 = kLeft + kWidth - kPlotWidth;  // 165
    static constexpr int kRight = kLeft + kWidth;            // 615

    // The x a cursor put at mouseX snaps to.
    static int Snap(const CRvIOChkDoc& doc, int mouseX);
    // The sample a cursor line at x stands on (may be the sample count or more).
    static int SampleIndexAt(const CRvIOChkDoc& doc, int x);
    // The text under the chart for the two cursors' drawn positions.
    static QString CursorText(const CRvIOChkDoc& doc);

private:
    // Normal view: the columns whose centre lies left of x.
    static int ColumnsLeftOf(double zoom, int x);
    // Real-time view: the sample nearest to x among the visible ones.
    static int NearestVisible(const CRvIOChkDoc& doc, int x);
};
