#pragma once
// The painted scales of the tuning dialog: a groove with a marker for the
// response level, a groove with a "before" and an "after" marker for gain 1,
// and two bars (before, after) for gain 2. Positions follow the widget's own
// width, so the scale lines up at any font size.
#include <QWidget>

class CTuningScaleBar : public QWidget {
    Q_OBJECT
public:
    enum class Style {
        Marker,        // groove, one blue up marker at the after value
        BeforeAfter,   // two grooves, a grey down marker (before) and a blue up marker (after)
        Bars,          // two bars from the left: grey (before) and blue (after)
        Ticks,         // only the scale: a tick per value and the numbers
    };

    explicit CTuningScaleBar(Style style, int minimum, int maximum, QWidget* parent = nullptr);

    void SetValues(int before, int after);
    int Before() const { return m_nBefore; }
    int After() const { return m_nAfter; }
    // x of a value on the scale, in widget pixels.
    int PositionOf(int value) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    int m_nMin;
    int m_nMax;
    int m_nBefore = 0;
    int m_nAfter = 0;
};
