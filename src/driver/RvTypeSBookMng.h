#pragma once
// Type manager of the edit data and the information page. Besides the
// connected driver's type it keeps the edit data's own type (prepared offline
// or converted, so it may differ), the model text and firmware version of the
// last identification, and the parameter information of the edit type. The
// parameter forwarders answer 0, 0.0 or leave the text alone while there is
// no parameter information (for an edit type without a series table, or
// before CreatePrmInfo).
#include "driver/RvTypeMng.h"

#include <memory>

class CPrmInfo;

class CRvTypeSBookMng : public CRvTypeMng {
public:
    CRvTypeSBookMng();
    ~CRvTypeSBookMng() override;
    CRvTypeSBookMng(const CRvTypeSBookMng&) = delete;
    CRvTypeSBookMng& operator=(const CRvTypeSBookMng&) = delete;

    int IsEditTypeAutoTunable() override;
    // Sets the edit type without checking it and without new parameter
    // information; call RecreatePrmInfo before asking parameter information.
    void SetEditType(std::int16_t code) override;
    void SyncEditType() override;
    int IsEditTypeConnected() override;
    std::int16_t GetEditType() override;
    QString GetEditTypeName() override;
    void SetEditTypeText(const QString& text) override;
    QString GetEditTypeText() override;
    void BindParameterSet(QString* valueTexts, int* storeFlags, std::int16_t sourceType,
                          std::int16_t* results) override;
    int IsEditTypeNewGen() override;
    void FillDefaultIfEmpty(QString& text, int number) override;
    void FormatParamText(QString& text, int number) override;
    BOOL DetectType(CMSCommDlg* link, QString& typeName) override;
    BOOL IdentifyDriver(CMSCommDlg* link, QString& typeName, QString& model, QString& reply,
                        double& version) override;
    BOOL IdentifyTypeAndModel(CMSCommDlg* link, QString& typeName, QString& model) override;
    QString GetModelText() override;

    // Firmware version as text ("%f").
    void SetVersionText(const QString& text);
    QString GetVersionText() const;

    // Tests on the edit type.
    int IsEditTypeYP() const;
    int IsEditTypeNV() const;
    int IsEditTypeSupported() const;

    // Parameter information of the edit type.
    BOOL CreatePrmInfo();
    BOOL RecreatePrmInfo();
    void DeletePrmInfo();

    // Forwarders to the parameter information.
    int GetFlagA(int number) const;
    int GetFlagB(int number) const;
    int GetFlagC(int number) const;
    int GetDefaultStoreFlag(int number) const;
    int IsKindSelectable(int number) const;
    int IsIoParamNo(int number) const;
    int IsDefaultValue(const QString& valueText, int number) const;
    int GetIntMin(int number) const;
    double GetRealMin(int number) const;
    int GetIntMax(int number) const;
    double GetRealMax(int number) const;
    int GetIntDefault(int number) const;
    int GetLongDefault(int number) const;
    double GetRealDefault(int number) const;

private:
    std::int16_t m_nEditType;
    QString m_strModel;
    std::unique_ptr<CPrmInfo> m_pPrmInfo;
    double m_dVersion;
};
