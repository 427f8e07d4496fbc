#pragma once
// The language modules' source files, read as the program reads them.
#include <QString>
#include <map>
#include <utility>

enum class Module { Japanese, English };

QString ModuleFolder(Module module);     // resources/<language> of the source tree
QString ModuleName(Module module);       // "japanese", "english"
QString ModuleRcc(Module module);        // the built module beside the test program

struct TableText {
    QString text;
    QString where;  // "strings/shell.tsv:12"
};

// Every "id<TAB>text" line of strings/*.tsv.
std::map<unsigned, TableText> StringTexts(Module module);
// Every "dialogId<TAB>controlId<TAB>text" line of dialogs/*.tsv.
std::map<std::pair<int, int>, TableText> DialogTexts(Module module);
// Every element's text of the ribbon description, keyed "element-path id".
std::map<QString, TableText> RibbonTexts(Module module);
