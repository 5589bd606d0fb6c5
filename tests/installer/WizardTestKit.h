// Helpers for the wizard tests: a medium folder made the working directory
// (pages and dialogs open "Setup/..." relative to it), the setup log sent to
// a file of the test's own, and a page that records the calls the frame
// makes on it.
#ifndef WIZARDTESTKIT_H
#define WIZARDTESTKIT_H

#include "wizardPage.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

// A temporary medium folder, with Setup/wizard made, that is the working
// directory while the object lives.
class MediumDir
{
public:
    MediumDir();
    ~MediumDir();
    MediumDir(const MediumDir&) = delete;
    MediumDir& operator=(const MediumDir&) = delete;

    QString Path() const { return m_dir.path(); }
    // Writes a BMP picture of the size at the relative path.
    void AddPicture(const QString& strRelativePath, int nWidth, int nHeight);
    void AddFile(const QString& strRelativePath, const std::string& strBytes);

private:
    QTemporaryDir m_dir;
    QString m_strPreviousDir;
};

// Sends the setup log to a file of its own while the object lives.
class LogFile
{
public:
    LogFile();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    QStringList Lines() const;
    bool Has(const QString& strLine) const { return Lines().contains(strLine); }

private:
    QTemporaryDir m_dir;
    QString m_strPreviousName;
};

// True when a failed check with exactly this expression was reported from
// the source.
bool HasAssert(const QStringList& messages, const QString& strExpression, const QString& strSource);

// A page that writes every hook the frame calls into a shared journal, as
// "<hook> <page>" plus the argument where there is one.
class RecordingPage : public CWizardPage
{
public:
    RecordingPage(std::vector<std::string>& journal, int nPage, QWidget* pParent);

    using CWizardPage::getImage;
    using CWizardPage::getTitle;

    bool isFinalPage() override;
    bool getNextPage(int& nPage) override;
    bool getPrevPage(int& nPage) override;
    void setPrevPage(int nPage) override;
    bool getImage(QString& strImage) override;
    bool getTitle(QString& strTitle) override;
    bool leave(bool bForward) override;
    void activate() override;

private:
    void Note(const std::string& strEntry);
    std::vector<std::string>& m_journal;
};

#endif
