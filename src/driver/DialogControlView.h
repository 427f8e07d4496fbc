/*
 * Adapts one dialog to IControlView by keeping only a pointer to it and looking controls up by id
 * on each call. The dialog must therefore outlive the view, and controls added after construction
 * are still found.
 */
#pragma once
// IControlView over a dialog's own controls (object names "ctl<id>").
#include "driver/ControlView.h"

class QWidget;

class DialogControlView : public IControlView {
public:
    explicit DialogControlView(QWidget* dialog) : m_dialog(dialog) {}

    QString GetText(int id) const override;
    void SetText(int id, const QString& text) override;
    void Enable(int id, bool enable) override;
    void Show(int id, bool show) override;
    void FocusAndSelect(int id) override;

private:
    QWidget* m_dialog;
};
