#pragma once
// The persistent part of the AI gain tuning condition: registry ids 2 to 50
// under "SOFTWARE\ZEL ROTIVEN Tools\RvSuite\AIGain" (cam curve, tuning
// choices, the two settling bands and the ten conditions), and the
// Setting.ini section "AIGainSetting".
class CAIGainTuneCondition;

class CAIGainRegistry {
public:
    static constexpr int kFirstId = 2;
    static constexpr int kLastId = 50;

    // Reads ids 2 to 50 into the condition; a value that cannot be read
    // (missing, empty, another type, not a finite number) leaves its member.
    static void Load(CAIGainTuneCondition& condition);
    // Writes ids 2 to 50 in ascending order, the two weights as "%lf" text;
    // 0 when all were written, else the id of the first write that failed
    // (the later ids are not written).
    static int Save(const CAIGainTuneCondition& condition);

    // [AIGainSetting] GainAdjustValue as an integer, 1 without it.
    static int GetGainAdjustValue();
};
