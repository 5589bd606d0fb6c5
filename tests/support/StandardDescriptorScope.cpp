/*
 * Keeps a close-on-exec copy of the standard descriptor at 10 or above and puts it back with dup2
 * at destruction; Close and Replace refuse when that state cannot be given back.
 */
#include "StandardDescriptorScope.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Where the copy is kept: above the descriptors a test program opens at its
// start, so it is never mistaken for one of theirs.
const int knSavedAtLeast = 10;

bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}
} // namespace

StandardDescriptorScope::StandardDescriptorScope(int fdStandard)
    : m_fdStandard(fdStandard), m_fdSaved(fcntl(fdStandard, F_DUPFD_CLOEXEC, knSavedAtLeast)),
      m_bWasOpen(IsOpen(fdStandard))
{
    // m_fdSaved is also -1 when the descriptor was closed at the start; only an open one that
    // failed to copy is a fault.
    if (m_bWasOpen && m_fdSaved < 0)
        ADD_FAILURE() << "descriptor " << fdStandard << " cannot be saved: errno " << errno;
}

StandardDescriptorScope::~StandardDescriptorScope()
{
    if (m_bLeftFree && !IsFree())
        ADD_FAILURE() << "descriptor " << m_fdStandard << " was taken during the test: " << Target();
    // With no copy and a descriptor closed at the start, whatever took it since is closed again.
    if (m_fdSaved >= 0)
    {
        dup2(m_fdSaved, m_fdStandard);
        close(m_fdSaved);
    }
    else if (!m_bWasOpen)
        close(m_fdStandard);
}

bool StandardDescriptorScope::CanGiveBack() const
{
    if (m_bWasOpen && m_fdSaved < 0)
    {
        errno = EBADF;
        return false;
    }
    return true;
}

bool StandardDescriptorScope::Close()
{
    if (!CanGiveBack())
        return false;
    m_bLeftFree = true;
    // EBADF means it was already closed, which counts as done.
    return close(m_fdStandard) == 0 || errno == EBADF;
}

bool StandardDescriptorScope::Replace(int fd)
{
    if (!CanGiveBack())
        return false;
    m_bLeftFree = false;
    return dup2(fd, m_fdStandard) == m_fdStandard;
}

bool StandardDescriptorScope::IsFree() const
{
    return !IsOpen(m_fdStandard);
}

std::string StandardDescriptorScope::Target() const
{
    if (IsFree())
        return "closed";
    char szTarget[256] = {};
    const std::string strLink = "/proc/self/fd/" + std::to_string(m_fdStandard);
    const ssize_t nLength = readlink(strLink.c_str(), szTarget, sizeof(szTarget) - 1);
    // readlink writes no terminator, so the string takes the returned length.
    return nLength > 0 ? std::string(szTarget, static_cast<size_t>(nLength)) : std::string("?");
}
