#pragma once
// The window-choice dialog of the window list's "more windows" item: the
// titles of the open document windows; OK hands back the chosen one.
#include "platform/Dialog.h"

#include <QStringList>

class QListWidget;

class CWindowSelectDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 30725, IDC_WINDOW_LIST = 1001 };

    explicit CWindowSelectDlg(QWidget* parent = nullptr);
    ~CWindowSelectDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: the window titles and the one to select (-1 none). Out after OK:
    // the chosen window.
    QStringList m_titles;
    int m_nSelected = -1;

    QListWidget* m_list;
};
