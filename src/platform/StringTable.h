#pragma once
// String tables by id. The Japanese and English tables are compiled into the
// program; a language module (.rcc) loaded at start-up may carry its own table,
// which then takes precedence.
//
// Table files are resources/<language>/strings/*.tsv: one "id<TAB>text" per
// line, "#" starts a comment line, and the text may hold the escapes \n \r \t \\.
#include "platform/Types.h"
#include <QString>

enum class StringLanguage { Japanese, English };

// Chooses the compiled-in table (English unless set).
void SetBuiltinStringLanguage(StringLanguage language);
StringLanguage BuiltinStringLanguage();

// Registers a language module file; its strings/ table is used before the
// compiled-in one. Returns false when the file is not a module.
bool LoadLanguageModule(const QString& rccPath);
void UnloadLanguageModule();
// Root of the loaded module's files inside the resource system (":/module/"),
// empty when no module is loaded.
QString LanguageModuleRoot();

// The text of a table line with its escapes (\n \r \t \\) resolved.
QString UnescapeTableText(const QString& text);

// The text of string id; empty when no table holds it.
QString LoadStringId(UINT id);
bool HasStringId(UINT id);
// The text of string id in one compiled-in table, whatever is loaded.
QString LoadBuiltinString(StringLanguage language, UINT id);
