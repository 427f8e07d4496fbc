#pragma once
// Byte fixtures written by hand: hexadecimal bytes separated by blanks,
// "quoted" ASCII text for its bytes, "#" comments to the end of the line,
// and a line that starts with "*N " stands for its bytes repeated N times.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <stdexcept>

inline QByteArray ParseHexFixture(const QString& text)
{
    QByteArray out;
    for (QString line : text.split(u'\n')) {
        QByteArray bytes;
        int repeat = 1;
        line = line.trimmed();
        if (line.startsWith(u'*')) {
            const qsizetype blank = line.indexOf(u' ');
            repeat = line.mid(1, blank - 1).toInt();
            line = line.mid(blank + 1);
        }
        qsizetype i = 0;
        while (i < line.size()) {
            const QChar c = line[i];
            if (c == u'#')
                break;
            if (c.isSpace()) {
                ++i;
            } else if (c == u'"') {
                const qsizetype end = line.indexOf(u'"', i + 1);
                bytes += line.mid(i + 1, end - i - 1).toLatin1();
                i = end + 1;
            } else {
                bool ok = false;
                bytes += static_cast<char>(line.mid(i, 2).toUInt(&ok, 16));
                if (!ok)
                    throw std::runtime_error("bad fixture byte: " + line.mid(i, 2).toStdString());
                i += 2;
            }
        }
        for (int k = 0; k < repeat; ++k)
            out += bytes;
    }
    return out;
}

// A fixture file of one subsystem's folder under the fixtures.
inline QByteArray LoadHexFixture(const QString& name, const QString& folder = QStringLiteral("editdata"))
{
    QFile f(QStringLiteral(RV_FIXTURES_DIR "/") + folder + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return ParseHexFixture(QString::fromUtf8(f.readAll()));
}
