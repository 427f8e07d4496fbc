#include "generators/codec/TableProgram.h"

int ResolveNextRow(_STTABLEPARAM& row, const _STTABLEDATA& program)
{
    // Computed in int: a row numbered 65535 has no row one higher.
    const int next = int(row.rowNo) + 1;
    for (const _STTABLEPARAM& walked : program.rows) {
        if (row.jumpNo == -1 && int(walked.rowNo) == next) {
            row.jumpNo = static_cast<std::int16_t>(walked.rowNo);
            return 1;
        }
        if (int(walked.rowNo) == int(row.jumpNo))
            return 1;
    }
    return 0;
}
