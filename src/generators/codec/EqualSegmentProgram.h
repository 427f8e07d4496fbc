#pragma once
// An equal-segment (indexing) program: 21 settings from which the program
// text and its companion display text are generated, and the reading of such
// a program text back into the settings. The equal-segment editor holds one
// of these for the program on screen; the recogniser uses it to find and
// rebuild equal-segment programs among the edit data's programs.
//
// Settings written as a code text hold the one-character code or the whole
// text of the chosen list item ("1" or "1:MS"); the program uses the first
// character only, the companion text the whole text.
#include <QString>
#include <array>
#include <cstdint>

class CEqualSegmentProgram {
public:
    static constexpr int SlotCount = 1000;
    using Slots = std::array<QString, SlotCount>;

    CEqualSegmentProgram();

    // Every setting to its default and every switch off (memo and number stay).
    void SetDefaultSettings();

    // Writes the program text and the companion text into slot n of the two
    // arrays, n being the number in m_strPrgNo. Nothing is written when the
    // number is empty or not a slot number (0 to 999); the result tells
    // whether the slots were written.
    bool GenerateProgram(Slots& programs, Slots& companions) const;
    // The two texts alone.
    QString ProgramText() const;
    QString CompanionText() const;

    // Reads a program text in the generated form into the settings (memo and
    // number are not read). 0: not an equal-segment program; 1: recognised;
    // 2: recognised with a degenerate value (a value the editor would not
    // take, such as 0 segments or a movement time of 0).
    int ParseProgramText(const QString& text);

    // Number text of real values, in single precision: decimals > 0 rounds
    // half up to that many decimals, 0 rounds up to hundredths; at most four
    // significant digits, no trailing zeros, never "-0".
    static QString FormatValue(float x, int decimals);

    // Whether one index can be made in the movement time without exceeding
    // the maximum speed for the cam curve in use (see CheckMovementTime).
    struct MovementTimeCheck {
        int result = 0;          // 1: the time was corrected
        float correctedTime = 0; // the movement time to use
        QString correctedText;   // the corrected time as shown (result 1)
        unsigned messageId = 0;  // 3051 (corrected, with correctedText), 3052 (use the MS curve) or 0
    };
    // driverCam and driverMC2Time are the driver's parameters 1 and 2, used
    // when the program does not set them; maxSpeed is in rpm.
    MovementTimeCheck CheckMovementTime(const QString& driverCam, float driverMC2Time, int maxSpeed) const;

    // Settings 1 to 21.
    QString m_strHomePos;          // 1: "1" one-turn home, "2" indexed position
    QString m_strHomeDir;          // 2: "1" CW, "2" CCW, "3" nearer way
    float m_fHomeSpeed;            // 3: rpm
    float m_fHomeTime;             // 3: s
    int m_nHomeSpeedUnit;          // 3: 0 rpm, 1 s
    bool m_bHomeSpeedSet;          // 3: write the home speed (home position 1)
    float m_fHomeShiftDeg;         // 4: degrees
    std::int32_t m_lHomeShiftPulse; // 4: pulses
    int m_nHomeShiftUnit;          // 4: 0 deg, 1 pulse
    int m_nSegments;               // 5
    float m_fMoveTime;             // 6: s per index
    QString m_strDirection;        // 7: "1" CW, "2" CCW
    QString m_strAfterStop;        // 8: "1" wait for start, "2" dwell
    float m_fDwell;                // 9: s
    QString m_strBrake;            // 10: "1" use, "2" do not use
    float m_fDelay;                // 11: s
    bool m_bDelay;                 // 11
    QString m_strMCode;            // 12: "1" M code, "2" division position output, "3" none
    QString m_strBit1;             // 13: "0" to "7"
    QString m_strBit2;             // 13: " " or "0" to "7"
    QString m_strBit3;             // 13: " " or "0" to "7"
    QString m_strCam;              // 14: PRM 1
    bool m_bCam;
    float m_fMC2Time;              // 15: PRM 2
    bool m_bMC2Time;
    int m_nTorqueLimit;            // 16: PRM 39
    bool m_bTorqueLimit;
    int m_nOutput1;                // 17: PRM 33
    bool m_bOutput1;
    int m_nOutput2;                // 18: PRM 34
    bool m_bOutput2;
    QString m_strMAnswer;          // 19: PRM 12
    bool m_bMAnswer;
    QString m_strAnswerInput;      // 20: PRM 13
    bool m_bAnswerInput;
    std::int32_t m_lRangeWidth;    // 21: PRM 37
    bool m_bRangeWidth;

    QString m_strMemo;  // at most 50 characters, no ":" or ";"; may begin with "*"
    QString m_strPrgNo; // "0" to "999", empty when no program is selected

private:
    void BuildTexts(QString& program, QString& companion) const;
};
