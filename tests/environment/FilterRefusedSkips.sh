#!/usr/bin/env bash
# Where the machine refuses the seccomp filter, the tests run under
# no_process_descriptors skip and say why; they never fail. A stand-in for
# the driver answers as it does there: nothing runs, the reason goes to
# standard error, the status is 126.
#
# Usage: FilterRefusedSkips.sh WITHOUT_PROCESS_DESCRIPTORS_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
reason='no_process_descriptors: seccomp: Invalid argument'
printf '#!/bin/sh\necho "%s" >&2\nexit 126\n' "$reason" >"$work/refused"
chmod 755 "$work/refused"
for errno in ENOSYS EPERM; do
  output=$(bash "$script" "$errno" "$work/refused" false 2>&1)
  status=$?
  echo "$output"
  [ "$status" = 77 ] || { echo "FAILED: status $status where the filter is refused ($errno)"; exit 1; }
  grep -Fxq -- "skipped: the machine refuses the filter ($reason)" <<<"$output" ||
    { echo "FAILED: the skip does not say why ($errno)"; exit 1; }
done
echo "skipped where the filter is refused"
