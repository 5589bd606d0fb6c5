// VSetupLog: the setup log, a plain text file to which the installer
// appends one line per entry. The file is opened and closed around every
// entry and each entry goes out in a single write, so entries from the
// main thread, the install worker and the forked install child (and the
// package manager output that the shell appends) stay whole lines.
//
// The log runs as root in a world-writable place, so it never follows a
// planted link: its directory must be a real directory owned by the
// effective user and closed to group and others, and the file must be a
// regular file owned by the effective user. Anything else is treated as a
// log that cannot be opened, and the first such refusal is told once on
// standard error with the path and the reason.
#ifndef SETUPLOG_H
#define SETUPLOG_H

#include "StringEx.h"

#include <sys/types.h>

class VSetupLog
{
public:
    VSetupLog();
    explicit VSetupLog(CStringEx strFileName);
    VSetupLog(const VSetupLog& other);
    VSetupLog& operator=(const VSetupLog& other);
    virtual ~VSetupLog();

    int Write(CStringEx strText);
    int WriteIfLevel(CStringEx strText, int nLevel);
    // Opens the log for appending, the way an entry is written (directory and
    // file made when needed, never through a link), and hands the descriptor
    // to the caller, who writes and closes it; -1 when the log cannot be
    // opened. Commands whose output must reach the log get it as their output
    // instead of the log's name.
    int OpenForAppend();

    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    int GetLevel() const { return m_nLevel; }
    void SetFileName(CStringEx strFileName, int bAppend);
    CStringEx GetFileName() const { return m_strFileName; }
    void SetAppend(int bAppend) { m_bAppend = bAppend; }
    int GetAppend() const { return m_bAppend; }

    // Public in the library's style. Each entry opens the file for itself
    // (through a descriptor, so that the link checks above apply), so no
    // stream is kept between entries.
    CStringEx m_strFileName;
    int m_nLevel = 0;
    int m_nOpenCount = 0; // first opens done: 0 before the first entry, 1 after
    int m_bAppend = 1;

private:
    // Writes one entry; the creation modes are those of the first entry in
    // append mode and of every later entry. Returns 0 when the file could not
    // be opened or written.
    int WriteEntry(const CStringEx& strText, mode_t nFirstAppendMode);
    // Opens the log for one entry; the first open of the process makes the
    // directory chain. -1 when it cannot be opened.
    int OpenEntry(mode_t nFirstAppendMode);
    int OpenLogFile(mode_t nMode, bool bTruncate);
    int Refuse(const CStringEx& strPath, const char* szRefusal);

    // The first refusal of a planted directory or file has been told on
    // standard error; later ones are not.
    bool m_bRefusalReported = false;
};

extern VSetupLog gSetupLog;

#endif
