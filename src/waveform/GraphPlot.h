#pragma once
// The measurement plots on a canvas: frame, linear and logarithmic grids,
// scales and titles, the speed waveform with its speed, acceleration and
// movement traces, and the FFT plots (time wave, gain and phase over a
// linear or logarithmic frequency axis). The graph panes and their printouts
// make one for each drawing.
//
// The frame is given in plot units: width W, height H, left edge L, bottom
// edge B (y grows downwards); scale S turns plot units into device units.
// C = B - H/2 (integer division) is the centre line. Positions are rounded
// as (int)(v + 0.5); a quotient is an integer division only where noted,
// every other one is computed in double. Coordinates are kept within
// +-16777216, so absurd data cannot overflow them.
//
// Traces (and the maximum's marker) stay inside the frame: a value beyond
// the scale is cut at the frame's edge rather than drawn over the texts
// around the plot.
//
// Every operation draws at once and puts back the pen and the text alignment
// it changed. Text colour, background and alignment are the caller's (the
// frame and some traces choose their colour from the text colour: black
// text means paper).
#include "platform/PlotCanvas.h"

#include <QPoint>
#include <QString>

class CGraphPlot {
public:
    // Pulses per revolution of the actuator, by the speed type manager's type.
    static constexpr int kModeStandard = 540672;
    static constexpr int kModeYP = 4194304;
    static constexpr int kSamples = 1000;
    static constexpr int kBins = 256;

    // Width 500, height 200, left 50, bottom 240, scale 1.
    explicit CGraphPlot(int mode = kModeStandard);

    void SetFrame(int width, int height, int left, int bottom, int scale);
    void SetFrame(int width, int height, int left, int bottom, int scale, int mode);
    int GetCentre() const { return m_nBottom - m_nHeight / 2; }
    // The frame in device units, its edges included.
    QRect GetFrameRect() const;

    void DrawFrame(CPlotCanvas& dc);
    // Dotted grid, red centre line and axis labels. x > 0: time labels
    // 400 i / x; otherwise -100 i x; a non-finite x draws no labels.
    void DrawGrid(CPlotCanvas& dc, double x);
    // Three decades (1 to 1000 Hz) across the width, horizontal lines every
    // step, a red line at zeroY when top >= 0.
    void DrawLogGrid(CPlotCanvas& dc, double step, int zeroY, double top);
    void DrawLeftScale(CPlotCanvas& dc, double top, double bottomValue, int zeroY);
    void DrawRightScale(CPlotCanvas& dc, double top, double bottomValue, int zeroY);
    void DrawTitles(CPlotCanvas& dc, const QString& title, const QString& xUnit, const QString& leftUnit,
                    const QString& rightUnit, const QString& caption);
    void DrawMaximum(CPlotCanvas& dc, double value, int x, int y, const QString& label);
    void DrawMovingAngle(CPlotCanvas& dc, double angle, int shift);

    // The speed plot of two 1000-sample traces (first and second capture).
    // interval is the sample interval in ms, scroll 0..100. A zoom or an
    // interval that is not positive leaves the traces and scales out.
    void DrawSpeedWave(CPlotCanvas& dc, const double* second, const double* first, double timeZoom, double rpmZoom,
                       double pulseZoom, int showMaximum, int showSpeed, int showAcceleration, int showMovement,
                       int filterPasses, int scroll, double interval, int angleShift, const QString& caption);
    void DrawSpeedTraces(CPlotCanvas& dc, const double* second, const double* first, double timeZoom,
                         double rpmZoom, int filterPasses, int scroll, double interval, int showMaximum);
    void DrawAcceleration(CPlotCanvas& dc, const double* second, double timeZoom, double rpmZoom, int filterPasses,
                          int scroll, double interval);
    void DrawMovement(CPlotCanvas& dc, const double* second, double timeZoom, double pulseZoom, int filterPasses,
                      int scroll, double interval, int angleShift);

    // FFT plots: n samples of a time wave; 256 bins of a spectrum whose bin
    // step is n / 256 Hz.
    void DrawWave(CPlotCanvas& dc, const double* samples, int n, const QString& caption);
    void DrawGain(CPlotCanvas& dc, const double* gain, int n, const QString& caption);
    void DrawPhase(CPlotCanvas& dc, const double* phase, int n, const QString& caption);
    void DrawGainLog(CPlotCanvas& dc, const double* gain, int n, const QString& caption);
    void DrawPhaseLog(CPlotCanvas& dc, const double* phase, int n, const QString& caption);

    // (int)(v + 0.5), kept within the coordinate limit; 0 for NaN.
    static int Round(double v);
    // Each pass: a[i] = (a[i] + a[i+1]) / 2 for i = 0..998 in rising order.
    static void Smooth(double* a, int passes);
    // The first sample shown: Round((1000 - 1000 / timeZoom) * scroll / 100), within 0..1000.
    static int FirstShownSample(double timeZoom, int scroll);

private:
    struct SpeedAxes;
    SpeedAxes MakeSpeedAxes(double timeZoom, double rpmZoom, int scroll, double interval) const;
    int X(const SpeedAxes& ax, int j) const;
    int LogX(double frequency) const;

    int m_nHeight = 200;
    int m_nWidth = 500;
    int m_nLeft = 50;
    int m_nBottom = 240;
    int m_nScale = 1;
    int m_nMode;
};
