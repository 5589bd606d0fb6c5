#include "FifoGuard.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoGuard::FifoGuard(std::string strPath, int nGraceMilliseconds) : m_strPath(std::move(strPath))
{
    m_bMade = mkfifo(m_strPath.c_str(), 0644) == 0;
    if (m_bMade)
        m_watcher = std::thread([this, nGraceMilliseconds] { Watch(nGraceMilliseconds); });
}

FifoGuard::~FifoGuard()
{
    WasNeeded();
}

bool FifoGuard::WasNeeded()
{
    m_bStop = true;
    if (m_watcher.joinable())
        m_watcher.join();
    return m_bNeeded;
}

void FifoGuard::Watch(int nGraceMilliseconds)
{
    using namespace std::chrono;
    const auto release = steady_clock::now() + milliseconds(nGraceMilliseconds);
    while (!m_bStop)
    {
        std::this_thread::sleep_for(milliseconds(20));
        if (steady_clock::now() < release)
            continue;
        // A non-blocking writer open succeeds only while a reader has the
        // FIFO open; closing it again gives that reader its end of file.
        const int fd = open(m_strPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
        {
            m_bNeeded = true;
            close(fd);
        }
    }
}
