/*
 * Tests the container reader and writer on byte images built by hand. The image is a 128-byte
 * header (header size, 16-byte version, code page, 100 zero bytes, section count), then 12-byte
 * directory entries (id, offset from the start of the bodies, length), then the bodies from the
 * header size onward. Read and Write return 0 on success and 1 on refusal, and a refused read
 * keeps no sections. Each test begins with code page 1252.
 */
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteFileAccess.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Encodes one 32-bit value in four bytes, least significant first.
QByteArray Dw(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// A header written from the layout table: size, 16-byte version, code page,
// 100 zero bytes, section count.
QByteArray Header(quint32 headerSize, const QByteArray& version, quint32 codePage, quint32 n)
{
    // Versions longer than 16 bytes are cut, and the parts add up to 4 + 16 + 4 + 100 + 4 = 128.
    QByteArray h = Dw(headerSize) + version.leftJustified(16, '\0', true) + Dw(codePage) + QByteArray(100, '\0') + Dw(n);
    EXPECT_EQ(h.size(), 128);
    return h;
}

// One 12-byte directory entry.
QByteArray Entry(quint32 id, quint32 offset, quint32 length) { return Dw(id) + Dw(offset) + Dw(length); }

int ReadBytes(CRvSuiteFileAccess& access, const QByteArray& bytes)
{
    CMemFile file(bytes);
    // Gives the in-memory file a path before the archive is opened on it.
    file.SetFilePath(QStringLiteral("/tmp/some.rva"));
    CArchive ar(&file, CArchive::load);
    return access.Read(ar);
}

QByteArray WriteSections(CRvSuiteFileAccess& access, int* result = nullptr)
{
    CMemFile file;
    int rc = 0;
    {
        CArchive ar(&file, CArchive::store);
        // The archive is closed before Detach so any buffered bytes reach the memory file.
        rc = access.Write(ar);
        ar.Close();
    }
    if (result)
        *result = rc;
    return file.Detach();
}

QByteArray SectionBytes(CArchive* ar)
{
    QByteArray out;
    char c;
    // Reads one byte at a time until a read returns something other than 1, which collects the
    // rest of a section.
    while (ar->Read(&c, 1) == 1)
        out += c;
    return out;
}

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { AfxGetRvSuiteApp().SetCodePage(1252); }
};

TEST_F(ContainerTest, EmptyContainerIsExactly128Bytes)
{
    CRvSuiteFileAccess writer;
    writer.SetVersionText(QStringLiteral("Ver 2.30"));
    int rc = -1;
    const QByteArray file = WriteSections(writer, &rc);
    EXPECT_EQ(rc, 0);
    // A header size of 128 and the version, code page and zero count; the 200 hex zeros are the
    // 100 reserved bytes.
    const QByteArray expected = QByteArray::fromHex(
        "80000000" "56657220322e3330" "0000000000000000" "e4040000"
        + QByteArray(200, '0') + "00000000");
    EXPECT_EQ(file.toHex(), expected.toHex());

    CRvSuiteFileAccess reader;
    EXPECT_EQ(ReadBytes(reader, file), 0);
    EXPECT_TRUE(reader.m_readSections.isEmpty());
    EXPECT_EQ(reader.m_strVersion, QStringLiteral("Ver 2.30"));
    EXPECT_EQ(reader.m_nCodePage, 1252);
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(reader.FindSection(id), nullptr);
}

TEST_F(ContainerTest, SixSectionsStartTheirBodiesAt200)
{
    // A second code page shows that the header takes whatever the application holds when Write
    // runs.
    AfxGetRvSuiteApp().SetCodePage(932);
    CRvSuiteFileAccess writer;
    writer.SetVersionText(QStringLiteral("Ver 2.30"));
    writer.ClearWriteSections();
    for (int id = 1; id <= 6; ++id) {
        CArchive* ar = writer.OpenSectionForWrite(id);
        ASSERT_NE(ar, nullptr);
        EXPECT_EQ(ar->GetFile()->GetFilePath(), QStringLiteral(".rva"));
        const QByteArray body(id, char('a' + id - 1));   // "a", "bb", "ccc", ...
        ar->Write(body.constData(), body.size());
    }
    // Asking again for a section gives the same archive.
    CArchive* again = writer.OpenSectionForWrite(3);
    // This goes to the archive already open for section 3, so that section becomes "ccc!", four
    // bytes long.
    again->Write("!", 1);

    int rc = -1;
    const QByteArray file = WriteSections(writer, &rc);
    ASSERT_EQ(rc, 0);
    // Header size 200 = 128 + 6 × 12; offsets count from the first body (0, 1, 3, 7, 11, 16), and
    // the lengths are 1, 2, 4, 4, 5 and 6.
    const QByteArray expected = Header(200, "Ver 2.30", 932, 6)
        + Entry(1, 0, 1) + Entry(2, 1, 2) + Entry(3, 3, 4) + Entry(4, 7, 4) + Entry(5, 11, 5) + Entry(6, 16, 6)
        + "a" "bb" "ccc!" "dddd" "eeeee" "ffffff";
    EXPECT_EQ(file.toHex(), expected.toHex());
    EXPECT_EQ(file.mid(200, 1), QByteArray("a"));

    CRvSuiteFileAccess reader;
    ASSERT_EQ(ReadBytes(reader, file), 0);
    ASSERT_EQ(reader.m_readSections.size(), 6);
    EXPECT_EQ(reader.m_nCodePage, 932);
    const char* bodies[] = {"a", "bb", "ccc!", "dddd", "eeeee", "ffffff"};
    for (int id = 1; id <= 6; ++id) {
        CArchive* ar = reader.FindSection(id);
        ASSERT_NE(ar, nullptr);
        EXPECT_TRUE(ar->IsLoading());
        EXPECT_EQ(ar->GetFile()->GetFilePath(), QStringLiteral(".rva"));
        EXPECT_EQ(SectionBytes(ar), QByteArray(bodies[id - 1]));
    }
}

TEST_F(ContainerTest, DuplicateAndUnknownIds)
{
    // Three entries make the header size 164, and the 6-byte body splits as "one" at 0, "tw" at 3
    // and "x" at 5.
    const QByteArray file = Header(128 + 36, "Ver 2.30", 1252, 3)
        + Entry(2, 0, 3) + Entry(2, 3, 2) + Entry(99, 5, 1) + "onetwx";
    CRvSuiteFileAccess reader;
    ASSERT_EQ(ReadBytes(reader, file), 0);
    EXPECT_EQ(reader.m_readSections.size(), 3);
    // Both id-2 entries are kept, but FindSection returns the first; an unknown id such as 99 can
    // still be read.
    EXPECT_EQ(SectionBytes(reader.FindSection(2)), QByteArray("one"));
    EXPECT_EQ(SectionBytes(reader.FindSection(99)), QByteArray("x"));
    EXPECT_EQ(reader.FindSection(1), nullptr);
}

TEST_F(ContainerTest, VersionFieldOfSixteenBytes)
{
    CRvSuiteFileAccess reader;
    // A version that fills all 16 bytes, with no terminator, is read in full.
    ASSERT_EQ(ReadBytes(reader, Header(128, "ABCDEFGHIJKLMNOP", 1252, 0)), 0);
    EXPECT_EQ(reader.m_strVersion, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

TEST_F(ContainerTest, RefusesFilesThatDoNotFitTogether)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"header size below 128", Header(127, "Ver 2.30", 1252, 0)},
        {"header size does not add up", Header(140, "Ver 2.30", 1252, 0) + QByteArray(12, '\0')},
        {"count does not match header", Header(128 + 12, "Ver 2.30", 1252, 2) + Entry(1, 0, 0)},
        {"count that wraps in 32 bits", Header(128, "Ver 2.30", 1252, 0x40000000u) + QByteArray(64, '\0')},
        {"entry past the body", Header(140, "Ver 2.30", 1252, 1) + Entry(1, 2, 3) + "abcd"},
        {"entry whose end wraps in 32 bits", Header(140, "Ver 2.30", 1252, 1) + Entry(1, 0xFFFFFFF0u, 0x20) + "abcd"},
        {"truncated directory", Header(152, "Ver 2.30", 1252, 2) + Entry(1, 0, 0)},
        {"truncated header", Header(128, "Ver 2.30", 1252, 0).left(60)},
        {"no bytes at all", QByteArray()},
    };
    for (const auto& c : cases) {
        CRvSuiteFileAccess reader;
        EXPECT_EQ(ReadBytes(reader, c.bytes), 1) << c.what;
        EXPECT_TRUE(reader.m_readSections.isEmpty()) << c.what;
    }
}

TEST_F(ContainerTest, SectionThatEndsExactlyAtTheBodyEndIsRead)
{
    // Offset 1 plus length 3 ends at 4, exactly the body size, and that is accepted.
    const QByteArray file = Header(140, "Ver 2.30", 1252, 1) + Entry(6, 1, 3) + "xabc";
    CRvSuiteFileAccess reader;
    ASSERT_EQ(ReadBytes(reader, file), 0);
    EXPECT_EQ(SectionBytes(reader.FindSection(6)), QByteArray("abc"));
}

TEST_F(ContainerTest, WriterReportsFailureInsteadOfThrowing)
{
    CRvSuiteFileAccess writer;
    writer.OpenSectionForWrite(1)->Write("abc", 3);
    CMemFile file(QByteArray("x"));
    // Writing into a loading archive has to return 1, not throw.
    CArchive loading(&file, CArchive::load);
    EXPECT_EQ(writer.Write(loading), 1);
}

} // namespace
