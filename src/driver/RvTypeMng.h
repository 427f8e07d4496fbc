#pragma once
// Driver-type manager: one driver type code and everything that depends on the
// driver series (type names and tests, identification of the connected driver
// from its ROM version, model text, gain switch, interface kind, I/O signal
// names, auto-tuning level conversions, pulse range). It keeps no link of its
// own; every driver query takes the link as an argument (null: no link).
#include "platform/Types.h"
#include <QString>
#include <cstdint>

class CMSCommDlg;

class CRvTypeMng {
public:
    CRvTypeMng();
    virtual ~CRvTypeMng();

    // Slots the edit-data, speed and FFT managers override. The base answers
    // are the neutral ones.
    virtual int IsEditTypeAutoTunable();
    virtual int GetFftParamA();
    virtual int GetFftParamB();
    virtual int GetSamplePeriod();
    virtual int GetChannelCount();
    virtual int GetFullScale();
    virtual double GetTimeFactor(const QString& model);
    virtual void SetEditType(std::int16_t code);
    virtual void SyncEditType();
    virtual int IsEditTypeConnected();
    virtual std::int16_t GetEditType();
    virtual QString GetEditTypeName();
    virtual void SetEditTypeText(const QString& text);
    virtual QString GetEditTypeText();
    // Value texts, store flags and results are arrays of 121 (parameter 0..120).
    virtual void BindParameterSet(QString* valueTexts, int* storeFlags, std::int16_t sourceType,
                                  std::int16_t* results);
    virtual int IsEditTypeNewGen();
    virtual void FillDefaultIfEmpty(QString& text, int number);
    virtual void FormatParamText(QString& text, int number);
    virtual BOOL DetectType(CMSCommDlg* link, QString& typeName);
    virtual BOOL IdentifyDriver(CMSCommDlg* link, QString& typeName, QString& model, QString& reply,
                                double& version);
    virtual BOOL IdentifyTypeAndModel(CMSCommDlg* link, QString& typeName, QString& model);
    virtual QString GetModelText();
    virtual void DetectTypeFromVersion(CMSCommDlg* link, double version, const QString& reply,
                                       QString& typeName);
    virtual void ReadModelName(CMSCommDlg* link, double version, QString& model, const QString& typeName);

    // Type code and names.
    void SetType(int code);
    std::int16_t SetTypeByName(const QString& name);
    std::int16_t GetType() const { return m_nType; }
    QString GetTypeName() const;
    static std::int16_t TypeCodeFromName(const QString& name);
    static QString TypeNameFromCode(int code);
    static int IsValidTypeCode(int code);

    // Type tests on m_nType.
    int IsTypeNV() const;
    int IsTypeYP() const;
    int IsTypeRkRpYp() const;
    int IsTypeRpNvYp() const;
    int IsAutoTunableType() const;
    // New-generation group (RK, RP, NV, YP) of a given code.
    static int IsNewGenType(int code);

    // Type checks; with flag 1 a failed check shows its message.
    BOOL CheckSupportedType(int flag);
    BOOL CheckNewGenType(int flag);

    // Auto-tuning level <-> parameter 87 and 89 values.
    int Prm87ToLevel(int value) const;
    int LevelToPrm87(int level) const;
    int LevelToPrm89(int level) const;

    // Smallest and largest position in pulses.
    void GetPositionRange(int& minimum, int& maximum) const;

    // Gain switch G1/G2.
    static int IsGainSwitchText(const QString& text);
    BOOL ReadGainSwitchPrm(CMSCommDlg* link, int which, int& value);
    void ReadGainSwitchDigits(CMSCommDlg* link, QString& g1, QString& g2);
    BOOL IsGainSwitchZero(CMSCommDlg* link);
    BOOL ClearGainSwitchPrms(CMSCommDlg* link);

    // Driver information.
    QString ReadIoInterfaceName(CMSCommDlg* link);
    BOOL DetectTypeOnly(CMSCommDlg* link, QString& typeName, QString& reply);

    // Names of the 32 I/O signals in name set 0, 1 or 2. record: the values of
    // parameters 36, 52, 53, 54, 56, 57 and 58 (in that order), or null to read
    // them from the driver when the link is open.
    void ReadIoAssignment(CMSCommDlg* link, QString names[32], int table,
                          const std::int16_t* record = nullptr);

    // The version number of a ROM version reply ("Ver3.65QP.A" gives 3.65).
    static double VersionFromReply(const QString& reply);

protected:
    // The detection rules; withQP2 adds the QP2 rule of the FFT manager.
    void DetectTypeByRules(CMSCommDlg* link, double version, const QString& reply, QString& typeName,
                           bool withQP2);
    // The model query; qp2HasSuffix gives QP2 the "Q" suffix of QK and QP.
    void ReadModelByType(CMSCommDlg* link, double version, QString& model, bool qp2HasSuffix);

    std::int16_t m_nType;
};
