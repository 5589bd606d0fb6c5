// Takes one of the process's standard descriptors (0, 1 or 2) for the life
// of the object, and gives back the one it found at its end, on every way
// out of a test: a failed assertion midway leaves no later test of the
// process reading a terminal, or without its input.
//
// Close() leaves the descriptor free; the end then reports a failure when
// anything took it meanwhile, since code under test that keeps a descriptor
// on a free standard one loses it when the test gives the standard one back.
// Replace() puts a copy of another descriptor there.
#ifndef STANDARDDESCRIPTORSCOPE_H
#define STANDARDDESCRIPTORSCOPE_H

#include <string>

class StandardDescriptorScope
{
public:
    explicit StandardDescriptorScope(int fdStandard);
    ~StandardDescriptorScope();
    StandardDescriptorScope(const StandardDescriptorScope&) = delete;
    StandardDescriptorScope& operator=(const StandardDescriptorScope&) = delete;

    // False, with errno, when the descriptor could not be saved at the
    // start, or the step fails.
    bool Close();
    bool Replace(int fd);

    // Whether the descriptor is free now.
    bool IsFree() const;
    // What the descriptor is open on ("/dev/null", "anon_inode:[pidfd]"), or
    // "closed".
    std::string Target() const;

private:
    // Whether the descriptor found at the start can be given back; false,
    // with errno EBADF, when it was open but could not be saved.
    bool CanGiveBack() const;

    int m_fdStandard;
    int m_fdSaved;
    bool m_bWasOpen;
    bool m_bLeftFree = false;
};

#endif
