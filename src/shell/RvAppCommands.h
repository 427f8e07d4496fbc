#pragma once
// The application's commands (About, New, Open, printer setup, recent files)
// and its opening of files by their extension.
#include "platform/CommandRegistry.h"

#include <QString>
#include <functional>

class CRvSuiteDoc;
class QMenu;

class CRvAppCommands : public CCmdTarget {
public:
    CRvAppCommands();

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    // Opens a file by its extension (see the source); null when nothing opened.
    CRvSuiteDoc* OpenDocumentFile(const QString& path);
    // The document of the container path when a window shows it already,
    // after bringing that window to the front; null when none does.
    CRvSuiteDoc* ActivateOpenContainer(const QString& path);
    // Opens recent file n (0-3); a file that cannot be opened leaves the list.
    CRvSuiteDoc* OpenRecentFile(int index);
    // Fills a menu with the recent files.
    void FillRecentFileMenu(QMenu* menu);

    // How NC program text gets into a document's edit data; installed by
    // the edit data. Without it a text file opens no program.
    using TextImporter = std::function<BOOL(CRvSuiteDoc* doc, const QString& path)>;
    static void SetProgramTextImporter(TextImporter importer);
};

CRvAppCommands& TheAppCommands();
