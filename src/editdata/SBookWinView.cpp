/*
 * Shows the edit data as a read-only text listing and routes the listing's commands to the command
 * and transfer classes. The constructor builds the text control and calls MapCommands, which
 * registers each command handler and enable rule. The data commands go through RunCommand, which
 * fetches the edit data and the driver link at the moment the command runs. If the edit data's
 * container record changed, RunCommand marks the settings document modified. BuildListing rewrites
 * the control from the edit data, and ListingText reads it back with CR LF line ends for the three
 * print paths, which all lay it out through PrintText. BeginWaitCursor and EndWaitCursor nest
 * through one shared depth counter.
 */
#include "editdata/SBookWinView.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "editdata/ListingCommands.h"
#include "editdata/SBookCommandIds.h"
#include "editdata/SBookCommands.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookListingText.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookWinDoc.h"
#include "platform/AppPrinter.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DriverCommands.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/TuningSubDoc.h"
#include "shell/common/AboutDlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Tab stops every eight characters, as the listing's columns expect.
constexpr int kTabChars = 8;
// Left edge of the printed text, in printer units.
constexpr int kPrintLeft = 200;

// Prefers the main frame's fixed font. Without a main frame, or when the frame has no fixed font,
// it falls back to the system's fixed-pitch font.
QFont ScreenFont()
{
    if (CMainFrame* main = GetMainFrame())
        if (const QFont* font = main->GetFixedFont())
            return *font;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// Builds the print font from two string-table entries: a face name and a size in tenths of a
// point.
QFont PrinterFont()
{
    const QString face = LoadStringId(4313);
    QFont font(face);
    // The listing was laid out for Arial; Liberation Sans has its metrics.
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        font.setFamilies({QStringLiteral("Liberation Sans"), face});
    bool ok = false;
    // A size that does not parse, or is zero or negative, falls back to 100 tenths. So "95" gives
    // 9.5 pt, while "abc" or "0" gives 10 pt.
    const int tenths = LoadStringId(4314).toInt(&ok);
    font.setPointSizeF((ok && tenths > 0 ? tenths : 100) / 10.0);
    return font;
}

} // namespace

CSBookWinView::CSBookWinView(QWidget* parent) : CView(parent)
{
    // The control is parented to the view, so Qt's ownership deletes it together with the view.
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("listing"));
    m_edit->setReadOnly(true);
    // Long lines wrap instead of scrolling sideways.
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setFrameShape(QFrame::NoFrame);
    const QFont font = ScreenFont();
    m_edit->setFont(font);
    // Measured in the font as the edit shows it (a font given without a size
    // measures at another size), by a digit: in the fixed-pitch font every
    // half-width character is as wide, while the "average" width also weighs
    // the full-width ones.
    m_edit->setTabStopDistance(kTabChars * QFontMetricsF(m_edit->font()).horizontalAdvance(u'0'));
    // A read-only text would be painted grey; the listing stays white, except
    // in the high-contrast theme, which keeps its own colours.
    if (AfxGetRvSuiteApp().GetThemeMode() != 2) {
        QPalette p = m_edit->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        m_edit->setPalette(p);
    }
    // With zero margins the text control fills the whole view.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_edit);
    MapCommands();
}

CSBookWinView::~CSBookWinView() { BlankTypePaneAfterLastWindow(); }

// Returns null in two cases: when there is no settings document, and when its edit-data
// sub-document is not a CSBookWinDoc, because dynamic_cast yields null on a type mismatch.
CSBookWinDoc* CSBookWinView::GetEditData() const
{
    CRvSuiteDoc* doc = GetDocument();
    return doc ? dynamic_cast<CSBookWinDoc*>(doc->m_subDocs.EditData()) : nullptr;
}

// Does nothing unless both the edit data and the driver link exist. The container record is
// snapshotted before the command and compared afterwards.
template <class F> void CSBookWinView::RunCommand(F command)
{
    CSBookWinDoc* doc = GetEditData();
    CMSCommDlg* link = GetCommDlg();
    if (!doc || !link)
        return;
    // Whatever a command changes of the user's data makes the settings
    // document modified, so closing the window asks before it is lost.
    const QByteArray before = doc->ContainerRecord();
    command(*link, *doc);
    // The settings document is marked only while GetEditData still returns the same document. The
    // && order means ContainerRecord is called only on a pointer that is still current, so a
    // command that replaced the edit data is not compared through the old one.
    if (CRvSuiteDoc* settings = GetDocument())
        if (GetEditData() == doc && doc->ContainerRecord() != before)
            settings->SetModifiedFlag(TRUE);
}

// Registers every handler and enable rule of the listing. The writer and reader marks are set
// first, ahead of the handlers for those ids.
void CSBookWinView::MapCommands()
{
    // The stores and the copies of a file to the driver write to it; the
    // reads, the comparisons and the copy of the driver to a file read it.
    MarkDriverWriterCommands({SBookCmd::IDM_STORE_ALL, SBookCmd::IDM_STORE_PRG_PARAM, SBookCmd::IDC_RIBBON_BTN_PRM_STORE,
                              SBookCmd::IDM_STORE_PRG, SBookCmd::IDC_RIBBON_BTN_PNTTBL_STORE,
                              SBookCmd::IDM_COPY_FILE_ALL, SBookCmd::IDM_COPY_FILE_PRG, SBookCmd::IDM_COPY_FILE_PARAM});
    MarkDriverReaderCommands({SBookCmd::IDM_RRVXPGPR, SBookCmd::IDM_RRVXPG, SBookCmd::IDC_RIBBON_BTN_PRM_READ,
                              SBookCmd::IDC_RIBBON_BTN_PNTTBL_READ, SBookCmd::IDC_RIBBON_BTN_DIFF_ALL,
                              SBookCmd::IDC_RIBBON_BTN_DIFF_PARAM, SBookCmd::IDC_RIBBON_BTN_DIFF_PGM,
                              SBookCmd::IDC_RIBBON_BTN_DIFF_PTABLE, SBookCmd::IDM_COPY_DRIVER_FILE});
    using Cmd = void (CSBookCommands::*)();
    // Each entry binds a command id to an argument-free CSBookCommands member. A fresh
    // CSBookCommands is built for each invocation, around the link and edit data that RunCommand
    // supplies.
    const struct {
        UINT id;
        Cmd handler;
    } commands[] = {
        {SBookCmd::IDM_RRVXPGPR, &CSBookCommands::OnReadAll},
        {SBookCmd::IDM_RRVXPG, &CSBookCommands::OnReadPrg},
        {SBookCmd::IDC_RIBBON_BTN_PRM_READ, &CSBookCommands::OnReadParam},
        {SBookCmd::IDM_STORE_ALL, &CSBookCommands::OnStoreAll},
        {SBookCmd::IDC_RIBBON_BTN_PRM_STORE, &CSBookCommands::OnStoreParam},
        {SBookCmd::IDM_STORE_PRG, &CSBookCommands::OnStorePrg},
        {SBookCmd::IDM_COPY_DRIVER_FILE, &CSBookCommands::OnCopyDriverToFile},
        {SBookCmd::IDM_NEWDATA, &CSBookCommands::OnClearAll},
        {SBookCmd::IDC_RIBBON_BTN_PRM_CLEAR, &CSBookCommands::OnClearParam},
        {SBookCmd::IDM_NEWPRG, &CSBookCommands::OnClearPrg},
        {SBookCmd::IDC_RIBBON_BTN_PNTTBL_CLEAR, &CSBookCommands::OnClearPointTbl},
        {SBookCmd::IDM_HENSYU, &CSBookCommands::OnEditNcPrg},
        {SBookCmd::IDM_CHKPRGCAPA, &CSBookCommands::OnChkPrgCapa},
    };
    for (const auto& c : commands) {
        // The member pointer is copied out of the entry because the table is a local array that is
        // gone when MapCommands returns. The lambdas must capture by value.
        const Cmd handler = c.handler;
        OnCommand(c.id, [this, handler] {
            RunCommand([this, handler](CMSCommDlg& link, CSBookWinDoc& doc) {
                CSBookCommands commands(link, doc, *this);
                (commands.*handler)();
            });
        });
    }
    // The three copy-to-driver commands share one handler and differ only in the CopyKind passed
    // to OnCopyFileToDriver.
    const struct {
        UINT id;
        CSBookCommands::CopyKind kind;
    } copies[] = {
        {SBookCmd::IDM_COPY_FILE_ALL, CSBookCommands::CopyKind::All},
        {SBookCmd::IDM_COPY_FILE_PRG, CSBookCommands::CopyKind::Programs},
        {SBookCmd::IDM_COPY_FILE_PARAM, CSBookCommands::CopyKind::Parameters},
    };
    for (const auto& c : copies) {
        const auto kind = c.kind;
        OnCommand(c.id, [this, kind] {
            RunCommand([this, kind](CMSCommDlg& link, CSBookWinDoc& doc) {
                CSBookCommands(link, doc, *this).OnCopyFileToDriver(kind);
            });
        });
    }
    // The point-table and program-parameter transfers use their own classes, but they get the same
    // RunCommand wrapping and modified-flag check.
    OnCommand(SBookCmd::IDC_RIBBON_BTN_PNTTBL_READ, [this] {
        RunCommand([this](CMSCommDlg& link, CSBookWinDoc& doc) {
            CSBookPointTableTransfer(link, doc, *this).OnReadPointTbl();
        });
    });
    OnCommand(SBookCmd::IDC_RIBBON_BTN_PNTTBL_STORE, [this] {
        RunCommand([this](CMSCommDlg& link, CSBookWinDoc& doc) {
            CSBookPointTableTransfer(link, doc, *this).OnStorePointTbl();
        });
    });
    OnCommand(SBookCmd::IDM_STORE_PRG_PARAM, [this] {
        RunCommand([this](CMSCommDlg& link, CSBookWinDoc& doc) {
            CSBookParamTransfer(link, doc, *this).OnStorePrgParam();
        });
    });
    // About runs outside RunCommand, so it works without edit data or a driver link.
    OnCommand(SBookCmd::IDM_APP_ABOUT_SBOOK, [this] {
        CAboutDlg4 dlg(this);
        dlg.DoModal();
    });

    // The store commands need something to store.
    auto enableBy = [this](BOOL (*rule)(const CSBookWinDoc&)) {
        // enableBy turns a static rule into an update handler. With no edit data the command is
        // disabled without consulting the rule.
        return [this, rule](CCmdUI* ui) {
            const CSBookWinDoc* doc = GetEditData();
            ui->Enable(doc && rule(*doc));
        };
    };
    OnUpdate(SBookCmd::IDM_STORE_ALL, enableBy(&CSBookCommands::CanStoreAll));
    // Storing programs with parameters is enabled by the same rule as storing everything.
    OnUpdate(SBookCmd::IDM_STORE_PRG_PARAM, enableBy(&CSBookCommands::CanStoreAll));
    OnUpdate(SBookCmd::IDC_RIBBON_BTN_PRM_STORE, enableBy(&CSBookCommands::CanStoreParam));
    OnUpdate(SBookCmd::IDM_STORE_PRG, enableBy(&CSBookCommands::CanStorePrg));
    OnUpdate(SBookCmd::IDC_RIBBON_BTN_PNTTBL_STORE, enableBy(&CSBookCommands::CanStorePointTbl));

    // The commands other subsystems registered; the listing's own ones that
    // nobody registered stay disabled.
    for (const UINT id : ListingCommands::Ids()) {
        const ListingCommands::Entry entry = *ListingCommands::Find(id);
        // A registry entry may carry a handler, an update rule, both or neither, and each part is
        // registered only when present.
        if (entry.handler) {
            const ListingCommands::Handler handler = entry.handler;
            OnCommand(id, [this, handler] {
                RunCommand([this, handler](CMSCommDlg& link, CSBookWinDoc& doc) { handler(*this, link, doc); });
            });
        }
        if (entry.update) {
            const ListingCommands::UpdateRule rule = entry.update;
            // The rule is given the edit data as found at update time, which can be null, so each
            // rule must handle its absence.
            OnUpdate(id, [this, rule](CCmdUI* ui) { rule(*this, GetEditData(), ui); });
        }
    }
    for (const UINT id : ListingCommands::ListingOwnedIds())
        if (!ListingCommands::Find(id))
            OnUpdate(id, [](CCmdUI* ui) { ui->Enable(FALSE); });

    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(SBookCmd::ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    // The three print commands are enabled whether or not there is edit data or a link.
    for (UINT id : {ID_FILE_PRINT, SBookCmd::ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        OnUpdate(id, OnUpdateAlwaysEnabled);
}

// Marks the equal-segment programs and, when allowed, prepares the driver transfer. It then builds
// the listing and clears the modified flag, all under the wait cursor.
void CSBookWinView::OnInitialUpdate()
{
    // Read-only is set again here as well as in the constructor.
    m_edit->setReadOnly(true);
    BeginWaitCursor();
    CSBookWinDoc* doc = GetEditData();
    if (doc) {
        MarkEqualSegmentPrograms(*doc);
        CRvDocManager* manager = GetRvDocManager();
        CMSCommDlg* link = GetCommDlg();
        // The preparation always answers non-zero with these switches. Not
        // while a run or another window's operation has the driver.
        if (!(manager && manager->GetOfflineFlag()) && link && CDriverHold::MayExchange(this))
            CSBookLinkPrep(*link, *doc, *this).PrepareDriverTransfer(0, 0, 0);
        // The listing is built after the preparation, so it shows the edit data as the preparation
        // left it.
        BuildListing();
        // Marking and preparation are no edit of the user's.
        if (CRvSuiteDoc* settings = GetDocument())
            settings->SetModifiedFlag(FALSE);
    }
    // Pairs with the BeginWaitCursor above, including when there is no edit data.
    EndWaitCursor();
}

// On activation, the edit data's driver type goes into the type pane before the base class handles
// the change. Deactivation leaves the pane as it is.
void CSBookWinView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (const CSBookWinDoc* doc = GetEditData())
            SetDriverTypePane(doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Coming back to this page rewrites the listing, so it reflects the edit data as it is now.
void CSBookWinView::OnPageReturn()
{
    BuildListing();
}

void CSBookWinView::BuildListing()
{
    CSBookWinDoc* doc = GetEditData();
    // The control is cleared first, so with no edit data the listing stays empty.
    m_edit->clear();
    if (!doc)
        return;
    // Chunk by chunk, each landing after the previous one.
    QTextCursor cursor(m_edit->document());
    // The builder hands over the text in chunks with CR LF line ends. Each chunk is turned to LF
    // before insertion, and ListingText turns it back. For example, the chunk "P1\r\nP2\r\n" is
    // inserted as "P1\nP2\n".
    CSBookListingText(*doc, AfxGetRvSuiteApp().GetCodePage()).Build([&cursor](const QString& chunk) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString(chunk).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

QString CSBookWinView::ListingText() const
{
    // The control holds LF line ends, and each one is widened to CR LF, so a listing of "A\nB" is
    // returned as "A\r\nB".
    return m_edit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void CSBookWinView::SetDriverTypePane(const QString& text)
{
    // Writes to pane 1 of the main frame; without a main frame nothing happens.
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, text);
}

void CSBookWinView::SetDriverTypeAll(const QString& typeName)
{
    if (CRvSuiteDoc* doc = GetDocument())
        doc->SetDriverTypeAll(typeName);
}

// Asks the setting and the tuning sub-documents to sync the edit type of their type managers.
// Either sub-document may be absent, and an absent one is skipped.
void CSBookWinView::SyncPageTypeManagers()
{
    CRvSuiteDoc* doc = GetDocument();
    if (!doc)
        return;
    if (CRvSettingDoc* setting = doc->m_subDocs.Setting())
        setting->GetTypeMng().SyncEditType();
    if (CTuningSubDoc* tuning = doc->m_subDocs.Tuning())
        tuning->GetTypeMng().SyncEditType();
}

void CSBookWinView::BeginWaitCursor()
{
    // Nested calls are counted in m_nWaitDepth. Only the outermost call sets the override cursor,
    // and only when the running application is a QApplication, which is the only kind with a
    // cursor.
    if (m_nWaitDepth++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CSBookWinView::EndWaitCursor()
{
    // An End at depth 0 is ignored. The cursor is restored only when the depth falls back to 0, so
    // Begin, Begin, End, End restores it once.
    if (m_nWaitDepth > 0 && --m_nWaitDepth == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

// Lays the text out at the printer's resolution and splits it into pages of the printable height.
// Each page is painted shifted right by kPrintLeft. Returns 0 without printing when the painter
// cannot start on the printer.
int CSBookWinView::PrintText(QPrinter* printer, const QString& text)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    // Laying out against the printer device makes font metrics and page breaks use printer units
    // instead of screen pixels.
    document.documentLayout()->setPaintDevice(printer);
    const QFont font = PrinterFont();
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops are given in screen units; the layout scales them to the printer.
    option.setTabStopDistance(kTabChars * QFontMetricsF(font).averageCharWidth());
    document.setDefaultTextOption(option);
    document.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The width leaves out the left offset so the shifted text still fits. For example, a paint
    // rect 4800 units wide gives a text width of 4600.
    const QSizeF size(page.width() - kPrintLeft, page.height());
    document.setPageSize(size);
    // The page count comes from the layout at the page size just set, before any painting starts.
    const int pages = document.pageCount();
    QPainter painter(printer);
    if (!painter.isActive())
        return 0;
    for (int i = 0; i < pages; ++i) {
        // A new sheet is started only between pages, so no blank sheet comes first.
        if (i > 0)
            printer->newPage();
        painter.save();
        // For page i the painter is moved up by i page heights, and the clip rect starts i heights
        // down the document. That slice of the document therefore lands at the top of the sheet:
        // with 6000-unit pages, i = 1 draws document y 6000 to 12000 at sheet y 0.
        painter.translate(kPrintLeft, -i * size.height());
        document.drawContents(&painter, QRectF(QPointF(0, i * size.height()), size));
        painter.restore();
    }
    return pages;
}

void CSBookWinView::OnFilePrint()
{
    // The listing is read inside the callback, when the print actually runs.
    PrintAskingPrinter(this, [this](QPrinter* p) { PrintText(p, ListingText()); });
}

void CSBookWinView::OnFilePrintDirect()
{
    PrintOnAppPrinter([this](QPrinter* p) { PrintText(p, ListingText()); });
}

void CSBookWinView::OnFilePrintPreview()
{
    // The listing is read once here and reused by the callback, instead of being read inside it as
    // the two print paths do.
    const QString text = ListingText();
    ShowPrintPreview(this, [&text](QPrinter* p) { PrintText(p, text); });
}
