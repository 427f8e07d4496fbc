#pragma once
// The driver information texts: what the driver information document keeps
// and its dialog shows and exports.
#include <QString>
#include <cstdint>

struct CRvInfoRecord {
    std::int16_t m_nType = 5;     // driver type code (kept for the alarm texts)
    QString m_strModel;           // 1: model
    QString m_strActSerial;       // 2: actuator serial number ("L9M 1005")
    QString m_strMotorSoftVer;    // 3: motor software version ("L9M 1003")
    QString m_strCurOffset;       // 4: current offset ("L9M 1007")
    QString m_strOrgOffset;       // 5: origin offset ("L9M 1008")
    QString m_strTypeName;        // 6: driver type name
    QString m_strDrvSerial;       // 7: driver serial number ("L9M 1004")
    QString m_strSoftVer1;        // 8: software version 1 ("L9M 1001")
    QString m_strSoftVer2;        // 9: software version 2 ("L9M 1002")
    QString m_strGainSw;          // 10: gain switch ("L9M 1015", "3-5")
    QString m_strAlarm;           // 11: current alarms ("L22")
    QString m_strPrograms;        // 12: stored programs ("L13")
    QString m_strAlarmHistory;    // 13: alarm history ("L91")

    // Texts 1 to 13 in record order.
    QString* Text(int n);
    const QString* Text(int n) const;
};
