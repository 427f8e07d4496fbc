#pragma once
// The language dialog: the user picks the language of the next start, stored
// as a code page ("ToolCodePage" of the current user).
#include "platform/Dialog.h"

class CLangSupportInfo;
class QComboBox;

class CLangSelectDlg : public CDialog {
    Q_OBJECT
public:
    // info: the LangSupport.cnf contents (null: the program's).
    explicit CLangSelectDlg(QWidget* parent = nullptr, const CLangSupportInfo* info = nullptr);
    ~CLangSelectDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    QComboBox* m_combo;

private:
    const CLangSupportInfo* m_pInfo;
};
