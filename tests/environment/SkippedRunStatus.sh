#!/usr/bin/env bash
# A ctest that runs several gtest cases, with --all-skipped-status=77 and
# SKIP_RETURN_CODE 77, is reported skipped only where every case skipped: a
# case that fails beside a skipped one fails it, one that passes beside it
# passes it, and a run that selects no case fails. Each row is a ctest of its
# own, run by the real ctest from a test file written here.
#
# Usage: SkippedRunStatus.sh CTEST RUN_STATUS_CASES
set -uo pipefail
ctest=$1
cases=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# Each row: the ctest's name, its gtest filter, and how ctest reports it.
rows=(
  "skipped-and-failed RunStatusCases.Skips:RunStatusCases.Fails Failed"
  "skipped-and-passed RunStatusCases.Skips:RunStatusCases.Passes Passed"
  "all-skipped RunStatusCases.Skips Skipped"
  "none-selected NoSuchCase.* Failed"
)
for row in "${rows[@]}"; do
  read -r name filter _ <<<"$row"
  printf 'add_test(%s "%s" "--gtest_filter=%s" "--all-skipped-status=77")\n' "$name" "$cases" "$filter"
  printf 'set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE 77)\n' "$name"
done >"$work/CTestTestfile.cmake"

output=$(cd "$work" && "$ctest" 2>&1)
echo "$output"
failures=0
for row in "${rows[@]}"; do
  read -r name _ want <<<"$row"
  grep -Eq "Test +#[0-9]+: $name \.+ *(\*\*\*)?$want " <<<"$output" ||
    { echo "FAILED: ctest does not report $name as $want"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
echo "each run is reported as its cases ended"
