#pragma once
// The controls that the rules of a driver dialog read and write, addressed by
// control id. The dialog hands its own controls (DialogControlView); tests
// hand a plain record of texts and states (ControlTextMap). Ids the dialog
// does not have are ignored, as writes to a missing control are.
#include <QString>

class IControlView {
public:
    virtual ~IControlView() = default;
    virtual QString GetText(int id) const = 0;
    virtual void SetText(int id, const QString& text) = 0;
    virtual void Enable(int id, bool enable) = 0;
    virtual void Show(int id, bool show) = 0;
    // Gives the control the focus and selects its whole text.
    virtual void FocusAndSelect(int id) = 0;

    // Writes the text only when the control shows another one.
    void SetTextIfChanged(int id, const QString& text)
    {
        if (GetText(id) != text)
            SetText(id, text);
    }
};
