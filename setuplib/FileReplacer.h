// CFileReplacer: creates or replaces a file without ever writing through a
// name that someone else could have prepared.
//
// The installer runs as root and writes into folders that other users may
// own. The bytes therefore go to a new temporary file beside the target,
// created exclusively and kept open (never closed and opened again by name),
// and that file is renamed over the target at the end. A symbolic link at
// the target's name is thus replaced, never followed, and the target never
// shows a half-written state.
#ifndef FILEREPLACER_H
#define FILEREPLACER_H

#include "StringEx.h"

class CFileReplacer
{
public:
    CFileReplacer() = default;
    // Abandons a file that was not committed.
    ~CFileReplacer();
    CFileReplacer(const CFileReplacer&) = delete;
    CFileReplacer& operator=(const CFileReplacer&) = delete;

    // Prepares to write strTarget. An existing regular file must be one the
    // caller may write, or owns (and so could make writable); a directory is
    // refused (EISDIR). A device or pipe at the name is opened and written
    // directly, never through a link. Otherwise the temporary file is created
    // beside the target. FALSE (errno set) when the target cannot be written.
    BOOL Open(const CStringEx& strTarget);
    // The descriptor to write to; -1 when not open.
    int GetFd() const { return m_nFd; }
    BOOL IsOpen() const { return m_nFd >= 0; }

    // Closes the file and puts it in place by a rename. It takes the mode and,
    // as far as the system allows, the owner of the regular file it replaces;
    // a new file gets nNewMode less the umask. With bNoReplace nothing at the
    // name (a link included) is replaced: the call fails with EEXIST. FALSE
    // (errno set) on failure, and the temporary file is gone either way.
    BOOL Commit(BOOL bNoReplace = FALSE, int nNewMode = 0664);
    // Closes and removes the temporary file; the target stays as it was.
    // errno is kept.
    void Abandon();

private:
    int m_nFd = -1;
    CStringEx m_strTarget;
    // "" when the target is written directly.
    CStringEx m_strTemp;
};

#endif
