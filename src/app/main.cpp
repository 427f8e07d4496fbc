/*
 * Sets up the application, registers every subsystem, and hands the shell the steps that build its
 * main window, open the first document and run the event loop. The shell's InitInstance calls
 * those steps, which are lambdas that capture this function's locals by reference, so the template
 * and frame live in main until teardown. Teardown runs in a fixed order: the frame is destroyed
 * first, then the template is removed, then ExitInstance runs. These three steps run whether or
 * not InitInstance succeeded, and result stays 0 when it fails.
 */
#include "app/SubsystemRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "platform/DesktopTheme.h"
#include "platform/StringTable.h"
#include "platform/ToolkitTexts.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/RecentFileList.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"

#include <QApplication>
#include <QStringList>
#include <clocale>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    // Numbers on the wire and in files always use the C conventions.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("RvSuite"));
    UseDesktopIconTheme();

    // Registration comes before InitInstance because processCommandLine can already open or create
    // a document.
    RegisterSubsystems();
    // The edit-data sub-document is found by dynamic_cast, so a document whose edit data is
    // missing or of another class reports FALSE instead of importing.
    CRvAppCommands::SetProgramTextImporter([](CRvSuiteDoc* doc, const QString& path) -> BOOL {
        auto* editData = dynamic_cast<CSBookWinDoc*>(doc->m_subDocs.EditData());
        return editData ? editData->ImportProgramText(path) : FALSE;
    });

    CRvSuiteApp& app = AfxGetRvSuiteApp();
    CRvDocTemplate docTemplate;
    std::unique_ptr<CMainFrame> mainFrame;

    CRvSuiteApp::MainWindowSteps steps;
    steps.registerTemplate = [&] { AddDocTemplate(&docTemplate); };
    steps.createMainFrame = [&] {
        // The compiled-in table and the toolkit's own texts follow the module's language.
        const StringLanguage language = app.GetCodePage() == 932 ? StringLanguage::Japanese : StringLanguage::English;
        SetBuiltinStringLanguage(language);
        UseToolkitTexts(language);
        CRecentFileList::Instance().ReadList();
        mainFrame = std::make_unique<CMainFrame>();
        // On failure mainFrame stays allocated; it is released with the rest at the end of main.
        if (!mainFrame->Create())
            return FALSE;
        mainFrame->SetApplicationTarget(&TheAppCommands());
        mainFrame->PlaceCentred();
        mainFrame->show();
        mainFrame->UpdateCommands();
        return TRUE;
    };
    // This step dereferences mainFrame, so it relies on createMainFrame having succeeded first.
    steps.showLanguagePane = [&] { mainFrame->ShowLanguagePane(); };
    steps.processCommandLine = [&] {
        const QStringList args = QCoreApplication::arguments();
        // Entry 0 is the program itself; only the first argument after it is opened, and any
        // further ones are ignored.
        if (args.size() < 2) {
            // Cancelling the New dialog leaves the window open without a document.
            mainFrame->Commands().Execute(ID_FILE_NEW);
            return TRUE;
        }
        // A null document from OpenDocumentFile reports failure to InitInstance.
        const BOOL opened = TheAppCommands().OpenDocumentFile(args.at(1)) != nullptr;
        mainFrame->UpdateCommands();
        return opened;
    };
    app.SetMainWindowSteps(std::move(steps));

    int result = 0;
    if (app.InitInstance())
        result = QApplication::exec();
    mainFrame.reset();
    RemoveDocTemplate(&docTemplate);
    app.ExitInstance();
    return result;
}
