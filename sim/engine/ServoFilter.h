#pragma once
// One of the driver's torque-command filters, discretised with the bilinear
// transform (frequency pre-warped) at the servo rate: a first-order low-pass
// (cut-off in Hz) or a notch (centre in Hz, quality factor Q, infinitely deep
// at its centre). A filter that is off passes its input unchanged.
namespace sim {

class ServoFilter {
public:
    ServoFilter() = default;

    static ServoFilter Off() { return ServoFilter(); }
    static ServoFilter LowPass(double hz, double sampleRate);
    static ServoFilter Notch(double hz, double q, double sampleRate);

    double Step(double x);
    // Forgets the filter's history (output settles from zero).
    void Clear() { m_x1 = m_x2 = m_y1 = m_y2 = 0.0; }
    bool IsOn() const { return m_on; }

    // Same coefficients (the history does not count).
    bool SameAs(const ServoFilter& other) const;

private:
    bool m_on = false;
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

} // namespace sim
