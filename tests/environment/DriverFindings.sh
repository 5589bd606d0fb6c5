#!/usr/bin/env bash
# The tests run under the stand-in for a kernel without process descriptors
# skip only on the driver's statement that the machine takes no seccomp
# filter at all, and fail on a driver that does not work. Each script and the
# unit test that run programs under the driver are run here with a stand-in
# for it:
#   takes-none  the real driver, run as on a kernel built without seccomp
#               filters: each of them skips and says why;
#   broken      a driver that cannot be executed, and the real driver whose
#               filter the kernel rejects as malformed on a machine that
#               takes filters: each of them fails.
# The end-to-end road is checked as root only, where it can get that far.
#
# Usage: DriverFindings.sh takes-none|broken NO_PIDFD INSTALLER_TESTS
#                          BUILT_INSTALLER SCREENGRAB PICTURES
set -uo pipefail
mode=$1
no_pidfd=$2
unit_tests=$3
built=$4
grab=$5
pictures=$6
here=$(cd "$(dirname "$0")" && pwd)
installer_scripts="$here/../installer"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

printf '#!/bin/bash\nexec %q --without-seccomp %q "$@"\n' "$no_pidfd" "$no_pidfd" >"$work/takes-none"
printf '#!/bin/bash\nexec %q --malformed-filter "$@"\n' "$no_pidfd" >"$work/malformed"
# A driver file without the right to execute it, run through a shell: the
# shell's own status 126, as the scripts' calls of such a file give it.
cp "$no_pidfd" "$work/not-executable"
chmod 644 "$work/not-executable"
printf '#!/bin/bash\nexec %q "$@"\n' "$work/not-executable" >"$work/cannot-run"
chmod 755 "$work/takes-none" "$work/malformed" "$work/cannot-run"

failures=0
# expect NAME STATUS TEXT COMMAND...: the command ends with STATUS and its
# output holds each line of TEXT.
expect() {
  local name=$1 want=$2 text=$3 output status line
  shift 3
  output=$("$@" 2>&1)
  status=$?
  [ "$status" = "$want" ] || { report "$name" "ended with status $status, not $want" "$output"; return; }
  while IFS= read -r line; do
    grep -Fq -- "$line" <<<"$output" || { report "$name" "does not say: $line" "$output"; return; }
  done <<<"$text"
  echo "ok: $name"
}
report() {
  echo "FAILED: $1 $2"
  tail -n 20 <<<"$3" | sed 's/^/  /'
  failures=$((failures + 1))
}

# check STAND_IN SCRIPT_STATUS SCRIPT_TEXT UNIT_STATUS UNIT_TEXT
check() {
  local driver="$work/$1"
  expect "WithoutProcessDescriptors.sh ($1)" "$2" "$3" \
    bash "$installer_scripts/WithoutProcessDescriptors.sh" ENOSYS "$driver" "$unit_tests" \
    --gtest_filter='NoProcessDescriptorsTest.WrongUse*'
  expect "WithoutSysAdmin.sh ($1)" "$2" "$3" bash "$here/WithoutSysAdmin.sh" "$driver" true
  expect "NoProcessDescriptorsTest ($1)" "$4" "$5" \
    env NO_PROCESS_DESCRIPTORS_DRIVER="$driver" "$unit_tests" --gtest_filter='NoProcessDescriptorsTest.*'
  if [ "$(id -u)" = 0 ]; then
    expect "EndToEndOnXvfb.sh cancel-nopidfd ($1)" "$2" "$3" \
      bash "$installer_scripts/EndToEndOnXvfb.sh" cancel-nopidfd "$built" "$grab" "$pictures" "$driver"
  else
    echo "not checked: the end-to-end road with the $1 driver, which needs root"
  fi
}

filter_tests="NoProcessDescriptorsTest.DescriptorCallsFailWithTheChosenErrno
NoProcessDescriptorsTest.MachineWithoutFiltersIsToldApartFromARefusedFilter
NoProcessDescriptorsTest.AnotherArchitecturesCallEndsTheProgram"
case "$mode" in
  takes-none)
    check takes-none 77 \
      "skipped: no_process_descriptors: the machine takes no seccomp filter (seccomp: Invalid argument)" \
      0 "$(sed 's/^/[  SKIPPED ] /' <<<"$filter_tests")"
    ;;
  broken)
    check cannot-run 1 "FAILED: the stand-in for a kernel without process descriptors does not work (status 126:" \
      1 "$(sed 's/^/[  FAILED  ] /' <<<"$filter_tests")"
    check malformed 1 "FAILED: the stand-in for a kernel without process descriptors does not work (status 125:
no_process_descriptors: the machine takes seccomp filters but refused this one (seccomp: Invalid argument)" \
      1 "$(sed 's/^/[  FAILED  ] /' <<<"$filter_tests")"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
[ "$failures" = 0 ] || exit 1
echo "every check holds ($mode)"
