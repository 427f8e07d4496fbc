#pragma once
// Page 2, the tuning status page: on its Update button it reads how the
// connected driver is tuned (gain switch, gains, auto tuning parameters,
// anti-vibration filters) and shows the values with two status words. The
// readings are CTuningStatusReader's; this view only shows them.
#include "shell/View.h"

class CRvThuningDoc;
class QLabel;

class CRvThuningView : public CView {
    Q_OBJECT
public:
    enum { IDD = 105 };
    explicit CRvThuningView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Button 1577.
    void OnUpdateStatus();

    CRvThuningDoc* GetThuningDoc() const;
    // The text of a value field, and whether a control is shown (tests).
    QString ValueText(int id) const;
    bool IsShown(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* Label(int id) const;
    void ShowStatusLines(bool gain, bool filter);
};
