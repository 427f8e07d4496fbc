#pragma once
// Page 3: the read-only listing of the edit data (sub-document 0 of the
// window's settings document), and the target of every command on it. The
// listing lives only in the text control and is always written whole again
// after a change; the commands themselves are CSBookCommands, the transfers
// the editdata transfer classes.
#include "editdata/SBookViewServices.h"
#include "shell/View.h"

#include <memory>

class CSBookWinDoc;
class QPlainTextEdit;
class QPrinter;

class CSBookWinView : public CView, public CSBookViewServices {
    Q_OBJECT
public:
    explicit CSBookWinView(QWidget* parent = nullptr);
    ~CSBookWinView() override;

    // The edit data of the view's settings document (null without one).
    CSBookWinDoc* GetEditData() const;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnPageReturn() override;

    // CSBookViewServices
    void BuildListing() override;
    void SetDriverTypePane(const QString& text) override;
    QWidget* MessageOwner() override { return this; }
    void SetDriverTypeAll(const QString& typeName) override;
    void SyncPageTypeManagers() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // The listing as the control holds it, with CR LF line ends.
    QString ListingText() const;
    QPlainTextEdit* Edit() const { return m_edit; }

    // Printing: the print dialog (57607), the default printer (57608), the preview (57609).
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Prints a listing text with the listing's printer font; the number of pages.
    static int PrintText(QPrinter* printer, const QString& text);

private:
    void MapCommands();
    // Runs one command of CSBookCommands on the edit data and the link of now.
    template <class F> void RunCommand(F command);

    QPlainTextEdit* m_edit;
    int m_nWaitDepth = 0;
};
