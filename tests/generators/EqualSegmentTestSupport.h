/*
 * Test helpers that make and compare equal-segment settings. RandomSettings draws settings from
 * one seeded engine. Each setting's generated program text is later read back. NormaliseSettings
 * predicts what that reading gives. DescribeSettings turns both sides into one string so an
 * assertion can compare them. Changing which fields the generated text carries means changing
 * NormaliseSettings to match.
 */
#pragma once
// Helpers shared by the equal-segment tests: a one-line description of all
// settings (so a mismatch shows every field), random settings inside the
// editor's ranges, and the normalisation a program text applies to them.
#include "generators/codec/EqualSegmentProgram.h"
#include "platform/Format.h"

#include <QString>
#include <cstring>
#include <random>

inline QString DescribeSettings(const CEqualSegmentProgram& s)
{
    // Diagnostics only: every bit of the float shows.
    auto f = [](float v) { return QString::number(static_cast<double>(v), 'g', 9); };
    // QString::arg takes at most nine placeholders per literal, so the description is joined from
    // four literals. The final range flag is appended after the trailing "/". Flags print as 0 or
    // 1.
    return QStringLiteral("homePos=%1 homeDir=%2 homeSpeed=%3 homeTime=%4 speedUnit=%5 speedSet=%6 "
                          "shiftDeg=%7 shiftPulse=%8 shiftUnit=%9 ")
               .arg(s.m_strHomePos, s.m_strHomeDir, f(s.m_fHomeSpeed), f(s.m_fHomeTime))
               .arg(s.m_nHomeSpeedUnit).arg(s.m_bHomeSpeedSet).arg(f(s.m_fHomeShiftDeg))
               .arg(s.m_lHomeShiftPulse).arg(s.m_nHomeShiftUnit)
         + QStringLiteral("segments=%1 moveTime=%2 direction=%3 afterStop=%4 dwell=%5 brake=%6 delay=%7 "
                          "delaySet=%8 mcode=%9 ")
               .arg(s.m_nSegments).arg(f(s.m_fMoveTime), s.m_strDirection, s.m_strAfterStop, f(s.m_fDwell),
                                       s.m_strBrake, f(s.m_fDelay))
               .arg(s.m_bDelay).arg(s.m_strMCode)
         + QStringLiteral("bits=[%1][%2][%3] cam=%4/%5 mc2=%6/%7 torque=%8/%9 ")
               .arg(s.m_strBit1, s.m_strBit2, s.m_strBit3, s.m_strCam)
               .arg(s.m_bCam).arg(f(s.m_fMC2Time)).arg(s.m_bMC2Time).arg(s.m_nTorqueLimit).arg(s.m_bTorqueLimit)
         + QStringLiteral("out1=%1/%2 out2=%3/%4 mAnswer=%5/%6 answerInput=%7/%8 range=%9/")
               .arg(s.m_nOutput1).arg(s.m_bOutput1).arg(s.m_nOutput2).arg(s.m_bOutput2)
               .arg(s.m_strMAnswer).arg(s.m_bMAnswer).arg(s.m_strAnswerInput).arg(s.m_bAnswerInput)
               .arg(s.m_lRangeWidth)
         + QString::number(s.m_bRangeWidth);
}

// Random settings as the editor can hold them (one-character codes, values
// inside the field ranges).
class RandomSettings {
public:
    // The same seed always gives the same sequence of settings.
    explicit RandomSettings(unsigned seed) : m_rng(seed) {}

    CEqualSegmentProgram Next()
    {
        CEqualSegmentProgram s;
        s.m_strHomePos = Code("12");
        // A third home direction is drawn only when home position is not "1".
        s.m_strHomeDir = s.m_strHomePos == QLatin1String("1") ? Code("12") : Code("123");
        s.m_fHomeSpeed = Real(1, 100);
        s.m_fHomeTime = Real(0.01, 100);
        s.m_nHomeSpeedUnit = Int(0, 1);
        s.m_bHomeSpeedSet = Bool();
        s.m_fHomeShiftDeg = Real(-360, 360);
        s.m_lHomeShiftPulse = Int(-540672, 540671);
        s.m_nHomeShiftUnit = Int(0, 1);
        s.m_nSegments = Int(1, 255);
        s.m_fMoveTime = Real(0.01, 100);
        s.m_strDirection = Code("12");
        s.m_strAfterStop = Code("12");
        s.m_fDwell = Real(0.01, 99.99);
        s.m_strBrake = Code("12");
        s.m_fDelay = Real(0.01, 99.99);
        s.m_bDelay = Bool();
        s.m_strMCode = Code("123");
        s.m_strBit1 = Code("01234567");
        // A space stands for an unset bit; NormaliseSettings drops the following bits when it sees
        // one.
        s.m_strBit2 = Code(" 01234567");
        s.m_strBit3 = Code(" 01234567");
        s.m_strCam = Code("12345");
        s.m_bCam = Bool();
        s.m_fMC2Time = Real(0.01, 50);
        s.m_bMC2Time = Bool();
        s.m_nTorqueLimit = Int(1, 100);
        s.m_bTorqueLimit = Bool();
        s.m_nOutput1 = Int(0, 99);
        s.m_bOutput1 = Bool();
        s.m_nOutput2 = Int(0, 99);
        s.m_bOutput2 = Bool();
        s.m_strMAnswer = Code("12");
        s.m_bMAnswer = Bool();
        s.m_strAnswerInput = Code("12");
        s.m_bAnswerInput = Bool();
        s.m_lRangeWidth = Int(1, 270336);
        s.m_bRangeWidth = Bool();
        return s;
    }

    // Both bounds are inclusive. Every draw uses the one engine, so reordering the assignments in
    // Next changes what a given seed produces.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Bool() { return Int(0, 1) == 1; }

private:
    // Mostly values with at most two decimals (what the fields hold), some
    // with more so the rounding of the number text takes part.
    float Real(double lo, double hi)
    {
        // About one draw in four (Int(0, 3) == 0) is an unrounded value in [lo, hi).
        if (Int(0, 3) == 0)
            return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(m_rng));
        // The others are whole hundredths: Real(-360, 360) picks a cent count from -36000 to
        // 36000, so -12345 gives -123.45.
        const int cents = Int(static_cast<int>(lo * 100), static_cast<int>(hi * 100));
        return static_cast<float>(cents / 100.0);
    }
    QString Code(const char* codes)
    {
        // Draws one character of codes uniformly; codes must not be empty, or the distribution's
        // upper bound would fall below its lower one.
        const int n = static_cast<int>(strlen(codes));
        return QString(QChar(codes[Int(0, n - 1)]));
    }

    std::mt19937 m_rng;
};

// What reading the generated text of s gives back: values as rounded by
// their text, codes as one-character codes, settings the text does not carry
// at their defaults.
inline CEqualSegmentProgram NormaliseSettings(const CEqualSegmentProgram& s)
{
    // The value as the text carries it: formatted with two decimals and parsed back, so 1.234567
    // becomes 1.23.
    auto byText = [](float x) { return CEqualSegmentProgram::FormatValue(x, 2).toFloat(); };
    // Compares only the first character; an empty code never matches.
    auto is = [](const QString& code, char c) { return code.left(1) == QChar(c); };
    // Starts from defaults, so any setting not copied below reads back at its default.
    CEqualSegmentProgram n;
    n.m_strMemo = s.m_strMemo;
    n.m_strPrgNo = s.m_strPrgNo;
    n.m_strHomePos = s.m_strHomePos.left(1);
    n.m_strHomeDir = s.m_strHomeDir.left(1);
    // Home position 1 carries only the speed flag and, when set, the speed. Any other position
    // carries a speed unit that selects time or speed, and a shift unit that selects pulses or
    // degrees.
    if (is(s.m_strHomePos, '1')) {
        n.m_bHomeSpeedSet = s.m_bHomeSpeedSet;
        if (s.m_bHomeSpeedSet)
            n.m_fHomeSpeed = byText(s.m_fHomeSpeed);
    } else {
        n.m_nHomeSpeedUnit = s.m_nHomeSpeedUnit;
        if (s.m_nHomeSpeedUnit == 1)
            n.m_fHomeTime = byText(s.m_fHomeTime);
        else
            n.m_fHomeSpeed = byText(s.m_fHomeSpeed);
        n.m_nHomeShiftUnit = s.m_nHomeShiftUnit;
        if (s.m_nHomeShiftUnit == 1)
            n.m_lHomeShiftPulse = s.m_lHomeShiftPulse;
        else
            n.m_fHomeShiftDeg = byText(s.m_fHomeShiftDeg);
    }
    n.m_nSegments = s.m_nSegments;
    n.m_fMoveTime = byText(s.m_fMoveTime);
    // Any direction other than "1" reads back as "2"; the brake is collapsed the same way.
    n.m_strDirection = is(s.m_strDirection, '1') ? QStringLiteral("1") : QStringLiteral("2");
    n.m_strAfterStop = s.m_strAfterStop.left(1);
    if (is(s.m_strAfterStop, '2'))
        n.m_fDwell = byText(s.m_fDwell);
    n.m_strBrake = is(s.m_strBrake, '1') ? QStringLiteral("1") : QStringLiteral("2");
    // The delay is carried only with brake "1" and its flag set; otherwise flag and value stay at
    // defaults.
    if (is(s.m_strBrake, '1') && s.m_bDelay) {
        n.m_bDelay = true;
        n.m_fDelay = byText(s.m_fDelay);
    }
    n.m_strMCode = s.m_strMCode.left(1);
    // Bits are carried only for M code "1", and each bit only while the one before it is set.
    if (is(s.m_strMCode, '1')) {
        n.m_strBit1 = s.m_strBit1.left(1);
        if (s.m_strBit2 != QLatin1String(" ")) {
            n.m_strBit2 = s.m_strBit2.left(1);
            if (s.m_strBit3 != QLatin1String(" "))
                n.m_strBit3 = s.m_strBit3.left(1);
        }
    }
    if (s.m_bCam) {
        n.m_bCam = true;
        n.m_strCam = s.m_strCam.left(1);
        // The MC2 time is carried only for cam "5" with its flag on.
        if (is(s.m_strCam, '5') && s.m_bMC2Time) {
            n.m_bMC2Time = true;
            n.m_fMC2Time = byText(s.m_fMC2Time);
        }
    }
    // Copies the flag and tests it in one step; the value follows only when the flag is on.
    if ((n.m_bTorqueLimit = s.m_bTorqueLimit))
        n.m_nTorqueLimit = s.m_nTorqueLimit;
    if ((n.m_bOutput1 = s.m_bOutput1))
        n.m_nOutput1 = s.m_nOutput1;
    if ((n.m_bOutput2 = s.m_bOutput2))
        n.m_nOutput2 = s.m_nOutput2;
    if ((n.m_bMAnswer = s.m_bMAnswer))
        n.m_strMAnswer = s.m_strMAnswer.left(1);
    if ((n.m_bAnswerInput = s.m_bAnswerInput))
        n.m_strAnswerInput = s.m_strAnswerInput.left(1);
    if ((n.m_bRangeWidth = s.m_bRangeWidth))
        n.m_lRangeWidth = s.m_lRangeWidth;
    return n;
}
