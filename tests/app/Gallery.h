#pragma once
// Every dialog and page of the program, made as the user meets them, for the
// render check (RenderTest.cpp): it draws each one offscreen in Japanese and in
// English into a PNG file and fails where a text does not fit.
//
// A subsystem adds its dialogs with one line each, in a file of its own
// (tests/app/Gallery<Area>.cpp):
//
//     RV_GALLERY("CPrintSetDlg", [](GalleryScene& s) { return s.Dialog(new CPrintSetDlg); });
//
// The maker gets the scene of the run: a simulated RP driver on an open link,
// scripted message boxes and dialogs, and on demand the main window with one
// document. It returns the window to draw: a dialog that the scene keeps and
// initialises (Dialog), or the main window showing a ribbon tab (Tab).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CChildFrame;
class CDialog;
class CMainFrame;
class CSBookWinDoc;
class QWidget;
class SimLink;

class GalleryScene {
public:
    GalleryScene();
    ~GalleryScene();
    GalleryScene(const GalleryScene&) = delete;
    GalleryScene& operator=(const GalleryScene&) = delete;

    SimLink& Link();
    // The main window with one offline RP document (made on first use).
    CMainFrame& MainWindow();
    CChildFrame& Document();
    // The document's edit data, for dialogs that show it.
    CSBookWinDoc& EditData();

    // Keeps the dialog until the next shot and runs its OnInitDialog.
    QWidget* Dialog(CDialog* dlg);
    // Keeps the dialog until the next shot, without initialising it.
    QWidget* Keep(QWidget* widget);
    // The main window with ribbon tab n (1 Home .. 5 Monitor) and its page.
    QWidget* Tab(int n);

    // Drops what the last shot kept.
    void EndShot();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

using GalleryMaker = std::function<QWidget*(GalleryScene&)>;

struct GalleryEntry {
    QString name;
    GalleryMaker make;
};

int RegisterGalleryEntry(const char* name, GalleryMaker maker);
const std::vector<GalleryEntry>& GalleryEntries();

#define RV_GALLERY_CAT2(a, b) a##b
#define RV_GALLERY_CAT(a, b) RV_GALLERY_CAT2(a, b)
#define RV_GALLERY(name, ...) \
    [[maybe_unused]] static const int RV_GALLERY_CAT(g_galleryEntry, __LINE__) = RegisterGalleryEntry(name, __VA_ARGS__)
