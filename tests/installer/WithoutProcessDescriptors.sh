#!/usr/bin/env bash
# Runs a test program under the stand-in for a kernel without process
# descriptors, where pidfd_open and pidfd_send_signal fail with the errno
# given. Every test must pass; the variants that need descriptors must skip,
# and say that the kernel gives none with that errno's text, which shows that
# the filter was in force. Where the driver states that the machine takes no
# seccomp filter at all, the test is skipped (exit status 77) and says why;
# a driver that does not work fails it.
#
# Usage: WithoutProcessDescriptors.sh ERRNO NO_PIDFD PROGRAM [ARGUMENT...]
#   ERRNO     ENOSYS or EPERM
#   NO_PIDFD  runs a program as on a kernel without process descriptors
set -uo pipefail
errno=$1
no_pidfd=$2
shift 2
# shellcheck source=../drivers/FilterCheck.sh
. "$(dirname "$0")/../drivers/FilterCheck.sh"
case "$errno" in
  ENOSYS) reason='the kernel gives no process descriptors (pidfd_open: Function not implemented)' ;;
  EPERM) reason='the kernel gives no process descriptors (pidfd_open: Operation not permitted)' ;;
  *) echo "unknown errno $errno" >&2; exit 2 ;;
esac

require_filter "$no_pidfd"

output=$("$no_pidfd" --errno="$errno" "$@" 2>&1)
status=$?
echo "$output"
[ "$status" = 0 ] || { echo "FAILED: the tests ended with status $status without process descriptors ($errno)"; exit 1; }
grep -q '^\[  PASSED  \] [1-9]' <<<"$output" || { echo "FAILED: no test passed"; exit 1; }
grep -Fxq -- "$reason" <<<"$output" || { echo "FAILED: no variant skipped with '$reason'"; exit 1; }
echo "passed without process descriptors ($errno)"
