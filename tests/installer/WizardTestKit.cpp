/*
 * Test fixtures for the wizard. MediumDir makes a temporary folder with Setup/wizard the process
 * working directory and restores the old one when destroyed. LogFile points the global setup log
 * at Setup.log in its own temporary folder and restores the previous name afterwards.
 * RecordingPage appends one journal entry per hook call, then defers to CWizardPage, except in
 * activate.
 */
#include "WizardTestKit.h"

#include "SetupLog.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

// The old directory is captured in the initializer, before the constructor changes it, so the
// destructor can restore it.
MediumDir::MediumDir() : m_strPreviousDir(QDir::currentPath())
{
    EXPECT_TRUE(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Setup/wizard"));
    // This comes after mkpath, so relative "Setup/..." paths opened by code under test resolve
    // inside the medium.
    QDir::setCurrent(m_dir.path());
}

MediumDir::~MediumDir()
{
    QDir::setCurrent(m_strPreviousDir);
}

void MediumDir::AddPicture(const QString& strRelativePath, int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(m_dir.filePath(strRelativePath), "BMP"));
}

void MediumDir::AddFile(const QString& strRelativePath, const std::string& strBytes)
{
    WriteBytes(m_dir.filePath(strRelativePath).toStdString(), strBytes);
}

LogFile::LogFile() : m_strPreviousName(gSetupLog.GetFileName().qstring())
{
    EXPECT_TRUE(m_dir.isValid());
    gSetupLog.SetFileName(CStringEx(m_dir.filePath(QStringLiteral("Setup.log"))), 1);
}

LogFile::~LogFile()
{
    gSetupLog.SetFileName(CStringEx(m_strPreviousName), 1);
}

QStringList LogFile::Lines() const
{
    QFile file(m_dir.filePath(QStringLiteral("Setup.log")));
    // If the log was never written, the result is an empty list rather than a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A trailing newline leaves an empty last element. For example, "a\nb\n" splits to a, b and
    // "", which becomes a, b.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool HasAssert(const QStringList& messages, const QString& strExpression, const QString& strSource)
{
    // For expression x and source f.cpp, the prefix is ASSERT: "x" in f.cpp (, so whatever follows
    // the parenthesis is ignored.
    const QString strPrefix = QStringLiteral("ASSERT: \"%1\" in %2 (").arg(strExpression, strSource);
    for (const QString& strMessage : messages)
    {
        if (strMessage.startsWith(strPrefix))
            return true;
    }
    return false;
}

RecordingPage::RecordingPage(std::vector<std::string>& journal, int nPage, QWidget* pParent)
    : CWizardPage(nPage, false, -1, -1, nullptr, nullptr, true, pParent, nullptr), m_journal(journal)
{
}

void RecordingPage::Note(const std::string& strEntry)
{
    m_journal.push_back(strEntry + " " + std::to_string(m_nPage));
}

bool RecordingPage::isFinalPage()
{
    Note("isFinalPage");
    return CWizardPage::isFinalPage();
}

bool RecordingPage::getNextPage(int& nPage)
{
    Note("getNextPage");
    return CWizardPage::getNextPage(nPage);
}

bool RecordingPage::getPrevPage(int& nPage)
{
    Note("getPrevPage");
    return CWizardPage::getPrevPage(nPage);
}

void RecordingPage::setPrevPage(int nPage)
{
    Note("setPrevPage");
    // This extends the entry Note just pushed. For example, page 3 given 2 records "setPrevPage 3
    // 2".
    m_journal.back() += " " + std::to_string(nPage);
    CWizardPage::setPrevPage(nPage);
}

bool RecordingPage::getImage(QString& strImage)
{
    Note("getImage");
    return CWizardPage::getImage(strImage);
}

bool RecordingPage::getTitle(QString& strTitle)
{
    Note("getTitle");
    return CWizardPage::getTitle(strTitle);
}

bool RecordingPage::leave(bool bForward)
{
    Note("leave");
    // This yields "leave 3 forward" or "leave 3 other".
    m_journal.back() += bForward ? " forward" : " other";
    return CWizardPage::leave(bForward);
}

void RecordingPage::activate()
{
    // Only records the call; the base activate is not invoked.
    Note("activate");
}
