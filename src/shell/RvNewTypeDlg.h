#pragma once
// The New dialog: work offline with a chosen driver type, work online through
// a COM port, or open files.
#include "platform/Dialog.h"

class CRvDocTemplate;
class QComboBox;
class QPushButton;
class QRadioButton;

// The New dialog's mode, shared with the document manager: 1 offline, 0 online.
int GetNewDialogMode();
void SetNewDialogMode(int mode);

class CRvNewTypeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 328 };
    // The offline driver types, in combo order: string ids.
    static constexpr UINT kTypeIds[5] = {5008, 5007, 5010, 5014, 5012};

    explicit CRvNewTypeDlg(const QList<CRvDocTemplate*>& templates, QWidget* parent = nullptr);
    ~CRvNewTypeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnOffline();
    void OnOnline();
    void OnOpenFile();
    BOOL FillPortList();

    CRvDocTemplate* GetChosenTemplate() const { return m_pTemplate; }
    const QString& GetChosenType() const { return m_strType; }
    int GetChosenPort() const { return m_nPort; }

    // Controls (taken in OnInitDialog).
    QRadioButton* m_pOffline = nullptr;
    QRadioButton* m_pOnline = nullptr;
    QComboBox* m_pType = nullptr;
    QComboBox* m_pPort = nullptr;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QList<CRvDocTemplate*> m_templates;
    CRvDocTemplate* m_pTemplate = nullptr;
    QString m_strType;
    int m_nPort = 0;
};
