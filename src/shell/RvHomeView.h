#pragma once
// Page 0: six task buttons that jump to the ribbon tab and page of the task.
#include "shell/View.h"

class CRvHomeView : public CView {
    Q_OBJECT
public:
    enum { IDD = 102 };
    explicit CRvHomeView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    void OnSetPort();
    void OnAdjustGain();
    void OnAdjustFilter();
    void OnEditProgram();
    void OnMonitorIO();
    void OnMonitorSpeed();

protected:
    void paintEvent(QPaintEvent* event) override;
};
