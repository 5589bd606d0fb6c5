// A FIFO for tests of code that must not wait on one. Should the code under
// test open the FIFO and wait for a writer anyway, the guard opens the writer
// side after a grace time, so the test fails instead of hanging, and
// WasNeeded() tells that it had to.
#ifndef FIFOGUARD_H
#define FIFOGUARD_H

#include <atomic>
#include <string>
#include <thread>

class FifoGuard
{
public:
    // Makes the FIFO at strPath; Made() tells whether that worked.
    explicit FifoGuard(std::string strPath, int nGraceMilliseconds = 3000);
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Made() const { return m_bMade; }
    // Stops the guard; true when a reader waited on the FIFO until the guard
    // released it.
    bool WasNeeded();

private:
    void Watch(int nGraceMilliseconds);

    std::string m_strPath;
    bool m_bMade = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bNeeded{false};
    std::thread m_watcher;
};

#endif
