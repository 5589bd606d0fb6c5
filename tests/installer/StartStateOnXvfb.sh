#!/usr/bin/env bash
# Starts the real installer as root on a virtual X server in a process state
# that it inherits from what started it, with XDG_RUNTIME_DIR unset (as after
# "su -"), so Qt writes its warning about it to standard error:
#   open                        all three standard descriptors open;
#   close-0, close-1, close-2, close-0-1, close-0-2, close-1-2, close-0-1-2
#                               those standard descriptors closed;
#   chld-ignored                SIGCHLD ignored;
#   block-term, block-int, block-hup
#                               that signal blocked;
#   block-alrm-usr1             SIGALRM and SIGUSR1 blocked, signals the
#                               installer does not handle itself.
# In each the distribution dialog shows; every descriptor that was closed is
# /dev/null then, and none of the three is a socket or another descriptor of
# the program's own; SIGCHLD is at its default action and no thread of the
# installer blocks any signal; and the signal (SIGTERM, or the one of the
# three that was blocked) ends the run with 128 + its number and the signal
# in the setup log.
# The probe is first started the same way, and must report the state of the
# case, so the test never passes on a start that lost it on the way.
# Usage: StartStateOnXvfb.sh CASE INSTALL_PROGRAM START_STATE_PROBE
# Exit status 77 when the machine cannot run it (not root, no X tools).
set -uo pipefail
state=$1
program=$2
probe=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wizard-drive.sh
. "$here/../../scripts/wizard-drive.sh"

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED ($state): $*"
  [ -f "$work/installer.out" ] && tail -n 40 "$work/installer.out" | sed 's/^/  installer: /'
  wd_log | tail -n 40 | sed 's/^/  log: /'
  exit 1
}

closed=""
signal=TERM
case "$state" in
  open) ;;
  close-*) closed=$(tr - ' ' <<<"${state#close-}") ;;
  chld-ignored) WD_IGNORE_SIGNAL=CHLD ;;
  block-term | block-int | block-hup)
    signal=$(tr '[:lower:]' '[:upper:]' <<<"${state#block-}")
    WD_BLOCK_SIGNAL=$signal
    ;;
  block-alrm-usr1) WD_BLOCK_SIGNAL=ALRM,USR1 ;;
  *)
    echo "usage: StartStateOnXvfb.sh CASE INSTALL_PROGRAM START_STATE_PROBE (unknown case $state)" >&2
    exit 2
    ;;
esac
WD_CLOSE=$closed
number=$(kill -l "$signal")

[ "$(id -u)" = 0 ] || skip "the installer must be started as root"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
cleanup() {
  wd_stop_installer
  wd_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# The bit of signal $1 in the masks of /proc/<pid>/status.
bit() {
  echo $((1 << ($(kill -l "$1") - 1)))
}
handled=$(($(bit TERM) | $(bit INT) | $(bit HUP)))
# The signals the cases block, and those this case blocks.
blockable=$((handled | $(bit ALRM) | $(bit USR1)))
blocked=0
names=${WD_BLOCK_SIGNAL:-}
for name in ${names//,/ }; do
  blocked=$((blocked | $(bit "$name")))
done

wd_start_xvfb "$work" || fail "no X server"
# Without a runtime folder Qt falls back to "runtime-root" in the temporary
# folder: one of the run's own, which goes with it.
unset XDG_RUNTIME_DIR
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
# The run's own setup log, where the machine allows it.
mkdir -p "$work/log"
WD_LOG_DIR="$work/log"

# The probe, started as the installer will be, reports the state of the case.
wd_run_probe "$probe" "$work/probe" || fail "the start-state probe did not report"
for fd in 0 1 2; do
  target=$(sed -n "s/^fd$fd //p" "$work/probe")
  case " $closed " in
    *" $fd "*) [ "$target" = closed ] || fail "the start left descriptor $fd open: $target" ;;
    *) [ "$target" != closed ] || fail "the start closed descriptor $fd" ;;
  esac
done
probe_mask() {
  echo $((0x$(sed -n "s/^$1 //p" "$work/probe")))
}
expected=0
[ "$state" != chld-ignored ] || expected=$(bit CHLD)
[ $(($(probe_mask SigIgn) & $(bit CHLD))) = "$expected" ] || fail "the start did not set SIGCHLD as the case says"
[ $(($(probe_mask SigBlk) & blockable)) = "$blocked" ] ||
  fail "the start did not block the signals as the case says"

wd_mark_log
wd_start_installer "$program" "$work/installer.out" || fail "the installer could not be started"

wd_wait_window '^Distribution Selection$' "" 60 || fail "the distribution dialog did not appear"
pid=$WD_INSTALLER
[ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$program")" ] || fail "process $pid is not the installer"

for fd in 0 1 2; do
  target=$(readlink "/proc/$pid/fd/$fd") || fail "descriptor $fd is closed"
  case " $closed " in
    *" $fd "*) [ "$target" = /dev/null ] || fail "descriptor $fd, closed at the start, is $target" ;;
    *)
      case "$target" in
        socket:* | anon_inode:* | pipe:*) fail "descriptor $fd is $target" ;;
      esac
      ;;
  esac
done
[ $(($(wd_signal_mask "$pid" SigIgn) & $(bit CHLD))) = 0 ] || fail "SIGCHLD is still ignored"
for task in /proc/"$pid"/task/*; do
  [ "$(wd_signal_mask "$pid/task/${task##*/}" SigBlk)" = 0 ] ||
    fail "thread ${task##*/} ($(cat "$task/comm")) blocks signals: SigBlk $(sed -n 's/^SigBlk:[[:space:]]*//p' "$task/status")"
done

kill -s "$signal" "$pid" || fail "cannot send $signal"
wd_wait_installer 10 || fail "the installer did not end promptly after $signal"
[ "$WD_STATUS" = $((128 + number)) ] || fail "the installer ended with status $WD_STATUS after $signal"
wd_log | grep -Fxq "Received signal $number (SIG$signal): the run ends" || fail "the signal was not logged"
echo "ok: $state"
