/*
 * Holds the registry that RV_GALLERY fills during static initialisation, and the scene each maker
 * draws on. The scene's constructor points config, data and settings paths into a temporary
 * directory, creates fake serial port files, registers the edit-data, listing and driver-dialog
 * classes and opens the simulated link. The main window and its single document are made lazily by
 * MainWindow, which Document, EditData and Tab all go through. Widgets passed to Dialog or Keep
 * live until EndShot. The destructor calls EndShot, then tears down the window, the template and
 * the link in reverse of their making.
 */
#include "app/Gallery.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "editdata/EditDataRegistration.h"
#include "editdata/ListingViewRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "platform/ComPortMap.h"
#include "platform/DesktopTheme.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "shell/ChildFrame.h"
#include "shell/DriverDialogRegistration.h"
#include "shell/LangSupportInfo.h"
#include "shell/MainFrame.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "support/ScopedEnv.h"
#include "support/SimLink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

std::vector<GalleryEntry>& Entries()
{
    // A function-local static, so entries registered from other files' static initialisers find it
    // built whatever the initialisation order.
    static std::vector<GalleryEntry> entries;
    return entries;
}

} // namespace

int RegisterGalleryEntry(const char* name, GalleryMaker maker)
{
    Entries().push_back({QString::fromUtf8(name), std::move(maker)});
    // The running count only gives RV_GALLERY's static variable a value to hold.
    return static_cast<int>(Entries().size());
}

const std::vector<GalleryEntry>& GalleryEntries() { return Entries(); }

struct GalleryScene::Impl {
    // dir is declared first, so it is destroyed last, after the members that use paths inside it.
    QTemporaryDir dir;
    ScopedEnv env;
    ScriptedDialogs dialogs;
    std::unique_ptr<SimLink> link;
    std::unique_ptr<ScopedCommDlg> linkSource;
    CRvDocTemplate docTemplate;
    // Set once AddDocTemplate has run, so the destructor removes only a template that was added.
    bool templateAdded = false;
    std::unique_ptr<CMainFrame> main;
    CChildFrame* child = nullptr;
    // Owning pointers: clearing the vector deletes the kept widgets.
    std::vector<std::unique_ptr<QWidget>> kept;
    bool editDataFilled = false;
};

namespace {

// Edit data as after reading a driver: programs (one with an eight-character
// block), parameters and a point table, so the listing shows every section.
void FillEditData(CSBookWinDoc& doc)
{
    doc.m_strModel = QStringLiteral("RV7124Q");
    doc.m_strSerial = QStringLiteral("A123456");
    doc.m_strProgram[0] = QStringLiteral("A1:O0;N1G90G105G11;N2A180F1.5;N3M30;");
    doc.m_strProgram[1] = QStringLiteral("B2:O1;N1G91.1G105G11;N2A90F1;N999M30;");
    doc.m_strProgram[12] = QStringLiteral(":O12;N1G101A5;N2G11;N3G91A0F1;N16J10;N17M30;");
    doc.RecountPrograms();
    // If recounting leaves no parameter count, 120 is used so the parameter section has rows. The
    // loop also stops below kParamSlots, so a larger count cannot index past the array.
    if (doc.m_nParamCount <= 0)
        doc.m_nParamCount = 120;
    for (int n = 1; n <= doc.m_nParamCount && n < CSBookWinDoc::kParamSlots; ++n)
        doc.m_strParam[n] = QStringLiteral("1");
    doc.m_bPointTable = 1;
    doc.m_commonRow = _STPOINTTBL(-1);
    for (std::int16_t r = 0; r < 3; ++r) {
        doc.m_rows[r] = _STPOINTTBL(r);
        // Rows 0..2 get order 1, 5, 9, units 1, 2, 3 and values 90, 180, 270.
        doc.m_rows[r].order = static_cast<std::int16_t>(1 + 4 * r);
        doc.m_rows[r].unit1 = static_cast<std::int16_t>(1 + r);
        doc.m_rows[r].value1 = QString::number(90 * (r + 1));
        doc.m_rows[r].setFlag = 1;
    }
}

} // namespace

GalleryScene::GalleryScene() : d(std::make_unique<Impl>())
{
    d->env.Set("XDG_CONFIG_HOME", d->dir.filePath(QStringLiteral("config")));
    d->env.Set("XDG_DATA_HOME", d->dir.filePath(QStringLiteral("data")));
    // All three paths sit in the temporary directory, so a run touches no user settings.
    d->env.Set("RVSUITE_SETTING_INI", d->dir.filePath(QStringLiteral("Setting.ini")));
    // The port lists show the simulator's port and one more.
    ComPortMap::SetSystemPortLister([] { return ComPortMap::SystemPortList(); });
    for (int n : {1, 3}) {
        const QString device = d->dir.filePath(QStringLiteral("tty%1").arg(n));
        QFile f(device);
        if (f.open(QIODevice::WriteOnly))
            ComPortMap::Register(n, device);
    }
    RegisterEditDataClass();
    RegisterListingView();
    RegisterDriverDialogs();
    UseDesktopIconTheme();
    AfxGetRvSuiteApp().LangInfo().Load(QCoreApplication::applicationDirPath() + QStringLiteral("/LangSupport.cnf"));
    Link();
}

GalleryScene::~GalleryScene()
{
    // Kept widgets go before the window, and the link source goes before the link it points into.
    EndShot();
    d->main.reset();
    if (d->templateAdded)
        RemoveDocTemplate(&d->docTemplate);
    d->linkSource.reset();
    d->link.reset();
    ComPortMap::SetSystemPortLister({});
}

SimLink& GalleryScene::Link()
{
    if (!d->link) {
        d->link = std::make_unique<SimLink>(RvType::RP);
        // Message boxes raised through the link answer Cancel unless a script gives another
        // answer.
        d->link->boxes().SetDefaultAnswer(IDCANCEL);
        d->linkSource = std::make_unique<ScopedCommDlg>(&d->link->dlg());
    }
    return *d->link;
}

CMainFrame& GalleryScene::MainWindow()
{
    if (!d->main) {
        SimLink& link = Link();
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        GetRvDocManager()->SetOfflineFlag(1);
        AddDocTemplate(&d->docTemplate);
        d->templateAdded = true;
        d->main = std::make_unique<CMainFrame>();
        d->main->Create();
        d->main->SetApplicationTarget(&TheAppCommands());
        // The window's pages talk to the simulator, not to a port of their own.
        SetCommDlgSource([&link] { return &link.dlg(); });
        // An empty path opens a new document, and its frame is taken as the active MDI child.
        d->docTemplate.OpenDocumentFile(QString());
        d->child = d->main->MDIGetActive();
        d->main->ShowLanguagePane();
        d->main->show();
    }
    return *d->main;
}

CChildFrame& GalleryScene::Document()
{
    MainWindow();
    return *d->child;
}

CSBookWinDoc& GalleryScene::EditData()
{
    CRvSuiteDoc* doc = Document().GetActiveDocument();
    // Requires the edit-data sub-document of the active document to be a CSBookWinDoc.
    return *dynamic_cast<CSBookWinDoc*>(doc->m_subDocs.EditData());
}

QWidget* GalleryScene::Keep(QWidget* widget)
{
    d->kept.emplace_back(widget);
    return widget;
}

QWidget* GalleryScene::Dialog(CDialog* dlg)
{
    Keep(dlg);
    dlg->OnInitDialog();
    return dlg;
}

QWidget* GalleryScene::Tab(int n)
{
    CMainFrame& main = MainWindow();
    // Tab 4 gets its edit data filled only once per scene, so later shots of that tab reuse the
    // same data.
    if (n == 4 && !d->editDataFilled) {
        FillEditData(EditData());
        d->editDataFilled = true;
    }
    main.ActivateCategory(n);
    // Pending events are processed so the page switch is laid out before the shot is drawn.
    QApplication::processEvents();
    return &main;
}

void GalleryScene::EndShot()
{
    for (auto& w : d->kept)
        if (w)
            w->hide();
    d->kept.clear();
}
