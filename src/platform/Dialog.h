#pragma once
// CDialog: the modal dialog every dialog of the program derives from.
//
// Building a dialog: the subclass constructor passes its template id, creates
// its controls with NewControl / NewButton / NewLabel (each control with an id
// gets the object name "ctl<id>", so GetDlgItem and the tests find it by that
// id) and arranges them with ordinary Qt layouts. Texts come from DialogText
// (language module first, then the fallback the subclass passes).
//
//     CPrintSetDlg::CPrintSetDlg(QWidget* parent) : CDialog(147, parent)
//     {
//         SetCaption(QStringLiteral("Print Setup"));
//         auto* memo = NewControl<QLineEdit>(1039);
//         auto* box = new QVBoxLayout(this);
//         box->addWidget(memo);
//         box->addLayout(ButtonRow({NewButton(IDOK, "OK"), NewButton(IDCANCEL, "Cancel")}));
//     }
//
// Running: DoModal goes through RunModal (platform/DialogRunner.h), which runs
// OnInitDialog first and then the dialog's event loop, or a test's script. The
// same object may run several times; OnInitDialog runs before each run, the
// controls made by the constructor stay.
//
// A dialog opens at least as wide as its caption (CaptionWidth), and widens
// when a longer caption comes while it is shown.
//
// Buttons IDOK and IDCANCEL call OnOK and OnCancel; Enter presses the focused
// or default button (OnOK when there is none), Escape and closing the window
// call OnCancel. A subclass that must not close on them overrides these.
#include "platform/Types.h"

#include <QDialog>
#include <QString>
#include <initializer_list>

class CDataExchange;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The control with object name "ctl<id>" inside parent (nullptr when none).
QWidget* FindDlgItem(const QWidget* parent, int id);
QString DlgItemObjectName(int id);
// The id in a control's object name "ctl<id>"; 0 for anything else.
int DlgItemId(const QObject* control);

// The text of a control as the Windows control would give it: an edit's text
// (multi-line edits with "\r\n" line ends), a combo box's edit text or selected
// item, a button's or label's caption. Other widgets: the window title.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// The width a dialog or message box needs to show its caption whole: the
// caption in the application's font, and room for the title bar's icon and
// buttons (the title's own font belongs to the window manager).
int CaptionWidth(const QString& caption);

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);
    ~CDialog() override;

    int GetTemplateId() const { return m_nIDTemplate; }

    virtual int DoModal();
    // A dialog opens at least as wide as its caption needs.
    QSize sizeHint() const override;
    // Runs before each modal run; the default fills the controls (UpdateData(FALSE)).
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Runs DoDataExchange in one direction; FALSE when a check failed (its
    // message has been shown and the focus is in the failing control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Takes the controls' data; ends the dialog with IDOK only when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    // Whether EndDialog ran since the current run began, and its result.
    bool IsEnded() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }

    QWidget* GetDlgItem(int id) const { return FindDlgItem(this, id); }
    template <class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // Check boxes and radio buttons: 0 unchecked, 1 checked, 2 indeterminate.
    void CheckDlgButton(int id, UINT nCheck);
    UINT IsDlgButtonChecked(int id) const;

protected:
    // The text of a control of this dialog (0: the caption).
    QString Text(int controlId, const QString& fallback) const;
    void SetCaption(const QString& fallback);

    template <class W> W* NewControl(int id)
    {
        W* w = new W(this);
        w->setObjectName(DlgItemObjectName(id));
        return w;
    }
    // A push button; IDOK (the default button) and IDCANCEL call OnOK / OnCancel.
    QPushButton* NewButton(int id, const QString& fallbackText);
    // A static text; id < 0 for texts that have no id of their own.
    QLabel* NewLabel(int id, const QString& fallbackText);
    // The buttons in one row, pushed to the right.
    QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);
    // A frame of radio buttons (one group, ids and fallback texts in order)
    // over an OK / Cancel row: the whole layout of a simple choice dialog.
    struct RadioChoice {
        int id;
        const char* fallbackText;
    };
    void LayOutRadioChoice(const QString& frameText, std::initializer_list<RadioChoice> choices);

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend int RunModal(CDialog& dlg);
    void BeginRun();

    int m_nIDTemplate;
    bool m_bEnded = false;
    int m_nModalResult = 0;
};
