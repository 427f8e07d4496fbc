#pragma once
// The About boxes of the application (CAboutDlg) and of its function pages:
// an icon, the name and version, and an OK button.
#include "platform/Dialog.h"

// The common layout of the About boxes.
class CAboutBox : public CDialog {
    Q_OBJECT
protected:
    CAboutBox(int templateId, const QString& caption, const QString& name, const QString& version,
              QWidget* parent);
};

class CAboutDlg : public CAboutBox {   // the application
    Q_OBJECT
public:
    enum { IDD = 100 };
    explicit CAboutDlg(QWidget* parent = nullptr);
};

class CAboutDlg1 : public CAboutBox {  // speed waveform page
    Q_OBJECT
public:
    enum { IDD = 143 };
    explicit CAboutDlg1(QWidget* parent = nullptr);
};

class CAboutDlg2 : public CAboutBox {  // FFT page
    Q_OBJECT
public:
    enum { IDD = 141 };
    explicit CAboutDlg2(QWidget* parent = nullptr);
};

class CAboutDlg3 : public CAboutBox {  // I/O check page
    Q_OBJECT
public:
    enum { IDD = 142 };
    explicit CAboutDlg3(QWidget* parent = nullptr);
};

class CAboutDlg4 : public CAboutBox {  // SBook listing page
    Q_OBJECT
public:
    enum { IDD = 182 };
    explicit CAboutDlg4(QWidget* parent = nullptr);
};

class CAboutDlg5 : public CAboutBox {  // resolver check page
    Q_OBJECT
public:
    enum { IDD = 183 };
    explicit CAboutDlg5(QWidget* parent = nullptr);
};
