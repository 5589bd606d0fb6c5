#!/usr/bin/env bash
# A ctest that runs several gtest cases, with --all-skipped-status=77 and
# SKIP_RETURN_CODE 77, is reported skipped only where every case skipped: a
# case that fails beside a skipped one fails it, one that passes beside it
# passes it, and a run that selects no case fails. Each row is a ctest of its
# own, run by the real ctest from a test file written here. The status must
# be one that no other end of a run gives: 1 (a failing run, and the
# sanitizers') and 2 (a misused one) are not, nor 124 (a run that timeout
# ended), 125 (env or timeout failing itself, and the seccomp driver's fault)
# and 126 and above (a program a shell could not run or find, or one a
# signal ended). A status that is not a whole number from 3 to 123 is wrong
# use: the run ends at once with a usage error and status 2, and runs no
# case.
#
# Usage: SkippedRunStatus.sh CTEST RUN_STATUS_CASES
set -uo pipefail
ctest=$1
cases=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# Each row: the ctest's name, its gtest filter, the status it passes, and how
# ctest reports it.
rows=(
  "skipped-and-failed RunStatusCases.Skips:RunStatusCases.Fails 77 Failed"
  "skipped-and-passed RunStatusCases.Skips:RunStatusCases.Passes 77 Passed"
  "all-skipped RunStatusCases.Skips 77 Skipped"
  "all-skipped-lowest RunStatusCases.Skips 3 Skipped"
  "all-skipped-highest RunStatusCases.Skips 123 Skipped"
  "none-selected NoSuchCase.* 77 Failed"
  "status-empty RunStatusCases.Skips - Failed"
)
for row in "${rows[@]}"; do
  read -r name filter status _ <<<"$row"
  [ "$status" = - ] && status=""
  printf 'add_test(%s "%s" "--gtest_filter=%s" "--all-skipped-status=%s")\n' "$name" "$cases" "$filter" "$status"
  printf 'set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE %s)\n' "$name" "${status:-77}"
done >"$work/CTestTestfile.cmake"

output=$(cd "$work" && "$ctest" 2>&1)
echo "$output"
failures=0
for row in "${rows[@]}"; do
  read -r name _ _ want <<<"$row"
  grep -Eq "Test +#[0-9]+: $name \.+ *(\*\*\*)?$want " <<<"$output" ||
    { echo "FAILED: ctest does not report $name as $want"; failures=$((failures + 1)); }
done

for value in "" abc 0 1 2 124 125 126 127 128 255 256 300 -1 77x " 77" 9999999999; do
  usage=$("$cases" --gtest_filter=RunStatusCases.Skips "--all-skipped-status=$value" 2>&1)
  status=$?
  [ "$status" = 2 ] && grep -Fxq "usage: --all-skipped-status=N takes a whole number N from 3 to 123, not \"$value\"" <<<"$usage" &&
    ! grep -q RunStatusCases <<<"$usage" ||
    { echo "FAILED: --all-skipped-status='$value' ended with status $status: $usage"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
echo "each run is reported as its cases ended"
