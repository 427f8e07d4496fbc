/*
 * Maps record numbers 1 to 13 to the text fields in declared order. Slot 0 is null so the number
 * is the index; any other number gives null.
 */
#include "shell/RvInfoRecord.h"

QString* CRvInfoRecord::Text(int n)
{
    QString* texts[] = {nullptr, &m_strModel, &m_strActSerial, &m_strMotorSoftVer, &m_strCurOffset,
                        &m_strOrgOffset, &m_strTypeName, &m_strDrvSerial, &m_strSoftVer1, &m_strSoftVer2,
                        &m_strGainSw, &m_strAlarm, &m_strPrograms, &m_strAlarmHistory};
    return n >= 1 && n <= 13 ? texts[n] : nullptr;
}

// Reuses the non-const lookup so the two stay in step.
const QString* CRvInfoRecord::Text(int n) const { return const_cast<CRvInfoRecord*>(this)->Text(n); }
