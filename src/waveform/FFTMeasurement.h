#pragma once
// The driver side of the FFT page's measurements, apart from any window:
// preparing the driver for a Test Mode capture, turning the captured speed
// samples into a spectrum and a slot, and reading and writing the eight
// filter parameters of the Set Filter command.
//
// Test Mode changes the operation mode to M3 and opens the position
// deviation limit (parameter 19's working value) for the test motion; both
// are put back as they were on every way out once they were changed, unless
// a reply time-out closed the port on the way.
#include "platform/Types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class CMSCommDlg;
class CRvFFTWinDoc;

class CFFTMeasurement {
public:
    // Test Mode's choice of stream: the rotor's speed, or the excitation
    // after the driver's filters.
    enum Mode { kTestMotion = 0, kFilterResponse = 1 };

    // From the point count to asking for the samples: serial number, the
    // eight filter parameters, alarm reset, mode M3, the deviation limit, the
    // test motion, two seconds, the previous mode and limit again, servo off,
    // capture mode 1 and "L15" or "L20". TRUE when the capture runs; FALSE
    // when the command ended on the way (its messages are shown).
    static BOOL StartTestMode(CMSCommDlg& link, CRvFFTWinDoc& doc, int mode,
                              const std::function<void(const QString&)>& showSerial);

    // The 1000 captured samples become display 1: wave, 512-point spectrum,
    // time stamp; display 2 shows the same, and display 1's slot is written.
    // The graphs show the wave and the gain in dB.
    static void AnalyseSpeedData(const std::int32_t* samples, CRvFFTWinDoc& doc);

    // The eight filter parameters from the first number on (62.., 51.. on the
    // D type): low-pass 1, low-pass 2, notch 1, notch 2, filter switch, random
    // gain, Q 1, Q 2.
    static int FilterParam(int index, int firstParam);
    // Reads them; FALSE at the first reply that is not a value ("Com Err"
    // silently, a refusal with the command-failed message).
    static BOOL ReadFilterParams(CMSCommDlg& link, int firstParam, std::array<QString, 8>& values);
    // Writes them ("L7"); FALSE at the first write that does not succeed.
    static BOOL WriteFilterParams(CMSCommDlg& link, int firstParam, const std::array<QString, 8>& values);

    // The leading number of a parameter text, which may carry a unit ("500Hz"
    // gives 500); 0 without one.
    static int LeadingInt(const QString& text);
    static float LeadingFloat(const QString& text);
};
