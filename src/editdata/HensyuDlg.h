#pragma once
// "NC program editing": the user writes and changes the NC programs of the
// edit data by hand. It works on a copy of the 1000 program texts (and of the
// driver's store replies): while it runs, every listed program holds its edit
// form (the blocks, each followed by CR LF); Close commits every listed
// program back to its stored form (memo:O<n>;<blocks>) and ends with IDCANCEL.
// The hidden OK button (Enter outside the program edit) asks as Close does,
// so nothing typed is lost without a question.
#include "platform/Dialog.h"

class CNcPrgEdit;
class QComboBox;
class QLabel;

class CHensyuDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kPrograms = 1000;

    explicit CHensyuDlg(QWidget* parent = nullptr);
    ~CHensyuDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnUpdatePrgEdit();
    void OnNew();
    void OnDelete();
    void OnChange();
    void OnSelChangeNumber();
    void OnCopy();
    void OnSample();
    void OnSetFocusNumber();
    void OnSetFocusPrgEdit();
    void OnSelChangeMemo();
    void OnSetFocusMemo();
    // Selects the line of program n that the driver refused at its last store.
    void MarkRefusedLine(int n);
    // Every listed program back in stored form.
    void Commit();

    // Forms of a program text.
    static QString MemoOf(const QString& stored);
    static QString ToEditForm(const QString& stored, int number);
    static QString ToStoredForm(int number, const QString& memo, const QString& editText);
    // The lines to select for a store reply: FALSE when the reply refused
    // nothing. Line L of the driver's count is edit line L - 2 (the driver
    // counts the number block as line 1); the line is held to the lines the
    // text has. The selection runs from the line's start up to the next
    // line's start, its CR included. Positions count CR LF as two characters.
    static BOOL RefusedLineRange(const QString& reply, const QString& editText, int& start, int& end);

    QString m_strPrgText[kPrograms];
    QString m_strPrgReply[kPrograms];
    QComboBox* m_cbMemo;
    QComboBox* m_cbNumber;
    CNcPrgEdit* m_editPrg;
    QString m_strEditText;
    QString m_strNumberText;
    QString m_strMemoText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Removes item index from both lists; a removed selected item leaves
    // both without selection.
    void RemoveItem(int index);
    // A number already in the list is replaced only when the user agrees
    // (3013); FALSE when the user cancels.
    BOOL ReplaceListedNumber(int number);
    void AppendAndSelect(int number, const QString& memo);
    void SelectBoth(int index);
    void ShowExplanation(UINT id);
    void WarnNoNumber();
    // The number of the selected item; -1 when none.
    int SelectedNumber() const;

    QLabel* m_explain;
    bool m_bFilling = false;
    // The program edit's first focus after opening is the one given there.
    bool m_bOpeningFocus = false;
};
