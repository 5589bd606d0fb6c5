#!/usr/bin/env bash
# The start by a user who is not root, with the real xterm and the real xhost
# on a virtual X server. A stand-in whoami names another user; a stand-in su
# asks for a password in the terminal as the real one does and, when it
# accepts it, changes to a home folder and runs its command with the PATH of
# a login; a wrapper of xhost notes its calls and runs the real one.
# Also the start through the search path, without a terminal.
#
# Usage: RootTerminalOnXvfb.sh MODE BUILT_MEDIUM
#   MODE  refused: su refuses the password: the grant is taken back, then
#                  "Abnormal exit" is logged and the box appears;
#         accepted: su runs the medium's program as root, which finds its
#                  packages (the distribution dialog appears) and is left
#                  with Cancel; the first run then ends without a box;
#         signal: SIGTERM to the installer while su asks for the password:
#                  the terminal and su end, the grant is taken back;
#         install-hangup: su runs the medium's program as root, which is
#                  worked through its wizard and installs with a stand-in
#                  dpkg whose installs wait for a gate; SIGTERM to the
#                  installer while the first package installs ends the
#                  terminal, which hangs up root's session: root's package
#                  command runs to its end and no later one starts;
#         path: the medium's program, started as root by its name through
#                  the PATH from another folder, finds its packages;
#         box-term, box-int, box-hup: a stand-in terminal ends without su's
#                  status, so the grant is taken back and the box waits;
#                  SIGTERM, SIGINT or SIGHUP then ends the run at once with
#                  128 + the signal's number;
#         grant-int, grant-term, grant-hup, takeback-int, takeback-term,
#                  takeback-hup: SIGINT to the installer's process group
#                  (a Ctrl+C in its terminal), or SIGTERM or SIGHUP to the
#                  installer alone, while xhost grants the display to root
#                  or takes the grant back: both xhost calls run to their
#                  end, no terminal opens after the grant, and the run ends
#                  after the take-back with 128 + the signal's number,
#                  without the box.
#   BUILT_MEDIUM  the build's installer folder (program and sample medium).
# Exit status 77 when the machine cannot run it (not root, no X tools).
set -uo pipefail
mode=$1
built=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wizard-drive.sh
. "$here/../../scripts/wizard-drive.sh"

terminal_title='^Enter Super User\(root\) Password$'
no_packages="packages don't exist"

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED ($mode): $*"
  [ -f "$work/installer.out" ] && tail -n 40 "$work/installer.out" | sed 's/^/  installer: /'
  wd_log | tail -n 40 | sed 's/^/  log: /'
  [ -f "$work/xhost.calls" ] && sed 's/^/  xhost call: /' "$work/xhost.calls"
  [ -f "$work/xhost.ended" ] && sed 's/^/  xhost call ended: /' "$work/xhost.ended"
  exit 1
}

[ "$(id -u)" = 0 ] || skip "the installer must be started as root"
for tool in Xvfb xdotool xterm xhost; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
cleanup() {
  # The installer ends its terminal when asked to end; su is ended by its id.
  wd_stop_installer
  [ -s "$work/su.pid" ] && kill -KILL "$(cat "$work/su.pid")" 2>/dev/null
  wd_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the medium in a folder whose name holds a quote and a blank: it
# reaches the shell lines of the terminal and of su. The search path's probe
# takes the first word of the answer of "which", so that folder has no blank.
medium="$work/the medium's copy"
[ "$mode" != path ] || medium="$work/the-medium's-copy"
mkdir -p "$medium" "$work/home" "$work/elsewhere" "$work/bin" "$work/log"
cp -R "$built/install" "$built/getlibcver" "$built/Setup" "$built/dists" "$medium/" || fail "cannot copy the medium"

# The stand-ins. They take their folders from the environment, which the
# terminal passes on.
export RT_WORK=$work RT_LOGIN_PATH=$PATH
stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
  chmod 755 "$work/bin/$1"
}
stand_in whoami 'echo alice'
real_xhost=$(command -v xhost)
stand_in xhost "echo \"\$*\" >>\"\$RT_WORK/xhost.calls\"
exec $real_xhost \"\$@\""
# su: the password is read from the terminal; "secret" is accepted.
# shellcheck disable=SC2016
stand_in su '[ "$1" = - ] && [ "$2" = root ] && [ "$3" = -c ] || exit 99
echo $$ >"$RT_WORK/su.pid"
printf "Password: "
read -r password
if [ "$password" != secret ]; then
  echo "su: Authentication failure"
  exit 1
fi
cd "$RT_WORK/home" || exit 1
HOME=$RT_WORK/home PATH=$RT_LOGIN_PATH exec sh -c "$4"'

# The processes that name the test's folder: the terminal (its command names
# the medium), su and what runs under them. Empty within $1 seconds, or fails.
expect_no_process_left() {
  local _
  for _ in $(seq $(($1 * 10))); do
    pgrep -f -- "$work" >/dev/null || return 0
    sleep 0.1
  done
  fail "processes of the run are left: $(pgrep -af -- "$work")"
}

# The distribution dialog of a run that found its packages: Ok, then Cancel
# in the wizard, Yes to the question, and Return for the report.
leave_through_wizard() {
  wd_wait_window '^Distribution Selection$' || return 1
  local dialog=$WD_WINDOW
  sleep 1
  wd_click "$dialog" "${WD_DISTRO_OK[@]}"
  wd_wait_log '^Distro : ' 20 || return 1
  wd_wait_window "$WD_CAPTION" || return 1
  local wizard=$WD_WINDOW
  wd_wait_log '^active page 0$' 20 || return 1
  wd_click "$wizard" "$WD_CANCEL_X" "$WD_BUTTON_Y"
  wd_answer_box '^Exit setup$' "$wizard" confirmation alt+y || return 1
  wd_answer_box "$WD_CAPTION" "$wizard $WD_WINDOW" report Return
}

# Starts the installer as a user other than root and waits until su asks
# for the password in the terminal; keeps the terminal's window in TERMINAL.
start_as_user() {
  PATH="$work/bin:$PATH" wd_start_installer "$medium/install" "$work/installer.out"
  wd_wait_window "$terminal_title" "" 60 || fail "the terminal did not open"
  TERMINAL=$WD_WINDOW
  local _
  for _ in $(seq 100); do
    [ -s "$work/su.pid" ] && break
    sleep 0.1
  done
  [ -s "$work/su.pid" ] || fail "su did not start in the terminal"
  [ "$(cat "$work/xhost.calls" 2>/dev/null)" = "+si:localuser:root" ] ||
    fail "while the terminal is open, the grant to root alone is not the one xhost call"
}

# After the terminal: the grant was made and taken back, naming root alone.
expect_grant_taken_back() {
  [ "$(cat "$work/xhost.calls" 2>/dev/null)" = "+si:localuser:root
-si:localuser:root" ] || fail "the xhost calls were not the grant and its take-back"
}

# Waits until the installer has taken signal SIG$1: no thread of it holds the
# signal pending any more, so it was delivered and the handler records it.
# At most 10 seconds; a signal left pending fails.
expect_signal_taken() {
  local bit _ mask pending
  bit=$((1 << ($(kill -l "$1") - 1)))
  for _ in $(seq 100); do
    pending=0
    while read -r mask; do
      pending=$((pending | 0x$mask))
    done < <(sed -En 's/^(SigPnd|ShdPnd):[[:space:]]*//p' /proc/"$WD_INSTALLER"/task/*/status 2>/dev/null)
    (((pending & bit) == 0)) && return 0
    sleep 0.1
  done
  fail "the installer left SIG$1 pending while xhost ran"
}

# Waits for the installer to end, at most $1 seconds, and keeps its status
# in WD_STATUS; fails when a window with the installer's caption shows in
# the meantime, as a box would wait there for a user.
expect_end_without_box() {
  local _
  for _ in $(seq $(($1 * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "$WD_CAPTION" 2>/dev/null)" ] || fail "a box appeared after the signal"
    wd_installer_running || break
    sleep 0.1
  done
  wd_wait_installer 1 || fail "the installer did not end within $1 seconds of the signal"
}

wd_start_xvfb "$work" || fail "no X server"
WD_LOG_DIR="$work/log"
wd_mark_log
cd "$work/elsewhere" || fail "no folder to start from"

case "$mode" in
  refused)
    start_as_user
    wd_keys "$TERMINAL" w r o n g Return
    wd_wait_log '^Abnormal exit$' 30 || fail "the refused password was not logged as an abnormal exit"
    wd_wait_window "$WD_CAPTION" "" 30 || fail "no box after the refused password"
    # The grant is taken back before the box waits for the user.
    expect_grant_taken_back
    wd_keys "$WD_WINDOW" Return
    wd_wait_installer 30 || fail "the installer did not end after the box"
    [ "$WD_STATUS" = 0 ] || fail "the installer ended with status $WD_STATUS"
    ;;
  accepted)
    start_as_user
    wd_keys "$TERMINAL" s e c r e t Return
    leave_through_wizard || fail "the run as root did not reach the wizard"
    wd_wait_installer 60 || fail "the first run did not end after the terminal"
    [ "$WD_STATUS" = 0 ] || fail "the installer ended with status $WD_STATUS"
    expect_grant_taken_back
    wd_log | grep -q "$no_packages" && fail "the run as root did not find its packages"
    wd_log | grep -qx 'Abnormal exit' && fail "the accepted password was logged as an abnormal exit"
    wd_log | grep -qx 'done: 0' || fail "the run as root did not end with Cancel"
    ;;
  signal)
    start_as_user
    kill -TERM "$WD_INSTALLER"
    wd_wait_installer 30 || fail "the installer did not end on SIGTERM"
    expect_grant_taken_back
    wd_log | grep -qx 'Abnormal exit' || fail "the interrupted terminal was not logged"
    ;;
  box-term | box-int | box-hup)
    name=${mode#box-}
    name=${name^^}
    number=$(kill -l "$name")
    stand_in xterm 'exit 0'
    PATH="$work/bin:$PATH" wd_start_installer "$medium/install" "$work/installer.out"
    wd_wait_log '^Abnormal exit$' 30 || fail "the terminal without su's status was not logged as an abnormal exit"
    wd_wait_window "$WD_CAPTION" "" 30 || fail "no box after the failed terminal"
    expect_grant_taken_back
    kill -s "$name" "$WD_INSTALLER" || fail "cannot send $name"
    wd_wait_installer 5 || fail "the installer did not end on SIG$name while the box was open"
    [ "$WD_STATUS" = $((128 + number)) ] || fail "the installer ended with status $WD_STATUS after SIG$name"
    wd_log | grep -qxF "Received signal $number (SIG$name): the run ends" || fail "the signal was not logged"
    expect_grant_taken_back
    ;;
  grant-int | grant-term | grant-hup | takeback-int | takeback-term | takeback-hup)
    moment=${mode%-*}
    name=${mode#*-}
    name=${name^^}
    number=$(kill -l "$name")
    # The xhost call of the moment notes that it began and holds until the
    # test removes the gate (a minute at most, so a gate left behind cannot
    # hang the run); then the real xhost runs, not in the stand-in's place,
    # so that a signal that reached the stand-in would end it before it
    # notes its end.
    export RT_XHOST=$real_xhost RT_HELD=+si:localuser:root
    [ "$moment" = grant ] || RT_HELD=-si:localuser:root
    : >"$work/xhost.gate"
    # shellcheck disable=SC2016
    stand_in xhost 'echo "$*" >>"$RT_WORK/xhost.calls"
if [ "$*" = "$RT_HELD" ]; then
  : >"$RT_WORK/xhost.began"
  waited=0
  while [ -e "$RT_WORK/xhost.gate" ] && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
fi
"$RT_XHOST" "$@"
status=$?
echo "$*" >>"$RT_WORK/xhost.ended"
exit $status'
    # shellcheck disable=SC2016
    stand_in xterm ': >"$RT_WORK/terminal.started"
exit 0'
    WD_WRAPPER=setsid PATH="$work/bin:$PATH" wd_start_installer "$medium/install" "$work/installer.out"
    wd_wait_file "$work/xhost.began" 60 || fail "the xhost call $RT_HELD did not begin"
    if [ "$name" = INT ]; then
      # As a Ctrl+C in the installer's terminal: the installer, the shell of
      # the call and xhost all get it.
      kill -INT -- -"$WD_INSTALLER" || fail "cannot send INT to the installer's process group"
    else
      kill -s "$name" "$WD_INSTALLER" || fail "cannot send $name"
    fi
    expect_signal_taken "$name"
    rm -f "$work/xhost.gate"
    expect_end_without_box 10
    [ "$WD_STATUS" = $((128 + number)) ] || fail "the installer ended with status $WD_STATUS after SIG$name"
    wd_log | grep -qxF "Received signal $number (SIG$name): the run ends" || fail "the signal was not logged"
    wd_log | grep -qx 'Abnormal exit' || fail "the interrupted run was not logged as an abnormal exit"
    [ "$(cat "$work/xhost.ended" 2>/dev/null)" = "+si:localuser:root
-si:localuser:root" ] || fail "the xhost calls did not both run to their end"
    expect_grant_taken_back
    if [ "$moment" = grant ]; then
      [ -e "$work/terminal.started" ] && fail "a terminal opened after SIG$name during the grant"
    else
      [ -e "$work/terminal.started" ] || fail "no terminal opened before the take-back"
    fi
    ;;
  install-hangup)
    # Root's package commands: the size probes go to the real dpkg; each
    # install notes that it began, waits for the gate, and notes its end.
    mkdir -p "$work/rootbin"
    : >"$work/gate"
    real_dpkg=$(command -v dpkg) || skip "dpkg is not installed"
    cat >"$work/rootbin/dpkg" <<STANDIN
#!/bin/sh
if [ "\$1" = -i ]; then
  for f; do :; done
  echo "\$f" >>'$work/began'
  i=0; while [ -e '$work/gate' ] && [ \$i -lt 600 ]; do sleep 0.1; i=\$((i + 1)); done
  echo "\$f" >>'$work/ended'
  exit 0
fi
exec $real_dpkg "\$@"
STANDIN
    chmod 755 "$work/rootbin/dpkg"
    RT_LOGIN_PATH="$work/rootbin:$PATH"
    start_as_user
    wd_keys "$TERMINAL" s e c r e t Return
    wd_choose_distribution D || fail "root's run showed no distribution dialog"
    wd_walk_wizard u welcome licence setup-type components languages fonts summary || fail "root's wizard"
    wd_press_install || fail "root's install did not start"
    wd_wait_file "$work/began" 60 || fail "root's first package did not begin"
    kill -TERM "$WD_INSTALLER" || fail "cannot send TERM"
    wd_wait_installer 30 || fail "the installer did not end its terminal on SIGTERM"
    [ "$WD_STATUS" = 143 ] || fail "the installer ended with status $WD_STATUS after SIGTERM"
    expect_grant_taken_back
    wd_log | grep -qxF "Received signal 1 (SIGHUP): the run ends" || fail "root's run did not end on the hang-up"
    # Root's package command finishes by itself; no later one begins.
    rm -f "$work/gate"
    expect_no_process_left 20
    [ "$(wc -l <"$work/began")" = 1 ] || fail "a later package began: $(cat "$work/began")"
    cmp -s "$work/began" "$work/ended" || fail "root's package command was cut short"
    ;;
  path)
    PATH="$medium:$PATH" wd_start_installer install "$work/installer.out"
    leave_through_wizard || fail "the run started through the PATH did not reach the wizard"
    wd_wait_installer 30 || fail "the installer did not end"
    wd_log | grep -qxF "Source path: $medium" || fail "the medium's folder was not the source path"
    wd_log | grep -q "$no_packages" && fail "the packages were not found"
    ;;
  *)
    fail "unknown mode"
    ;;
esac
expect_no_process_left 10
echo "passed ($mode)"
