#pragma once
// A window-less IControlView: remembers every text, state and write, so the
// rules of the driver dialogs run and are checked without a window.
#include "driver/ControlView.h"

#include <QMap>
#include <QString>
#include <vector>

class ControlTextMap : public IControlView {
public:
    QString GetText(int id) const override { return m_texts.value(id); }
    void SetText(int id, const QString& text) override;
    void Enable(int id, bool enable) override { m_enabled[id] = enable; }
    void Show(int id, bool show) override { m_shown[id] = show; }
    void FocusAndSelect(int id) override { m_focus.push_back(id); }

    // Enabled and shown unless set otherwise.
    bool IsEnabled(int id) const { return m_enabled.value(id, true); }
    bool IsShown(int id) const { return m_shown.value(id, true); }
    bool HasText(int id) const { return m_texts.contains(id); }
    // How many times the text of the control was written.
    int Writes(int id) const { return m_writes.value(id); }
    // Controls that were given the focus, in order.
    const std::vector<int>& FocusRequests() const { return m_focus; }
    void ClearWrites() { m_writes.clear(); }

private:
    QMap<int, QString> m_texts;
    QMap<int, bool> m_enabled;
    QMap<int, bool> m_shown;
    QMap<int, int> m_writes;
    std::vector<int> m_focus;
};
