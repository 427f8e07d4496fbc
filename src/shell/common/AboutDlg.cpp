#include "shell/common/AboutDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Static texts without ids: -1 the name and version line, -2 the copyright line.
CAboutBox::CAboutBox(int templateId, const QString& caption, const QString& name, const QString& version,
                     QWidget* parent)
    : CDialog(templateId, parent)
{
    SetCaption(caption);
    auto* icon = new QLabel(this);
    // The style's standard information icon, scaled to 32 by 32 pixels.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* grid = new QGridLayout(this);
    // The icon spans both text rows in column 0, aligned to the top.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    // For example name "X" and version "2.0" give the line "X Version 2.0".
    grid->addWidget(NewLabel(-1, name + QStringLiteral(" Version ") + version), 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Copyright (C) ZEL ROTIVEN")), 1, 1);
    // OK sits in column 2 of the first row, at its top.
    grid->addWidget(NewButton(IDOK, QStringLiteral("OK")), 0, 2, Qt::AlignTop);
    // A box of one size, wide enough for its caption too.
    setFixedSize(sizeHint());
}

// The five constructors below differ only in the caption, name and version texts they pass.
CAboutDlg::CAboutDlg(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About RvSuite"), QStringLiteral("RvSuite"), QStringLiteral("1.34"), parent)
{
}

CAboutDlg1::CAboutDlg1(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About RvSpeed"), QStringLiteral("RvSpeed"), QStringLiteral("1.33"), parent)
{
}

CAboutDlg2::CAboutDlg2(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About RvFFT"), QStringLiteral("RvFFT"), QStringLiteral("1.31"), parent)
{
}

CAboutDlg3::CAboutDlg3(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About RvIO"), QStringLiteral("RvIO"), QStringLiteral("1.21"), parent)
{
}

CAboutDlg4::CAboutDlg4(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About SBookWin"), QStringLiteral("SBookWin"), QStringLiteral("1.26"), parent)
{
}

CAboutDlg5::CAboutDlg5(QWidget* parent)
    : CAboutBox(IDD, QStringLiteral("About Resolver Check"), QStringLiteral("Resolver Check"),
                QStringLiteral("1.21"), parent)
{
}
