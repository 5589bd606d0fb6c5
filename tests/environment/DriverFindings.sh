#!/usr/bin/env bash
# The tests run under the stand-in for a kernel without process descriptors
# skip only on the driver's statement that the machine takes no seccomp
# filter at all, and fail on a driver that does not work. Each script and the
# unit test that run programs under the driver are run here with a stand-in
# for it:
#   takes-none  the real driver, run as on a kernel built without seccomp
#               filters: each of them skips and says why;
#   broken      a driver that cannot be executed, the real driver whose
#               seccomp call fails with ENOMEM, which does not say that the
#               machine takes no filter, and the real driver whose filter the
#               kernel rejects as malformed on a machine that takes filters:
#               each of them fails.
# The real driver is asked first. Where it states that this machine takes no
# seccomp filter, the machine is itself what takes-none is about: the real
# driver stands in there, and the parts that need a machine that takes
# filters (the ENOMEM and the malformed filter) are left out, saying why.
# The end-to-end road is checked as root only, and left out where the road
# reports its tools missing. A check with a failing part fails.
#
# With --machine-without-filters first, the check runs on a machine that
# takes no seccomp filter: this one where it takes none, else the real
# driver's stand-in for one (--without-seccomp around the whole check).
#
# Usage: DriverFindings.sh [--machine-without-filters] takes-none|broken
#                          NO_PIDFD INSTALLER_TESTS BUILT_INSTALLER
#                          SCREENGRAB PICTURES
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../drivers/FilterCheck.sh
. "$here/../drivers/FilterCheck.sh"
if [ "$1" = --machine-without-filters ]; then
  shift
  filter_check "$2"
  case $? in
    0) exec "$2" --without-seccomp bash "$here/DriverFindings.sh" "$@" ;;
    1) echo "this machine itself takes no seccomp filter" ;;
    *)
      echo "FAILED: the real driver does not work ($filter_finding)"
      exit 1
      ;;
  esac
fi
mode=$1
no_pidfd=$2
unit_tests=$3
built=$4
grab=$5
pictures=$6
installer_scripts="$here/../installer"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

printf '#!/bin/bash\nexec %q --without-seccomp %q "$@"\n' "$no_pidfd" "$no_pidfd" >"$work/takes-none"
printf '#!/bin/bash\nexec %q --seccomp-errno=ENOMEM %q "$@"\n' "$no_pidfd" "$no_pidfd" >"$work/seccomp-enomem"
printf '#!/bin/bash\nexec %q --malformed-filter "$@"\n' "$no_pidfd" >"$work/malformed"
# A driver file without the right to execute it, run through a shell: the
# shell's own status 126, as the scripts' calls of such a file give it.
cp "$no_pidfd" "$work/not-executable"
chmod 644 "$work/not-executable"
printf '#!/bin/bash\nexec %q "$@"\n' "$work/not-executable" >"$work/cannot-run"
chmod 755 "$work/takes-none" "$work/seccomp-enomem" "$work/malformed" "$work/cannot-run"

failures=0
# expect NAME STATUS TEXT COMMAND...: the command ends with STATUS and its
# output holds each line of TEXT.
expect() {
  local name=$1 want=$2 text=$3 output status
  shift 3
  output=$("$@" 2>&1)
  status=$?
  compare "$name" "$want" "$text" "$status" "$output"
}
# compare NAME STATUS TEXT ENDED_WITH OUTPUT
compare() {
  local name=$1 want=$2 text=$3 status=$4 output=$5 line
  [ "$status" = "$want" ] || { report "$name" "ended with status $status, not $want" "$output"; return; }
  while IFS= read -r line; do
    grep -Fq -- "$line" <<<"$output" || { report "$name" "does not say: $line" "$output"; return; }
  done <<<"$text"
  echo "ok: $name"
}
left_out() {
  echo "left out: $1, since $2"
}
report() {
  echo "FAILED: $1 $2"
  tail -n 20 <<<"$3" | sed 's/^/  /'
  failures=$((failures + 1))
}

# check NAME DRIVER SCRIPT_STATUS SCRIPT_TEXT UNIT_STATUS UNIT_TEXT
check() {
  local name=$1 driver=$2 output status
  expect "WithoutProcessDescriptors.sh ($name)" "$3" "$4" \
    bash "$installer_scripts/WithoutProcessDescriptors.sh" ENOSYS "$driver" "$unit_tests" \
    --gtest_filter='NoProcessDescriptorsTest.WrongUse*'
  expect "WithoutSysAdmin.sh ($name)" "$3" "$4" bash "$here/WithoutSysAdmin.sh" "$driver" true
  expect "NoProcessDescriptorsTest ($name)" "$5" "$6" \
    env NO_PROCESS_DESCRIPTORS_DRIVER="$driver" "$unit_tests" --gtest_filter='NoProcessDescriptorsTest.*'
  if [ "$(id -u)" != 0 ]; then
    left_out "the end-to-end road with the $name driver" "it needs root"
    return
  fi
  output=$(bash "$installer_scripts/EndToEndOnXvfb.sh" cancel-nopidfd "$built" "$grab" "$pictures" "$driver" 2>&1)
  status=$?
  local missing
  missing=$(grep -m1 -E '^skipped: .+ is not installed$' <<<"$output")
  if [ "$status" = 77 ] && [ -n "$missing" ]; then
    left_out "the end-to-end road with the $name driver" "the road says: ${missing#skipped: }"
    return
  fi
  compare "EndToEndOnXvfb.sh cancel-nopidfd ($name)" "$3" "$4" "$status" "$output"
}

filter_tests="NoProcessDescriptorsTest.DescriptorCallsFailWithTheChosenErrno
NoProcessDescriptorsTest.MachineWithoutFiltersIsToldApartFromARefusedFilter
NoProcessDescriptorsTest.AnotherArchitecturesCallEndsTheProgram"

# What the real driver finds on this machine.
filter_check "$no_pidfd"
case $? in
  0) takes_filters=yes ;;
  1)
    takes_filters=no
    echo "this machine takes no seccomp filter: $filter_finding"
    ;;
  *)
    echo "FAILED: the real driver does not work ($filter_finding)"
    exit 1
    ;;
esac
statement=$filter_finding

case "$mode" in
  takes-none)
    if [ "$takes_filters" = yes ]; then
      driver="$work/takes-none"
      statement="no_process_descriptors: the machine takes no seccomp filter (seccomp: Invalid argument)"
    else
      driver="$no_pidfd"
    fi
    check takes-none "$driver" 77 "skipped: $statement" \
      0 "$(sed 's/^/[  SKIPPED ] /' <<<"$filter_tests")"
    ;;
  broken)
    check cannot-run "$work/cannot-run" 1 \
      "FAILED: the stand-in for a kernel without process descriptors does not work (status 126:" \
      1 "$(sed 's/^/[  FAILED  ] /' <<<"$filter_tests")"
    if [ "$takes_filters" = yes ]; then
      check seccomp-enomem "$work/seccomp-enomem" 1 "FAILED: the stand-in for a kernel without process descriptors does not work (status 125:
no_process_descriptors: seccomp failed with ENOMEM, which does not say that the machine takes no seccomp filter (seccomp: Cannot allocate memory)" \
        1 "$(sed 's/^/[  FAILED  ] /' <<<"$filter_tests")"
      check malformed "$work/malformed" 1 "FAILED: the stand-in for a kernel without process descriptors does not work (status 125:
no_process_descriptors: the machine takes seccomp filters but refused this one (seccomp: Invalid argument)" \
        1 "$(sed 's/^/[  FAILED  ] /' <<<"$filter_tests")"
    else
      left_out "seccomp failing with ENOMEM and the malformed filter" \
        "this machine's seccomp fails only as one that takes no filter ($statement)"
    fi
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
[ "$failures" = 0 ] || exit 1
echo "every check holds ($mode)"
