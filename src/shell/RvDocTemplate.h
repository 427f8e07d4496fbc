#pragma once
// The one document template: settings documents shown in document windows
// whose first page is the home view. Opening makes the document, reads it
// (or starts it new) and gives it a window.
#include "platform/Types.h"
#include <QList>
#include <QString>

class CRvSuiteDoc;

class CRvDocTemplate {
public:
    CRvDocTemplate() = default;
    // Empty path: a new untitled document ("RvSuite1", "RvSuite2", ...).
    // Null when the document cannot be read or no window can be made.
    CRvSuiteDoc* OpenDocumentFile(const QString& path, BOOL addToRecentFiles = TRUE);
    // A new document whose sub-document of that kind (1 edit data ... 5
    // resolver check) opens the file, titled with the file's name. Null, and
    // no window, when the file does not open.
    CRvSuiteDoc* OpenNewDocumentWithFile(const QString& path, int kind);

    // "RvHomeView\nRvSuite\nRvSuite\nRvSuite Files (*.rva)\n.rva\nRvSuite.Document\nRvSuite Document"
    static QString TemplateString();

private:
    int m_nUntitledCount = 0;
};

// The document manager's templates.
void AddDocTemplate(CRvDocTemplate* docTemplate);
void RemoveDocTemplate(CRvDocTemplate* docTemplate);
QList<CRvDocTemplate*> GetDocTemplates();
