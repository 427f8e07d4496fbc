/*
 * Builds and drives the information page, a grid of caption and value labels, each named "ctl"
 * plus its dialog id so SetValue and ValueText can find it again. The update button and the driver
 * information command first make sure the COM link is open. They then identify the driver through
 * ReadDriverType, which hands the result to the document and every sub-document via
 * TakeIdentification, and only then show or read further data.
 */
#include "shell/RvSettingView.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "driver/WaitCursor.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/LangSupportInfo.h"
#include "shell/MainFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvInfoDlg.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>

CRvSettingView::CRvSettingView(QWidget* parent) : CView(parent)
{
    // Each row holds the caption's dialog id, the id of the value label beside it, and the
    // caption's default text for when the dialog texts have none.
    static const struct {
        int caption;
        int value;
        const char* text;
    } rows[] = {{1562, 1569, "Connection check"}, {1563, 1570, "COM port"},   {1564, 1571, "Driver type"},
                {1565, 1572, "Model name"},       {1566, 1573, "Serial number"}, {1567, 1574, "I/F specification"},
                {1568, 1575, "Language"}};

    m_largeFont = font();
    m_largeFont.setPixelSize(28);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(24);
    auto label = [this](int id, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("ctl%1").arg(id));
        return l;
    };
    grid->addWidget(label(1560, DialogText(IDD, 1560, QStringLiteral("Updated:"))), 0, 0);
    grid->addWidget(label(1576, QString()), 0, 1);
    auto* update = new QPushButton(DialogText(IDD, 1561, QStringLiteral("Update")), this);
    update->setObjectName(QStringLiteral("ctl1561"));
    connect(update, &QPushButton::clicked, this, [this] { OnUpdateInfo(); });
    grid->addWidget(update, 0, 2);
    // Row 0 holds the time stamp and the button, so the seven table rows take grid rows 1 to 7.
    int row = 1;
    for (const auto& r : rows) {
        QLabel* caption = label(r.caption, DialogText(IDD, r.caption, QString::fromUtf8(r.text)));
        // "-" until a value has been read.
        QLabel* value = label(r.value, QStringLiteral("-"));
        caption->setFont(m_largeFont);
        value->setFont(m_largeFont);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1, 1, 2);
        ++row;
    }
    // An empty stretching row after the last one keeps the rows packed at the top, and column 1
    // takes the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    OnCommand(IDM_RV_INFO, [this] { OnDriverInfo(); });
}

void CRvSettingView::paintEvent(QPaintEvent* event)
{
    // Theme mode 2 keeps the default background; every other mode paints the updated area white.
    if (AfxGetRvSuiteApp().GetThemeMode() != 2) {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
}

CRvSettingDoc* CRvSettingView::GetSettingDoc() const
{
    return GetDocument() ? GetDocument()->m_subDocs.Setting() : nullptr;
}

void CRvSettingView::SetValue(int id, const QString& text)
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("ctl%1").arg(id)))
        l->setText(text);
}

QString CRvSettingView::ValueText(int id) const
{
    const auto* l = findChild<QLabel*>(QStringLiteral("ctl%1").arg(id));
    return l ? l->text() : QString();
}

QString CRvSettingView::GetPortText()
{
    // LoadLastComPort returns 0 on success, so a stored port 3 gives "COM3"; any failure gives an
    // empty text.
    int port = 0;
    return LoadLastComPort(port) == 0 ? Format("COM%d", port) : QString();
}

QString CRvSettingView::GetLanguageText()
{
    CRvSuiteApp& app = AfxGetRvSuiteApp();
    return app.LangInfo().GetLanguageName(static_cast<unsigned>(app.GetCodePage()));
}

void CRvSettingView::OnInitialUpdate()
{
    SetValue(1575, GetLanguageText());
    // A document made online reads the driver again, unless a run or another
    // window's operation has it; an offline one leaves the link alone.
    if (GetRvDocManager()->GetOfflineFlag() == 0 && CDriverHold::MayExchange(this))
        ReadDriverType();
}

void CRvSettingView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Each time the page comes in front, pane 1 of the main frame shows this document's driver
    // type.
    if (bActivate)
        if (CMainFrame* main = GetMainFrame())
            if (CRvSettingDoc* doc = GetSettingDoc())
                main->SetPaneText(1, doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRvSettingView::TakeIdentification(CMSCommDlg* link, const QString& type, const QString& model)
{
    CRvSettingDoc* doc = GetSettingDoc();
    // Identification has succeeded, so the document counts as online again. SetDriverTypeAll
    // spreads the type before the setting document's own type and model are set.
    GetRvDocManager()->SetOfflineFlag(0);
    GetDocument()->SetDriverTypeAll(type);
    doc->m_strDriverType = type;
    doc->m_strModel = model;
    // The interface specification is asked only when CheckNewGenType(0) holds; otherwise
    // m_strIfSpec keeps its earlier value.
    if (doc->m_typeMng.CheckNewGenType(0)) {
        // A "*" may be the link's refusal as well as the driver's: no kind.
        link->SendData(QStringLiteral("L9M 1020\r\n"));
        const QString reply = link->RecvData();
        doc->m_strIfSpec = CMSCommDlg::IsSuccessReply(reply) ? reply : QString();
    }
}

BOOL CRvSettingView::ReadDriverType()
{
    CWaitCursor wait;
    CMSCommDlg* link = GetCommDlg();
    CRvSettingDoc* doc = GetSettingDoc();
    // The wait cursor is restored before the warning so the message box does not appear under the
    // busy cursor.
    if (!link || !doc || !link->IsPortOpen()) {
        wait.Restore();
        AfxMessageBox(4000, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    QString type;
    QString model;
    // A failed identification returns FALSE here without touching the documents or the pane.
    if (!doc->m_typeMng.IdentifyTypeAndModel(link, type, model))
        return FALSE;
    TakeIdentification(link, type, model);
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, doc->m_strDriverType);
    return TRUE;
}

void CRvSettingView::OnConnect()
{
    CMSCommDlg* link = GetCommDlg();
    CRvSettingDoc* doc = GetSettingDoc();
    if (!link || !doc)
        return;
    CWaitCursor wait;
    // Reset is tried first, and the open failure is reported only if the port is still closed
    // afterwards.
    link->Reset();
    if (!link->IsPortOpen()) {
        wait.Restore();
        RvMessageBoxId(this, 3038, link->OpenFailureMessage(3038), LoadStringId(3053), MB_OK | MB_ICONWARNING);
        return;
    }
    QString type;
    QString model;
    if (!doc->m_typeMng.IdentifyTypeAndModel(link, type, model))
        return;
    TakeIdentification(link, type, model);
    wait.Restore();
    RvMessageBoxId(this, 3037, LoadStringId(3037), LoadStringId(3053), MB_OK);
}

void CRvSettingView::OnUpdateInfo()
{
    // Nothing happens while CheckExchange refuses the link to this view.
    if (!CDriverHold::CheckExchange(this))
        return;
    const QString dash = QStringLiteral("-");
    // Every value goes back to "-" and the time stamp is cleared first, so a failed update leaves
    // no old readings on the page.
    SetValue(1575, GetLanguageText());
    SetValue(1576, QString());
    for (int id : {1569, 1570, 1571, 1572, 1573, 1574})
        SetValue(id, dash);

    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return;
    // Each pass asks to open the port. Any answer but OK ends the update with the check shown as
    // "-"; otherwise the link is reset under a wait cursor and checked again.
    while (!link->IsPortOpen()) {
        if (link->AskToOpen() != IDOK) {
            SetValue(1569, dash);
            return;
        }
        CWaitCursor wait;
        link->Reset();
    }
    if (!ReadDriverType())
        return;

    CRvSettingDoc* doc = GetSettingDoc();
    SetValue(1569, QStringLiteral("OK"));
    SetValue(1576, GetTimeStampText(1));
    SetValue(1570, GetPortText());
    SetValue(1571, doc->m_strDriverType);
    SetValue(1572, doc->m_strModel);

    CWaitCursor wait;
    QString serial = QStringLiteral("L89\r\n");
    // QueryInPlace replaces the command text with the reply when it returns true; otherwise the
    // serial number stays "-".
    if (link->QueryInPlace(serial))
        SetValue(1573, serial);
    SetValue(1574, doc->m_typeMng.ReadIoInterfaceName(link));
}

void CRvSettingView::OnDriverInfo()
{
    CMSCommDlg* link = GetCommDlg();
    CRvSettingDoc* doc = GetSettingDoc();
    if (!link || !doc || !CDriverHold::CheckExchange(this))
        return;
    // Loops until the port is open, showing message 3000 each time and trying OnConnect on OK; any
    // other answer ends the command.
    while (!link->IsPortOpen()) {
        if (AfxMessageBox(3000, MB_OKCANCEL) != IDOK)
            return;
        OnConnect();
    }
    if (!ReadDriverType())
        return;
    CRvInfoDoc* info = GetDocument()->m_subDocs.Info();
    CRvInfoDlg dlg(this);
    {
        CWaitCursor wait;
        info->ReadFromDriver(link, &doc->m_typeMng);
        info->CopyTo(&dlg.m_info);
    }
    dlg.DoModal();
}
