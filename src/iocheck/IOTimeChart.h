#pragma once
// The I/O timing chart: a frame with the signal names in a column at the left
// and a plot area at the right, one row per selected signal, each signal a
// two-level trace over the samples. The normal view shows 45 x zoom samples
// a screen, equally spaced; the real-time view shows a window of milliseconds
// with each sample at its time. Made for one drawing, on screen or paper.
//
// Geometry, before scaling (y grows downwards): the frame spans left to
// left + width and bottom - height to bottom; the plot area is the last
// plot width of it, starting at x0; row k has its high level at 25 + 16k and
// its low level at 35 + 16k. Every coordinate is multiplied by the scale.
#include "platform/PlotCanvas.h"

#include <QString>
#include <cstdint>

class CMSCommDlg;

class CIOTimeChart {
public:
    static constexpr int kSignals = 32;

    // Names come from the driver-type manager of typeCode with the seven I/O
    // assignment values (parameters 36, 52, 53, 54, 56, 57, 58).
    CIOTimeChart(int width, int plotWidth, int height, int left, int bottom, int scale, std::int16_t typeCode,
                 CMSCommDlg* link, const std::int16_t* ioParams);
    ~CIOTimeChart();
    CIOTimeChart(const CIOTimeChart&) = delete;
    CIOTimeChart& operator=(const CIOTimeChart&) = delete;

    // Everything: frame, names, then the traces in the pen selected by the
    // caller (view mode 0 normal, 1 real time with its time axis). count is
    // the number of valid samples; the auxiliary values are not drawn.
    void Draw(CPlotCanvas& dc, int viewMode, const std::int32_t* words, const std::int32_t* times,
              const std::int32_t* aux, int scroll, int window, int count, std::uint32_t mask, int showInterval,
              double zoom);

    void DrawFrame(CPlotCanvas& dc, int viewMode);
    void DrawLabels(CPlotCanvas& dc, std::uint32_t mask);
    void DrawNormalTraces(CPlotCanvas& dc, const std::int32_t* words, const std::int32_t* times, int scroll,
                          int count, std::uint32_t mask, int showInterval, double zoom);
    void DrawRealTimeTraces(CPlotCanvas& dc, const std::int32_t* words, const std::int32_t* times, int scroll,
                            int window, int count, std::uint32_t mask);
    void DrawTimeAxis(CPlotCanvas& dc, int window);

    const QString& GetName(int signal) const { return m_names[signal & 31]; }
    int GetX0() const { return m_nLeft + m_nWidth - m_nPlotWidth; }

    // The integer part of v + 0.5, truncated toward zero (saturated to int).
    static int Rnd(double v);
    // Samples a normal-view screen holds: 45 x zoom.
    static double SamplesPerScreen(double zoom);
    // The first sample of the normal view at a scroll position (per cent).
    static int NormalFirstSample(int count, double zoom, int scroll);
    // The real-time view's window start q (ms) and its first sample f (the
    // first whose time is q or more; count when there is none).
    static void RealTimeStart(const std::int32_t* times, int count, int window, int scroll, long long& q, int& f);

private:
    int High(int row) const { return (25 + 16 * row) * m_nScale; }
    int Low(int row) const { return (35 + 16 * row) * m_nScale; }

    int m_nScale;
    int m_nHeight;
    int m_nWidth;
    int m_nPlotWidth;
    int m_nLeft;
    int m_nBottom;
    std::int16_t m_nType;
    QString m_names[kSignals];
};
