#pragma once
// How to take the origin offset: turn the motor by hand (0, the servo is
// switched off) or take the current position (1).
#include "platform/Dialog.h"

class COriginPosOffsetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 304 };
    // title: the text shown in static 1637 (the current offset).
    explicit COriginPosOffsetDlg(const QString& title, QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nMethod = 0;

private:
    QString m_strTitle;
};
