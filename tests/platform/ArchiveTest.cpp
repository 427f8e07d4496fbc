/*
 * Checks the byte layout the archive writes and reads, on top of the memory file and the disk
 * file, and those two files on their own. Most archive tests write through Stored, compare the
 * bytes as spaced hex with a hand-written expectation, then load the same bytes and compare the
 * values. CauseOf turns an archive exception into its cause so an expected failure is a plain
 * comparison. ReadAll and WriteAll set up and inspect files on disk without going through CFile,
 * so the file tests do not judge CFile by itself.
 */
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Bytes as spaced hex, so a failing comparison shows where the bytes differ.
std::string HexOf(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// The archive is closed before Detach because small writes sit in the archive's buffer until a
// flush or close, so detaching first would return too few bytes.
QByteArray Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

// Returns -1 when nothing is thrown, which never equals a cause and so fails the comparison;
// exceptions of other types are not caught and fail the test.
int CauseOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker instead of empty bytes, so it can never match an
    // expected empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT here only returns from this helper; the calling test goes on and fails later
    // on the content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(ArchiveTest, NumbersAreLittleEndianWithRawIeeeBytes)
{
    // Each value is stored least significant byte first, floats as their raw IEEE bytes: WORD
    // 0x3456 is 56 34, and float 1.5 is 0x3FC00000, so 00 00 c0 3f.
    const QByteArray expected = Hex("12"                  // BYTE
                                    "5634"                // WORD
                                    "feff"                // short -2
                                    "78563412"            // int
                                    "ffffffff"            // LONG -1
                                    "04030201"            // DWORD
                                    "0807060504030201"    // qint64
                                    "feffffffffffffff"    // quint64 max - 1
                                    "0000c03f"            // float 1.5
                                    "000000000000f03f"    // double 1.0
                                    "9a9999999999b9bf");  // double -0.1
    const QByteArray bytes = Stored([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << short(-2) << int(0x12345678) << LONG(-1) << DWORD(0x01020304)
           << qint64(0x0102030405060708) << quint64(0xFFFFFFFFFFFFFFFEull) << 1.5f << 1.0 << -0.1;
    });
    EXPECT_EQ(HexOf(bytes), HexOf(expected));

    CMemFile file(expected);
    CArchive ar(&file, CArchive::load);
    BYTE b; WORD w; short s; int i; LONG l; DWORD dw; qint64 q; quint64 uq; float f; double d1, d2;
    ar >> b >> w >> s >> i >> l >> dw >> q >> uq >> f >> d1 >> d2;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(dw, 0x01020304u);
    EXPECT_EQ(q, 0x0102030405060708);
    EXPECT_EQ(uq, 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d1, 1.0);
    EXPECT_EQ(d2, -0.1);
    // A value cut short by the end of the data.
    EXPECT_EQ(CauseOf([&] { ar >> b; }), CArchiveException::endOfFile);
}

// Counts up to 0xFFFE take two bytes; 0xFFFF itself is the marker, so 0xFFFF and above are ff ff
// followed by a four-byte DWORD, for example 0x12345678 as ff ff 78 56 34 12.
TEST(ArchiveTest, CountForms)
{
    struct Case { DWORD count; const char* hex; };
    for (const Case& c : {Case{0, "0000"}, Case{5, "0500"}, Case{0xFFFE, "feff"},
                          Case{0xFFFF, "ffffffff0000"}, Case{0x12345678, "ffff78563412"}}) {
        const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(HexOf(bytes), HexOf(Hex(c.hex))) << c.count;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

// A narrow length below 255 is one byte; ff escapes to a WORD, whose ffff escapes to a DWORD,
// whose ffffffff escapes to eight bytes. A wide string puts ff fe ff before the same ladder, so
// 255 wide is ff feff then ff ff00.
TEST(ArchiveTest, StringLengthPrefixes)
{
    struct Case { ULONGLONG length; bool wide; const char* hex; };
    const Case cases[] = {
        {0, false, "00"},
        {254, false, "fe"},
        {255, false, "ffff00"},
        {0xFFFD, false, "fffdff"},
        {0xFFFE, false, "fffffffeff0000"},
        {0x12345678, false, "ffffff78563412"},
        {0x100000000ull, false, "ffffffffffffff0000000001000000"},
        {0, true, "fffeff00"},
        {254, true, "fffefffe"},
        {255, true, "fffeffffff00"},
        {0xFFFE, true, "fffefffffffffeff0000"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteStringLength(c.length, c.wide); });
        EXPECT_EQ(HexOf(bytes), HexOf(Hex(c.hex))) << c.length << " wide " << c.wide;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        // The flag starts opposite to the expectation, so the check proves the reader sets it in
        // both directions rather than leaving it alone.
        bool wide = !c.wide;
        EXPECT_EQ(ar.ReadStringLength(&wide), c.length);
        EXPECT_EQ(wide, c.wide);
    }
}

TEST(ArchiveTest, StringsAreWrittenWideAndReadInBothForms)
{
    // A null string is stored as a wide string of length zero.
    EXPECT_EQ(HexOf(Stored([](CArchive& ar) { ar << QString(); })), HexOf(Hex("fffeff00")));
    // Wide prefix, a length of two characters, then each character as UTF-16 little endian: 41 00
    // and 42 30.
    EXPECT_EQ(HexOf(Stored([](CArchive& ar) { ar << QStringLiteral("A\u3042"); })), HexOf(Hex("fffeff02 4100 4230")));

    // The lengths sit on each step of the prefix ladder, and the int written after the text proves
    // the reader consumed exactly the text's bytes.
    for (int length : {0, 254, 255, 0xFFFE}) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + i % 26);
        if (length)
            text[0] = QChar(0x65E5);  // a character beyond Latin-1 survives the wide form
        const QByteArray bytes = Stored([&](CArchive& ar) { ar << text << int(7); });
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        QString back;
        int after = 0;
        ar >> back >> after;
        EXPECT_EQ(back, text) << length;
        EXPECT_EQ(after, 7);
    }

    // The narrow form reads as Latin-1 bytes.
    QByteArray narrow = Hex("ffff00");
    // The prefix is ff then WORD 0x00ff, so 255 bytes follow: 254 x and e9, which reads as é; then
    // a one-byte length of 3 and "abc".
    narrow += QByteArray(254, 'x') + Hex("e9");
    narrow += Hex("03616263");
    CMemFile file(narrow);
    CArchive ar(&file, CArchive::load);
    QString first, second;
    ar >> first >> second;
    EXPECT_EQ(first, QString(254, u'x') + QChar(0xE9));
    EXPECT_EQ(second, QStringLiteral("abc"));
}

// Each prefix claims more bytes than the data holds, and the read must end with endOfFile instead
// of returning a partial or made-up text.
TEST(ArchiveTest, LengthBeyondTheDataIsRefused)
{
    const char* corrupt[] = {
        "05616263",                              // narrow 5, three bytes there
        "ffffffffffff7f616263",                  // narrow DWORD 0x7FFFFFFF
        "ffffffffffffffffffffffffffff7f41",      // narrow 64-bit length
        "fffeffffffffffffff7f410042",            // wide DWORD 0x7FFFFFFF
        "fffeffffffffffffffffffffffffffffff7f",  // wide 64-bit length
        "ffff",                                  // prefix cut off
    };
    for (const char* hex : corrupt) {
        CMemFile file(Hex(hex));
        CArchive ar(&file, CArchive::load);
        QString text;
        EXPECT_EQ(CauseOf([&] { ar >> text; }), CArchiveException::endOfFile) << hex;
    }
}

TEST(ArchiveTest, DirectionAndLifetime)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        EXPECT_EQ(ar.GetFile(), &file);
        ar << int(1);
        BYTE b = 0;
        // Reading from a storing archive is refused with writeOnly rather than mixing directions
        // on one buffer.
        EXPECT_EQ(CauseOf([&] { ar.Read(&b, 1); }), CArchiveException::writeOnly);
        // Small writes wait in the buffer until the archive is flushed.
        EXPECT_EQ(file.GetLength(), 0u);
        ar.Flush();
        EXPECT_EQ(file.GetLength(), 4u);
        // This int stays in the buffer when the scope ends, and the expected eight bytes show the
        // destructor wrote it.
        ar << int(2);
    }  // the destructor writes what is left
    EXPECT_EQ(HexOf(file.Data()), HexOf(Hex("01000000 02000000")));

    {
        // The file stands at its end, so anything this archive wrote would be appended; length 8
        // afterwards shows Abort dropped the buffered int.
        CArchive ar(&file, CArchive::store);
        ar << int(3);
        ar.Abort();  // dropped, not written
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(file.GetLength(), 8u);

    // The stores left the position at the end, so loading must start from the beginning.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(CauseOf([&] { ar << int(1); }), CArchiveException::readOnly);
    int first = 0;
    ar >> first;
    EXPECT_EQ(first, 1);
    // Flushing a loading archive puts the file where the archive stands.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 4u);
    char rest[16];
    // Eight bytes in the file, four consumed by the int, so four remain and the next read gets
    // none.
    EXPECT_EQ(ar.Read(rest, sizeof rest), 4u);  // short at the end
    EXPECT_EQ(ar.Read(rest, sizeof rest), 0u);
    ar.Close();
    EXPECT_EQ(ar.GetFile(), nullptr);
}

TEST(ArchiveTest, LargeWritesAndReadsPassTheBuffer)
{
    QByteArray big(10000, '\0');
    // The product wraps modulo 256, giving a repeating but position-dependent pattern, so a chunk
    // copied to the wrong place shows in the comparison.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const QByteArray bytes = Stored([&](CArchive& ar) {
        ar << BYTE(1);
        ar.Write(big.constData(), UINT(big.size()));
        ar << BYTE(2);
    });
    // A raw Write adds no length prefix: only the two framing bytes are added.
    ASSERT_EQ(bytes.size(), big.size() + 2);
    EXPECT_EQ(bytes.mid(1, big.size()), big);

    CMemFile file(bytes);
    // The third argument of 128 is far below the 10000-byte block, so the block must pass through
    // many buffer refills or bypass the buffer.
    CArchive ar(&file, CArchive::load, 128);
    BYTE first = 0, last = 0;
    QByteArray back(big.size(), '\0');
    ar >> first;
    EXPECT_EQ(ar.Read(back.data(), UINT(back.size())), UINT(big.size()));
    ar >> last;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(back, big);
    EXPECT_EQ(last, 2);
}

TEST(MemFileTest, GrowsSeeksAndDetaches)
{
    CMemFile file;
    file.SetFilePath(QStringLiteral(".rva"));
    EXPECT_EQ(file.GetFilePath(), QStringLiteral(".rva"));
    file.Write("abc", 3);
    // Seeking past the end of three bytes is allowed and lands at 5, beyond the data.
    EXPECT_EQ(file.Seek(2, CFile::current), 5u);
    file.Write("z", 1);  // the gap reads as zero bytes
    EXPECT_EQ(file.Data(), QByteArray("abc\0\0z", 6));
    // Two before the end of six bytes is position 4, so a four-byte read gets only two.
    file.Seek(-2, CFile::end);
    char two[4] = {};
    EXPECT_EQ(file.Read(two, 4), 2u);
    EXPECT_EQ(QByteArray(two, 2), QByteArray("\0z", 2));
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    // Shortening below the position pulls the position back to the new end, here from 6 to 2.
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.Detach(), QByteArray("ab"));
    EXPECT_EQ(file.GetLength(), 0u);
    // A memory file has no path to open, so Open fails.
    EXPECT_FALSE(file.Open(QStringLiteral("/tmp/x"), CFile::modeRead));
}

TEST(MemFileTest, AttachedBufferIsUsedInPlaceAndNeverOutgrown)
{
    BYTE buffer[6] = {'1', '2', '3', '4', '5', '6'};
    {
        CMemFile file(buffer + 1, 4);
        EXPECT_EQ(file.GetLength(), 4u);
        char got[8] = {};
        EXPECT_EQ(file.Read(got, 8), 4u);
        EXPECT_EQ(QByteArray(got, 4), QByteArray("2345"));
        file.SeekToBegin();
        // Writes within the four bytes land in the caller's buffer; the write at 3 needs five
        // bytes, fails with diskFull and, as the detached "ab45" shows, writes none of its bytes.
        file.Write("ab", 2);
        file.Seek(3, CFile::begin);
        try {
            file.Write("xy", 2);
            ADD_FAILURE() << "a fixed buffer grew";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
        }
        EXPECT_EQ(file.Detach(), QByteArray("ab45"));
    }
    // The caller's buffer was written in place and nothing outside it was touched.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 6), QByteArray("1ab456"));

    // With a third argument the file may grow: writing at the end of "1a" moves the data to new
    // storage, so buffer[2] keeps its 'b'.
    CMemFile growable(buffer, 2, 1024);
    growable.Seek(0, CFile::end);
    growable.Write("!", 1);
    EXPECT_EQ(growable.Data(), QByteArray("1a!"));
    EXPECT_EQ(buffer[2], 'b');
}

TEST(FileTest, OpenFailuresReportCauseAndPath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.rvw"));
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(missing, CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, missing);
    EXPECT_FALSE(error.ErrorMessage().isEmpty());

    // A directory opened for reading reports accessDenied, while a missing parent directory on
    // create reports fileNotFound.
    EXPECT_FALSE(file.Open(dir.path(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(file.Open(dir.filePath(QStringLiteral("no/such/dir.rvw")), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    try {
        // The opening constructor throws instead of returning a flag, with the same cause and
        // path.
        CFile thrown(missing, CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missing);
    }
}

TEST(FileTest, CreateTruncateAndAccessModes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    WriteAll(path, "0123456789");

    {
        // modeNoTruncate keeps the ten bytes so the write appends; reading a write-only file
        // throws.
        CFile file(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate);
        EXPECT_EQ(file.GetLength(), 10u);
        file.SeekToEnd();
        file.Write("ab", 2);
        char c;
        EXPECT_THROW(file.Read(&c, 1), CFileException);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("0123456789ab"));

    {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        EXPECT_EQ(file.GetFilePath(), path);
        EXPECT_EQ(file.GetFileName(), QStringLiteral("a.bin"));
        EXPECT_THROW(file.Write("x", 1), CFileException);
        file.Seek(3, CFile::begin);
        char got[3];
        EXPECT_EQ(file.Read(got, 3), 3u);
        EXPECT_EQ(QByteArray(got, 3), QByteArray("345"));
        EXPECT_EQ(file.GetPosition(), 6u);
    }

    {
        // modeCreate without modeNoTruncate empties the file; SetLength then cuts "xyz" to "xy".
        CFile file(path, CFile::modeReadWrite | CFile::modeCreate);
        EXPECT_EQ(file.GetLength(), 0u);
        file.Write("xyz", 3);
        file.SetLength(2);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadAll(path), QByteArray("xy"));
}

TEST(FileTest, TextModeLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.Write("a\nb\n\n", 5);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("a\r\nb\r\n\r\n"));

    // CR LF reads as LF, a lone CR stays; also when the pair is split between reads.
    WriteAll(path, "x\r\ny\rz\r\n\r");
    // A step of 1 puts CR and LF in separate reads, so the pairing must carry over between reads;
    // the final lone CR has no LF after it and stays.
    for (UINT step : {1u, 2u, 64u}) {
        CFile file(path, CFile::modeRead | CFile::typeText);
        QByteArray got;
        char buf[64];
        while (UINT n = file.Read(buf, step))
            got.append(buf, n);
        EXPECT_EQ(got, QByteArray("x\ny\rz\n\r")) << step;
    }
}

TEST(FileTest, ArchiveRoundTripThroughDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.rvw"));
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << QStringLiteral("Ver 1.50") << int(-5) << 2.5;
        ar.Close();
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    QString version;
    int n = 0;
    double d = 0;
    ar >> version >> n >> d;
    EXPECT_EQ(version, QStringLiteral("Ver 1.50"));
    EXPECT_EQ(n, -5);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(ar.GetFile()->GetFilePath(), path);
}
