#pragma once
// A copy of the whole edit data record, taken before a command borrows the
// edit data (the copies between a file and the driver load or read into it)
// and put back afterwards, so the user's data comes out as it went in.
#include "generators/codec/PointTableRow.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CSBookWinDoc;

class CEditDataBackup {
public:
    explicit CEditDataBackup(const CSBookWinDoc& doc);
    void RestoreTo(CSBookWinDoc& doc) const;

private:
    QString m_model, m_driverType, m_firmware, m_fileVersion, m_serial, m_ifSpec, m_versionText;
    int m_maxSpeed = 0, m_paramCount = 0, m_clearScope = 0, m_pointTable = 0, m_textExport = 0;
    QStringList m_programs, m_segments, m_replies, m_params;
    std::vector<int> m_flags;
    _STPOINTTBL m_common;
    std::vector<_STPOINTTBL> m_rows;
    std::int16_t m_connectedType = 0, m_editType = 0;
};
