#pragma once
// The program as it runs in one language, for one test: its language module,
// its compiled-in string table, its code page and the toolkit's own texts;
// everything goes back when the object ends.
#include "app/ModuleFiles.h"
#include "platform/StringTable.h"

class ModuleLanguage {
public:
    explicit ModuleLanguage(Module module);
    ~ModuleLanguage();
    ModuleLanguage(const ModuleLanguage&) = delete;
    ModuleLanguage& operator=(const ModuleLanguage&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    StringLanguage m_savedLanguage;
    int m_savedCodePage;
    bool m_loaded = false;
};
