#pragma once
// Page 1: whether the link works, the COM port, driver type, model, serial
// number, interface specification and UI language; refreshed by the update
// button; the driver information command opens the driver information dialog.
#include "shell/View.h"

#include <QFont>

class CMSCommDlg;
class CRvSettingDoc;
class QLabel;

class CRvSettingView : public CView {
    Q_OBJECT
public:
    enum { IDD = 104 };
    explicit CRvSettingView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    void OnConnect();
    void OnUpdateInfo();
    void OnDriverInfo();
    BOOL ReadDriverType();
    static QString GetPortText();
    static QString GetLanguageText();

    // The text of value static id (1569-1576).
    QString ValueText(int id) const;
    CRvSettingDoc* GetSettingDoc() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetValue(int id, const QString& text);
    // Steps shared by ReadDriverType and OnConnect after a successful identification.
    void TakeIdentification(CMSCommDlg* link, const QString& type, const QString& model);

    QFont m_largeFont;
};
