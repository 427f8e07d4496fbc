#pragma once
// LangSupport.cnf: which code pages the program runs under, the language module
// of each, and the languages the user may choose under each.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CLangSupportInfo {
public:
    class CSelectLang {
    public:
        int m_nCodePage = 0;
        QString m_strName;
    };
    class CLangInfo {
    public:
        QString m_strDllName;
        QList<CSelectLang> m_langs;
    };

    enum Section { SectionNone = 0, SectionModules = 1, SectionLanguages = 2 };

    // Reads LangSupport.cnf from its default place (see LangSupportPath).
    int Load();
    // Reads the given file: 0 when at least one code page entry was read, else 1.
    int Load(const QString& path);
    // The same on the file's bytes (any byte-order mark honoured, else UTF-16LE).
    int LoadBytes(const QByteArray& bytes);

    bool HasCodePage(unsigned cp) const { return m_map.contains(cp); }
    QString GetDllName(unsigned cp) const;
    QString GetLanguageName(unsigned cp) const;
    int GetLanguageCount(unsigned cp) const;
    int GetLanguageAt(unsigned cp, int index, QString& name, int& itemCp) const;

    int ParseLine(const QString& line, int section);
    int ParseDllEntry(unsigned cp, const QStringList& fields);
    int ParseLanguageList(unsigned cp, const QStringList& fields);

    // Where Load() looks: beside the program (see the start-up code for why).
    static QString LangSupportPath();
    // Decodes the file's bytes as the C run time's Unicode text mode would.
    static QString DecodeText(const QByteArray& bytes);

private:
    QMap<unsigned, CLangInfo> m_map;
};

// Splits text at separator; empty fields are dropped.
void SplitString(const QString& text, QChar separator, QStringList& fields);

// The program's one instance.
CLangSupportInfo& GetLangSupportInfo();
