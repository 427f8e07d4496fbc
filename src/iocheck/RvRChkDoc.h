#pragma once
// The result of one resolver check sweep: one row per measured step (target
// and measured angle, the two resolver readings, the alarm text and the
// movement after servo-off), the histogram and judgement texts, the resolver
// kind, the largest servo-off movement, the statistics, the start and stop
// times and the driver's identity.
//
// Inside the container (a ".rva" archive) it keeps a binary record that loads
// again; saved alone (".rvr") it writes a text report for people to read,
// which never loads back: opening one gives a new, empty resolver check.
#include "driver/RvTypeMng.h"
#include "shell/CheckSubDoc.h"

#include <QString>
#include <cstdint>
#include <memory>

class CArchive;

class CRvRChkDoc : public CCheckSubDoc {
public:
    static constexpr int kRows = 1000;
    // A sweep stores at most this many rows; the last slot is rewritten by
    // every later step.
    static constexpr int kStoredRows = 999;

    CRvRChkDoc();
    ~CRvRChkDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    void UpdateType() override;

    // Members in record order where the record holds them. m_strDriverType
    // (the type text) comes from the base.
    QString m_strSerialNo;
    QString m_strVersion;
    QString m_strRomVersion;
    QString m_strStartTime;
    QString m_strStopTime;
    QString m_strReserved;
    QString m_strHistogram;
    QString m_strJudgement;
    int m_nRowCount = 0;
    int m_nResolverKind = 0;
    // 1 while the page shows the servo-off movement controls; not stored.
    int m_nShowServoOffMove = 0;
    QString m_strModel;
    std::unique_ptr<std::int32_t[]> m_pSecond;
    std::unique_ptr<std::int32_t[]> m_pFirst;
    std::unique_ptr<double[]> m_pMeasured;
    std::unique_ptr<double[]> m_pTarget;
    std::unique_ptr<QString[]> m_pAlarm;
    std::unique_ptr<QString[]> m_pMove;
    float m_fCogMax = 0.0f;
    CRvTypeMng m_typeMng;
    // 1 once a stored result was loaded from the container: the page then
    // shows it instead of asking the driver.
    int m_nLoaded = 0;
    QString m_strMean[2];
    QString m_strDeviation[2];
    QString m_strToothShift;
    int m_nAlarmCount = 0;

private:
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void StoreReport(CArchive& ar);
};
