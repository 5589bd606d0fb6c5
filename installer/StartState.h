// CStartState: puts in order the process state that the installer inherits
// from whatever started it, before anything else of the program runs.
//
// - A standard descriptor (0, 1 or 2) that was closed would be taken by the
//   first descriptor the program opens, such as its X connection; what the
//   program and the toolkit then write to standard output or error would go
//   into that connection. Each closed one is opened on /dev/null instead.
// - SIGCHLD set to be ignored makes the kernel reap children by itself, so
//   no wait for the install child or a package command would ever see its
//   end. It is put back to its default action.
// - A signal blocked by the parent would stay blocked in the program and in
//   every thread it starts: SIGTERM, SIGINT and SIGHUP would never reach the
//   program, and the install child, which a fork gives the mask of its
//   thread, would keep the others blocked. Every signal is unblocked; a
//   signal inherited ignored stays ignored, as only the mask changes.
#ifndef STARTSTATE_H
#define STARTSTATE_H

class CStartState
{
public:
    // All three steps below. Only async-signal-safe calls, so it may run at
    // any time, also before the program's global objects are built.
    static void Prepare();

    // Opens /dev/null on each closed standard descriptor: read-only on 0,
    // write-only on 1 and 2. Open ones are left as they are.
    static void OpenClosedStandardDescriptors();
    // Puts SIGCHLD back to its default action.
    static void DefaultChildSignal();
    // Unblocks every signal in the calling thread, from which the threads
    // the program starts later take their mask.
    static void UnblockAllSignals();
};

#endif
