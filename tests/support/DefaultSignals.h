// Test programs start with SIGTERM, SIGINT and SIGHUP at their default
// actions, as a program started from a terminal has them, whatever the
// process that started the tests ignored (a shell ignores SIGINT for a
// background command, nohup ignores SIGHUP). The installer keeps a signal it
// inherits ignored, so without this the tests of its signal handling would
// depend on how they were started.
#ifndef DEFAULTSIGNALS_H
#define DEFAULTSIGNALS_H

void SetDefaultSignalActions();

#endif
