// Draws every dialog and page of the gallery (Gallery.h) offscreen in both
// languages into PNG files (RV_GALLERY_DIR, else gallery/ in the build folder)
// and checks what the user would see there.
#include "app/Gallery.h"
#include "app/LanguageRules.h"
#include "app/LayoutCheck.h"
#include "app/ModuleFiles.h"
#include "app/ModuleLanguage.h"

#include "platform/DialogTexts.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Results of the one render run that every test shares. Each list line reads "entry [folder]:
// text". The first test checks shots against passes times gallery entries, and modulesLoaded and
// fontsInstalled start true and are ANDed over every pass, so a single failing pass leaves them
// false.
struct Findings {
    QStringList clipped;
    QStringList englishInJapanese;
    QStringList japaneseInEnglish;
    QStringList listingColumns;
    int listings = 0;
    // Dialog texts the code asked for, with the text it falls back to.
    std::map<std::pair<int, int>, QString> asked;
    int shots = 0;
    int passes = 0;
    bool modulesLoaded = true;
    bool fontsInstalled = true;
};

// RV_GALLERY_DIR is used when it is set and non-empty; otherwise the path is the compile-time
// RV_BINARY_DIR with "/gallery" appended.
QString OutputFolder()
{
    const QString dir = qEnvironmentVariable("RV_GALLERY_DIR");
    return dir.isEmpty() ? QStringLiteral(RV_BINARY_DIR "/gallery") : dir;
}

// A text as a table line holds it.
QString Escaped(QString text)
{
    // Backslashes are replaced first, because done later they would double the backslashes that
    // the other replacements add. For example, a newline becomes the two characters backslash and
    // n, while a real backslash becomes two backslashes.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r"));
}

void Draw(QWidget* w)
{
    // The window is shown and then events are processed a fixed three times, without waiting on
    // any condition, so that queued layout and paint work runs before the grab.
    w->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

const Findings& Render()
{
    // The static Findings and done flag make the three passes run once per test program, whichever
    // test calls Render first.
    static Findings f;
    static bool done = false;
    if (done)
        return f;
    done = true;
    // Requests with an empty fallback are not recorded. emplace keeps the first fallback seen for
    // each (dialog, control) key, and the observer stays installed across all passes.
    SetDialogTextObserver([](int dialog, int control, const QString& fallback) {
        if (!fallback.isEmpty())
            f.asked.emplace(std::make_pair(dialog, control), fallback);
    });
    // Each language as its desktop draws it, and English also as a Japanese
    // desktop does (taller lines, other widths).
    const struct {
        Module module;
        const char* family;
        const char* folder;
    } passes[] = {
        {Module::Japanese, kJapaneseDesktopFamily, "japanese"},
        {Module::English, kEnglishDesktopFamily, "english"},
        {Module::English, kJapaneseDesktopFamily, "english-on-japanese-desktop"},
    };
    // The language module and the font object are scoped to one loop iteration, so each pass sets
    // up its own.
    for (const auto& pass : passes) {
        const Module m = pass.module;
        ModuleLanguage language(m);
        f.modulesLoaded = f.modulesLoaded && language.Loaded();
        const ApplicationFont font(QString::fromUtf8(pass.family));
        f.fontsInstalled = f.fontsInstalled && font.Installed();
        const QString folder = OutputFolder() + u'/' + QString::fromUtf8(pass.folder);
        QDir().mkpath(folder);
        ++f.passes;
        GalleryScene scene;
        for (const GalleryEntry& entry : GalleryEntries()) {
            // A null window is reported among the clipped findings and skips the grab. The shots
            // total then falls short, so the count test fails too.
            QWidget* w = entry.make(scene);
            if (!w) {
                f.clipped << entry.name + QStringLiteral(": the maker gave no window");
                continue;
            }
            Draw(w);
            // The PNG is named after the entry and saved in the pass folder; the result of the
            // save is not checked.
            w->grab().save(folder + u'/' + entry.name + QStringLiteral(".png"));
            ++f.shots;
            const QString where = QStringLiteral("%1 [%2]: ").arg(entry.name, QString::fromUtf8(pass.folder));
            for (const QString& p : ClippedTexts(w))
                f.clipped << where + p;
            // Only a visible QPlainTextEdit named "listing" is checked. listings counts these so
            // that a test can fail when no entry showed one.
            if (auto* listing = w->findChild<QPlainTextEdit*>(QStringLiteral("listing")); listing && listing->isVisible()) {
                ++f.listings;
                for (const QString& p : MisalignedListingColumns(listing))
                    f.listingColumns << where + p;
            }
            // The english-on-japanese-desktop pass has module English, so it is checked for
            // Japanese text like the plain English pass.
            for (const QString& t : ShownTexts(w)) {
                if (m == Module::Japanese && IsPlainEnglish(t))
                    f.englishInJapanese << where + t;
                if (m == Module::English && HasJapanese(t))
                    f.japaneseInEnglish << where + t;
            }
            scene.EndShot();
        }
    }
    SetDialogTextObserver({});
    // listingColumns is left as it is; only these three lists drop repeated lines.
    f.clipped.removeDuplicates();
    f.englishInJapanese.removeDuplicates();
    f.japaneseInEnglish.removeDuplicates();
    return f;
}

} // namespace

TEST(Render, EveryDialogAndPageIsDrawnInBothLanguages)
{
    const Findings& f = Render();
    EXPECT_TRUE(f.modulesLoaded) << "the language modules are built beside the test program";
    EXPECT_TRUE(f.fontsInstalled) << "the desktop's fonts are installed (scripts/install-deps.sh)";
    EXPECT_EQ(f.shots, f.passes * static_cast<int>(GalleryEntries().size()));
}

TEST(Render, NoTextIsClippedAndEveryDialogFitsTheScreenWithItsTitleBar)
{
    const Findings& f = Render();
    EXPECT_TRUE(f.clipped.isEmpty()) << f.clipped.join(u'\n').toStdString();
}

TEST(Render, TheListingKeepsItsColumnsInBothLanguages)
{
    const Findings& f = Render();
    EXPECT_GT(f.listings, 0);
    EXPECT_TRUE(f.listingColumns.isEmpty()) << f.listingColumns.join(u'\n').toStdString();
}

TEST(Render, TheJapaneseInterfaceShowsNoEnglishAndTheEnglishOneNoJapanese)
{
    const Findings& f = Render();
    EXPECT_TRUE(f.englishInJapanese.isEmpty()) << f.englishInJapanese.join(u'\n').toStdString();
    EXPECT_TRUE(f.japaneseInEnglish.isEmpty()) << f.japaneseInEnglish.join(u'\n').toStdString();
}

TEST(Render, EveryDialogTextTheCodeAsksForIsInBothModules)
{
    const Findings& f = Render();
    // Without any recorded request, the loop below would pass without checking anything.
    ASSERT_FALSE(f.asked.empty());
    for (Module m : {Module::Japanese, Module::English}) {
        const auto texts = DialogTexts(m);
        QStringList missing;
        for (const auto& [key, fallback] : f.asked)
            if (!texts.count(key))
                missing << QStringLiteral("%1\t%2\t%3").arg(key.first).arg(key.second).arg(Escaped(fallback));
        EXPECT_TRUE(missing.isEmpty()) << ModuleName(m).toStdString() << " dialogs/ lacks:\n"
                                       << missing.join(u'\n').toStdString();
    }
}
