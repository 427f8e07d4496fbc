/*
 * Tests the suite document against fake sub-documents that SetUp installs through the global
 * CSubDocSet factories and that each append what they were asked to one shared log. The tests read
 * that log to check three things: the order in which a driver type reaches every page, which pages
 * write sections into the container and how they read back, and how Save As routes by extension
 * and page. Failed opens and writes are checked against the scripted message boxes. SetUp keeps
 * the previous factories, code page and config folder, and TearDown puts them back, because they
 * are process-wide.
 */
#include "driver/RvTypeMng.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CheckSubDoc.h"
#include "shell/EditDataSubDoc.h"
#include "shell/FFTSubDoc.h"
#include "shell/RecentFileList.h"
#include "shell/RvDocManager.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SpeedSubDoc.h"
#include "shell/TuningSubDoc.h"
#include "shell/View.h"
#include "shell/common/CharacterCodeConvert.h"
#include "support/StandInSubDocs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Each fake writes what it was asked into one shared log.
QStringList* g_log = nullptr;
// Does nothing while g_log is null, which is the case outside a SuiteDocTest fixture, so the view
// and factory tests can build these fakes without a log.
void Log(const QString& entry)
{
    if (g_log)
        *g_log << entry;
}

// An edit data that keeps only its driver type, as its section 1 record.
class FakeEditData : public CEditDataSubDoc {
public:
    // The leading digit is the place this page must take in the order that SetDriverTypeAll is
    // expected to follow.
    void UpdateTypeManager() override { Log(QStringLiteral("0:") + m_strDriverType); }
    // The type is set before the base call, so a new or reset edit data reads "P type", as
    // MissingSectionsLeaveTheirSubDocumentsNew expects.
    BOOL OnNewDocument() override
    {
        m_strDriverType = QStringLiteral("P type");
        return CEditDataSubDoc::OnNewDocument();
    }
    // Logs the archive file's path, which is ".rva" for a container section, and stores the type
    // as one string through the application's code page. In the round trip this becomes a length
    // byte 7 followed by "YP type".
    void Serialize(CArchive& ar) override
    {
        Log(QStringLiteral("serialize 1 ") + ar.GetFile()->GetFilePath());
        CCharacterCodeConvert convert(AfxGetRvSuiteApp().GetCodePage());
        if (ar.IsStoring())
            convert.WriteString(ar, m_strDriverType);
        else
            convert.ReadString(ar, m_strDriverType);
    }
    // Records the path and the text-export flag, so the Save As cases can tell a text export from
    // a plain save.
    BOOL OnSaveDocument(const QString& path) override
    {
        Log(QStringLiteral("save edit data %1 text %2").arg(path).arg(m_bTextExport));
        return TRUE;
    }
};

class FakeSpeed : public CSpeedSubDoc {
public:
    // Returning FALSE keeps this page out of the container, which leaves only sections 1 and 6 in
    // the round trip.
    BOOL HasContainerRecord() const override { return FALSE; }
    void RefreshTypeMng() override { Log(QStringLiteral("1:") + m_strDriverType); }
    // Logs only the path; the list of names is ignored.
    BOOL SaveNumberedFiles(const QString& path, const QStringList&) override
    {
        Log(QStringLiteral("numbered speed ") + path);
        return TRUE;
    }
};

class FakeFFT : public CFFTSubDoc {
public:
    BOOL HasContainerRecord() const override { return FALSE; }
    void RefreshTypeMng() override { Log(QStringLiteral("2:") + m_strDriverType); }
    BOOL SaveNumberedFiles(const QString& path, const QStringList&) override
    {
        Log(QStringLiteral("numbered fft ") + path);
        return TRUE;
    }
};

class FakeCheck : public CCheckSubDoc {
public:
    // The index is the digit it logs: SetUp makes 3 for the I/O check and 4 for the resolver
    // check.
    explicit FakeCheck(int index) : m_index(index) {}
    BOOL HasContainerRecord() const override { return FALSE; }
    void UpdateType() override { Log(QStringLiteral("%1:").arg(m_index) + m_strDriverType); }
    BOOL OnSaveDocument(const QString& path) override
    {
        Log(QStringLiteral("save check %1 %2").arg(m_index).arg(path));
        return TRUE;
    }
    int m_index;
};

class FakeTuning : public CTuningSubDoc {
public:
    // Logs "6:" and hands back its own manager, so the test can read the type that was pushed into
    // it.
    CRvTypeMng& GetTypeMng() override
    {
        Log(QStringLiteral("6:") + m_strDriverType);
        return m_typeMng;
    }
    CRvTypeMng m_typeMng;
};

class LoggingSetting : public CRvSettingDoc {
public:
    // Logs "5:" and then returns the base class's manager, so the real setting page is still
    // updated.
    CRvTypeMng& GetTypeMng() override
    {
        Log(QStringLiteral("5:") + m_strDriverType);
        return CRvSettingDoc::GetTypeMng();
    }
};

class SuiteDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QTemporaryDir that could not be created makes every path below meaningless, so the
        // test stops here.
        ASSERT_TRUE(m_dir.isValid());
        // The recent-file list is stored in the user's settings: keep it in the test folder.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        g_log = &log;
        // The code page that is set here is the one the container header must carry (1252 in the
        // round-trip checks).
        AfxGetRvSuiteApp().SetCodePage(1252);
        // Clears any driver type remembered by an earlier test, so new information pages start
        // from their default.
        GetRvDocManager()->SetDriverTypeText(QString());
        // The factories are global; they are saved here so TearDown can restore them for the rest
        // of the test program.
        m_factories = CSubDocSet::GetFactories();
        CSubDocSet::Factories f;
        f.editData = [] { return new FakeEditData; };
        f.speed = [] { return new FakeSpeed; };
        f.fft = [] { return new FakeFFT; };
        f.ioCheck = [] { return new FakeCheck(3); };
        f.resolverCheck = [] { return new FakeCheck(4); };
        f.setting = [] { return new LoggingSetting; };
        f.tuning = [] { return new FakeTuning; };
        CSubDocSet::SetFactories(f);
    }
    void TearDown() override
    {
        CSubDocSet::SetFactories(m_factories);
        g_log = nullptr;
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    CSubDocSet::Factories m_factories;
    QStringList log;
    // Records each message box shown during a test; tests count them to see whether an error was
    // reported.
    ScriptedMessageBoxes boxes;
};

TEST_F(SuiteDocTest, SetDriverTypeAllReachesEverySubDocumentInOrder)
{
    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    log.clear();
    const QString rp = LoadStringId(5008);
    // Checks the string table entry before it is used as the driver type text.
    ASSERT_EQ(rp, QStringLiteral("RP type"));

    doc.SetDriverTypeAll(rp);

    const QString t = QStringLiteral(":") + rp;
    // Edit data, speed, FFT and the two checks come first, in that order, and the tuning page (6)
    // is reached before the setting page (5).
    EXPECT_EQ(log, (QStringList{"0" + t, "1" + t, "2" + t, "3" + t, "4" + t, "6" + t, "5" + t}));
    EXPECT_EQ(GetRvDocManager()->GetDriverTypeText(), rp);
    // The document manager, the setting page and the tuning page all end up with the same type
    // value.
    EXPECT_EQ(GetRvDocManager()->GetTypeMng().GetType(), 9);
    EXPECT_EQ(doc.m_subDocs.Setting()->m_typeMng.GetType(), 9);
    EXPECT_EQ(static_cast<FakeTuning*>(doc.m_subDocs.Tuning())->m_typeMng.GetType(), 9);
}

TEST_F(SuiteDocTest, NewInformationPageTakesTheRememberedTypeWhenKnown)
{
    const struct {
        const char* remembered;
        const char* expected;
    } cases[] = {{"RK type", "RK type"}, {"QP type", "P type"}, {"", "P type"}, {"Other type", "Other type"}};
    for (const auto& c : cases) {
        GetRvDocManager()->SetDriverTypeText(QString::fromLatin1(c.remembered));
        CRvSettingDoc setting;
        // The interface spec is set beforehand so the test shows that OnNewDocument clears it.
        setting.m_strIfSpec = QStringLiteral("2");
        ASSERT_TRUE(setting.OnNewDocument());
        EXPECT_EQ(setting.m_strDriverType, QString::fromLatin1(c.expected)) << c.remembered;
        EXPECT_TRUE(setting.m_strIfSpec.isEmpty());
    }
}

TEST_F(SuiteDocTest, ContainerRoundTrip)
{
    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_subDocs.EditData()->m_strDriverType = QStringLiteral("YP type");
    CRvInfoRecord& info = doc.m_subDocs.Info()->m_info;
    info.m_nType = 12;
    info.m_strModel = QStringLiteral("RV2010R");
    info.m_strAlarmHistory = QStringLiteral("21A ");
    const QString path = Path("work.rva");
    log.clear();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Only the edit data serializes while saving, and its archive reports the path ".rva", not the
    // file being written.
    EXPECT_EQ(log, QStringList{QStringLiteral("serialize 1 .rva")});

    // Only the sub-documents with records of their own get sections: 1 and 6.
    const QByteArray bytes = ReadAll(path);
    // 152 bytes is the 128-byte header plus two 12-byte directory entries.
    ASSERT_GE(bytes.size(), 152);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 152u);
    // The version occupies 16 bytes from offset 4, padded with NULs.
    EXPECT_EQ(bytes.mid(4, 16), QByteArray("Ver 2.30").leftJustified(16, '\0'));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 20), 1252u);
    // The section count sits at offset 124; entries begin at 128, so the second entry's id is at
    // 128 + 12 = 140.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 124), 2u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 128), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 140), 6u);
    // Section 1 is the fake's one string; section 6 the information record.
    EXPECT_EQ(bytes.mid(152, 8), QByteArray("\x07YP type"));
    // The information record begins with the type written as the string "12" with length byte 2,
    // followed by the model with length byte 7.
    EXPECT_EQ(bytes.mid(160, 11), QByteArray("\x02" "12" "\x07RV2010R"));

    CRvSuiteDoc loaded;
    ASSERT_TRUE(loaded.OnNewDocument());
    // A stale model is set first, to show that opening overwrites it.
    loaded.m_subDocs.Info()->m_info.m_strModel = QStringLiteral("old");
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    EXPECT_TRUE(boxes.Records().empty());
    const CRvInfoRecord& back = loaded.m_subDocs.Info()->m_info;
    EXPECT_EQ(back.m_nType, 12);
    EXPECT_EQ(back.m_strModel, QStringLiteral("RV2010R"));
    EXPECT_EQ(back.m_strAlarmHistory, QStringLiteral("21A "));
    // The actual serial was never set, so it reads back empty.
    EXPECT_TRUE(back.m_strActSerial.isEmpty());
    // The pages that are not stored take the edit data's type.
    EXPECT_EQ(loaded.m_subDocs.Tuning()->m_strDriverType, QStringLiteral("YP type"));
    EXPECT_EQ(loaded.m_subDocs.Setting()->m_strDriverType, QStringLiteral("YP type"));
    // The setting manager's type matches the stored information type of 12.
    EXPECT_EQ(loaded.m_subDocs.Setting()->m_typeMng.GetType(), 12);
}

TEST_F(SuiteDocTest, MissingSectionsLeaveTheirSubDocumentsNew)
{
    // An empty container: 128 bytes, no sections.
    const QString path = Path("empty.rva");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An all-zero header whose size field is 128 and whose section count is zero.
        QByteArray header(128, '\0');
        qToLittleEndian<quint32>(128, header.data());
        f.write(header);
    }
    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_subDocs.EditData()->m_strDriverType = QStringLiteral("RK type");
    // These values are set beforehand so the test can show that opening resets pages that have no
    // section.
    doc.m_subDocs.Info()->m_info.m_nType = 9;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // With no section 6 the information page is new again, and without section 1 the edit data and
    // setting go back to "P type".
    EXPECT_EQ(doc.m_subDocs.Info()->m_info.m_nType, 5);
    EXPECT_EQ(doc.m_subDocs.EditData()->m_strDriverType, QStringLiteral("P type"));
    EXPECT_EQ(doc.m_subDocs.Setting()->m_strDriverType, QStringLiteral("P type"));
}

TEST_F(SuiteDocTest, UnreadableContainerFailsTheOpen)
{
    const QString path = Path("bad.rva");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Twenty bytes are too few for the 128-byte header, so the open must fail and show exactly
        // one message box.
        f.write(QByteArray(20, 'x'));
    }
    CRvSuiteDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, QStringLiteral("Unexpected file format."));
}

TEST_F(SuiteDocTest, InformationRecordIsWrittenOnlyInsideAContainer)
{
    CRvInfoDoc info;
    info.m_info.m_strModel = QStringLiteral("X");
    CMemFile file;
    // The file path is not a container section path, and the store must then write nothing at all.
    file.SetFilePath(QStringLiteral("info.rvw"));
    {
        CArchive ar(&file, CArchive::store);
        info.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(SuiteDocTest, SaveAsRoutesByPathAndPage)
{
    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const struct {
        const char* name;
        int page;
        // The Save As cases.
        const char* expected;   // log entry with the path as %1, or empty for nothing
    } cases[] = {
        {"a.txt", 0, "save edit data %1 text 0"},
        {"a.TXT", 3, "save edit data %1 text 1"},
        {"a.txt", -1, ""},
        {"w.rvs", 2, "numbered speed %1"},
        {"w.rvf", 2, "numbered fft %1"},
        {"w.txt", 4, "numbered speed %1"},
        {"e.rvw", 5, "save edit data %1 text 1"},
        {"i.RVI", 0, "save check 3 %1"},
        {"r.rvr", 0, "save check 4 %1"},
        {"x.Rvs", 4, ""},
        {"x.dat", 4, ""},
    };
    for (const auto& c : cases) {
        log.clear();
        const QString path = Path(c.name);
        doc.SaveAsPath(path, c.page);
        // An empty expected entry means the save must log nothing.
        const QStringList expected = *c.expected ? QStringList{QString::fromLatin1(c.expected).arg(path)} : QStringList{};
        EXPECT_EQ(log, expected) << c.name << " page " << c.page;
    }
    // None of the saves above changes the document's path, creates x.dat or adds a recent file.
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("x.dat")));
    CRecentFileList& recent = CRecentFileList::Instance();
    recent.ReadList();
    EXPECT_EQ(recent.GetSize(), 0);

    // A container becomes the document's file and the newest recent file.
    log.clear();
    // Saving as ".rva" is the only case that changes the path and the recent list.
    doc.SaveAsPath(Path("all.rva"), 3);
    EXPECT_EQ(doc.GetPathName(), Path("all.rva"));
    EXPECT_TRUE(QFile::exists(Path("all.rva")));
    recent.ReadList();
    ASSERT_EQ(recent.GetSize(), 1);
    EXPECT_EQ(recent.GetAt(0), Path("all.rva"));
    recent.Remove(0);   // the list is shared by the whole test program
}

TEST_F(SuiteDocTest, SaveWithoutAContainerPathAsksForOne)
{
    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetPathName(Path("data.rvw"));
    int asked = 0;
    int askedPage = -2;
    // The first callable supplies the page (3); the second is asked for a choice and returns an
    // empty one, so nothing is written.
    CRvSuiteDoc::SetSaveAsPrompt({[] { return 3; }, [&](CRvSuiteDoc&, int page) {
                                      ++asked;
                                      askedPage = page;
                                      return CRvSuiteDoc::SaveAsChoice{};
                                  }});
    // The path ends in ".rvw", not ".rva", so Save turns into the Save As prompt.
    doc.OnFileSave();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedPage, 3);
    EXPECT_FALSE(QFile::exists(Path("data.rvw")));

    doc.SetPathName(Path("data.rva"));
    // With a ".rva" path the save goes straight to the file without asking again.
    doc.OnFileSave();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFile::exists(Path("data.rva")));
    // The prompt is global and is cleared so later tests get the default.
    CRvSuiteDoc::SetSaveAsPrompt({});
}

TEST_F(SuiteDocTest, FailedContainerWriteKeepsTheOldFile)
{
    const QString path = Path("keep.rva");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // A section record that throws half way.
    class Throwing : public FakeEditData {
    public:
        // Writes three bytes and then throws, so the container fails part way through.
        void Serialize(CArchive& ar) override
        {
            ar.Write("abc", 3);
            AfxThrowArchiveException(CArchiveException::genericException);
        }
    };
    // Starts from the fixture's fakes and swaps only the edit data; TearDown restores the
    // factories.
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.editData = [] { return new Throwing; };
    CSubDocSet::SetFactories(f);
    CRvSuiteDoc failing;
    ASSERT_TRUE(failing.OnNewDocument());
    EXPECT_FALSE(failing.OnSaveDocument(path));
    // A failed save must leave the earlier file untouched and report exactly one message box.
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    EXPECT_EQ(boxes.Records().size(), 1u);
}

} // namespace

namespace {

// A view that records each update it hears.
class RecordingView : public CView {
public:
    // Keeps the sender and hint of each update in the order they arrived.
    void OnUpdate(CView* pSender, qintptr lHint) override { heard.push_back({pSender, lHint}); }
    std::vector<std::pair<CView*, qintptr>> heard;
};

} // namespace

TEST(SuiteDocViews, UpdateAllViewsReachesEveryViewButTheSender)
{
    auto doc = std::make_unique<CRvSuiteDoc>();
    RecordingView a, b, c, other;
    a.SetDocument(doc.get());
    b.SetDocument(doc.get());
    c.SetDocument(doc.get());
    EXPECT_EQ(doc->GetViews().size(), 3u);

    // The sender b is skipped, and the unattached view other hears nothing.
    doc->UpdateAllViews(&b, 7);
    EXPECT_EQ(a.heard, (std::vector<std::pair<CView*, qintptr>>{{&b, 7}}));
    EXPECT_TRUE(b.heard.empty());
    EXPECT_EQ(c.heard, a.heard);
    EXPECT_TRUE(other.heard.empty());

    // A view that goes away, or moves to another document, hears no more.
    {
        // This view attaches and is destroyed at the end of the block, which must detach it.
        RecordingView gone;
        gone.SetDocument(doc.get());
    }
    CRvSuiteDoc second;
    c.SetDocument(&second);
    // With a null sender, a and b each hear one more update; c now belongs to second and hears
    // nothing.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(a.heard.size(), 2u);
    EXPECT_EQ(b.heard.size(), 1u);
    EXPECT_EQ(c.heard.size(), 1u);
    // The document leaving first detaches its views.
    doc.reset();
    EXPECT_EQ(a.GetDocument(), nullptr);
}

// A factory taken away, or one that makes nothing.
template <typename T>
void TakeAway(std::function<T*()>& factory, bool makesNothing)
{
    // With makesNothing the factory stays callable but returns nullptr; otherwise the
    // std::function is left empty.
    factory = makesNothing ? std::function<T*()>([] { return static_cast<T*>(nullptr); }) : std::function<T*()>();
}

TEST(SubDocSetFactories, APlaceWithoutAFactoryIsAProgrammingError)
{
    const CSubDocSet::Factories saved = CSubDocSet::GetFactories();
    using F = CSubDocSet::Factories;
    const struct {
        const char* name;
        void (*takeAway)(F&, bool);
    } places[] = {
        {"edit data", [](F& f, bool n) { TakeAway(f.editData, n); }},
        {"speed waveform", [](F& f, bool n) { TakeAway(f.speed, n); }},
        {"FFT", [](F& f, bool n) { TakeAway(f.fft, n); }},
        {"I/O check", [](F& f, bool n) { TakeAway(f.ioCheck, n); }},
        {"resolver check", [](F& f, bool n) { TakeAway(f.resolverCheck, n); }},
        {"tuning status", [](F& f, bool n) { TakeAway(f.tuning, n); }},
    };
    for (const auto& place : places) {
        for (bool makesNothing : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (makesNothing ? ", factory makes nothing" : ", no factory"));
            // Each case starts from a full factory set and takes away just one place.
            F f = WithStandIns({});
            place.takeAway(f, makesNothing);
            CSubDocSet::SetFactories(f);
            try {
                CSubDocSet set;
                ADD_FAILURE() << "made without its " << place.name;
            } catch (const std::logic_error& e) {
                // The logic_error message must name the place that has no usable factory.
                EXPECT_NE(std::string(e.what()).find(place.name), std::string::npos) << e.what();
            }
        }
    }
    // The information page and the driver information are the shell's own.
    CSubDocSet::SetFactories(WithStandIns({}));
    {
        CSubDocSet set;
        EXPECT_NE(set.Setting(), nullptr);
        EXPECT_NE(set.Info(), nullptr);
    }
    // Puts back the factories that were current before this test.
    CSubDocSet::SetFactories(saved);
}
