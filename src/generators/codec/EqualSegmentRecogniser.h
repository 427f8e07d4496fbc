#pragma once
// Finds the equal-segment programs among the edit data's 1000 program slots
// and rebuilds them in the generator's form. It stands in for the editor
// dialog created hidden: the caller fills the slots, runs RecogniseAll (what
// the editor does when it opens), may ask ParseProgram per slot, and takes
// the slots back.
//
// A recognised program is rebuilt only when the editor would accept its
// values; otherwise its texts stay as they were. Nothing is shown to the user.
#include "generators/codec/EqualSegmentProgram.h"

#include <cstdint>

class CEqualSegmentRecogniser {
public:
    using Slots = CEqualSegmentProgram::Slots;

    // The pulse range of the home shift (the driver type's position range).
    explicit CEqualSegmentRecogniser(std::int32_t pulseMin = -540672, std::int32_t pulseMax = 540671);

    // Walks the slots; every recognised program gets its program text and
    // settings record rebuilt from the settings read from it.
    void RecogniseAll();

    // 0: slot n is not an equal-segment program; 1: it is, its settings are
    // in m_settings; 2: it is, with a degenerate value. Changes neither slot.
    int ParseProgram(int n);

    // The editor's reading of its fields: the values as the fields show and
    // read them back, range checks, and code texts turned into the whole
    // text of their list item. False when the editor would refuse a value
    // (settings then unchanged).
    bool ReadSettings(CEqualSegmentProgram& settings) const;

    Slots m_astrProgram;            // program texts, index = program number
    Slots m_astrMemo;               // settings records of the same programs
    CEqualSegmentProgram m_settings; // settings of the last recognised program

private:
    std::int32_t m_pulseMin;
    std::int32_t m_pulseMax;
    // The editor's direction list loses its "nearer way" entry for a home
    // position 1 program and gets it back under another string afterwards.
    bool m_nearEntryReplaced = false;
};
