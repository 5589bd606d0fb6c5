// Runs the tests that the command line selects, as InitGoogleTest and
// RUN_ALL_TESTS do, with one option of its own for ctest:
// --all-skipped-status=N. With it, a run in which every selected test
// skipped ends with status N, which the ctest names as its SKIP_RETURN_CODE;
// a run in which some test failed still fails, and a run that selects no
// test at all fails too. A ctest that runs several cases is so marked
// skipped only where none of them ran to a result, never because one of
// them printed a skip. N is a whole number from 3 to 123, a status that no
// failing, misused, timed-out, unstartable or signalled run ends with, nor
// one of env, timeout or a driver that failed itself (125); any other value
// ends the run at once with a usage error and status 2.
#ifndef TESTRUN_H
#define TESTRUN_H

int RunSelectedTests(int& argc, char** argv);

#endif
