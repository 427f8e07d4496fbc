#pragma once
// Picks the driver series the edit data is converted to. OK asks for
// confirmation (message 3074): on OK the edit data's type manager takes the
// chosen edit type and the outcome is 1, on Cancel it is 0; the dialog closes
// with IDOK either way.
#include "platform/Dialog.h"

#include <QString>
#include <cstdint>

class CRvTypeMng;
class QComboBox;

// The conversion targets: type-name string id and driver type code, ended by id -1.
struct DriverTypeChoice {
    std::int16_t nameId;
    std::int16_t type;
};
extern const DriverTypeChoice DriverTypeChoices[];

class CChgDrvTypeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 277 };
    explicit CChgDrvTypeDlg(QWidget* parent = nullptr);
    ~CChgDrvTypeDlg() override;

    // Stores each argument that is not null.
    void SetTarget(CRvTypeMng* typeMng, int* changed);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void FillTypeCombo();

    QComboBox* m_cbType;
    QString m_strCurrentType;
    CRvTypeMng* m_pTypeMng = nullptr;
    int* m_pChanged = nullptr;
};
