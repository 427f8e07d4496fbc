/*
 * Test fixture for transfers between edit data and an in-process simulated driver. TransferTest
 * owns a SimLink of the chosen type and port, a fresh CSBookWinDoc and a RecordingView. The
 * RecordingView counts listing rebuilds and page syncs and keeps the driver type texts it is given
 * instead of drawing anything. The constructor pins the application code page and clears the
 * process-wide driver type text; the destructor puts back only the code page. Commands and
 * CommandsStartingWith read the link's transcript with line ends stripped.
 */
#pragma once
// An edit data, a recording listing view and a link to an in-process
// simulated driver, for the transfer tests.
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "support/SimLink.h"

#include <QStringList>
#include <algorithm>
#include <memory>

class RecordingView : public CSBookViewServices {
public:
    void BuildListing() override { ++listings; }
    void SetDriverTypePane(const QString& text) override { pane = text; }
    // Returning null gives the messages no owner widget.
    QWidget* MessageOwner() override { return nullptr; }
    void SetDriverTypeAll(const QString& typeName) override { typeAll << typeName; }
    void SyncPageTypeManagers() override { ++pageSyncs; }

    int listings = 0;
    QString pane;
    QStringList typeAll;
    int pageSyncs = 0;
};

class TransferTest {
public:
    explicit TransferTest(std::int16_t type, SimLink::Port port = SimLink::Port::Open)
        : link(type, port), doc(std::make_unique<CSBookWinDoc>())
    {
        m_codePageBefore = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        doc->OnNewDocument();
    }
    ~TransferTest() { AfxGetRvSuiteApp().SetCodePage(m_codePageBefore); }

    sim::SimEngine& engine() { return link.engine(); }
    QStringList Transcript() const { return link.Transcript(); }
    // The commands sent, without their line ends.
    QStringList Commands() const
    {
        QStringList out;
        // Taken by value because remove changes the string in place.
        for (QString c : link.Transcript())
            out << c.remove(QStringLiteral("\r\n"));
        return out;
    }
    // Commands that start with a prefix.
    QStringList CommandsStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : Commands())
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

    SimLink link;
    RecordingView view;
    std::unique_ptr<CSBookWinDoc> doc;

private:
    int m_codePageBefore = 0;
};
