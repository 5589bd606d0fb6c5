#!/usr/bin/env bash
# Starts the real installer as root on a virtual X server and works it like
# a user with xdotool: the distribution dialog, every page of the wizard
# (with the Custom setup type), Install, and the message boxes at the end.
# Then it checks what the run installed, logged and reported.
#
# Usage: EndToEndOnXvfb.sh MODE BUILT_MEDIUM SCREENGRAB PICTURES NO_PIDFD
#                          [START_STATE_PROBE]
#   MODE     dpkg: the sample medium with dpkg, ending in success;
#            rpm: the same with dpkg off the PATH and rpm on a database of
#            its own;
#            cancel: the installation is cancelled while a slow package
#            installs;
#            failure: one package of the medium fails to install;
#            signal-install, signal-question: a stand-in dpkg whose installs
#            wait for a gate, and the installer gets SIGTERM while the first
#            package installs, or SIGHUP while the "Abort installation"
#            question is open;
#            signal-dialog: SIGINT while the distribution dialog is open;
#            ignored-chld: the dpkg road with the installer started with
#            SIGCHLD ignored, as some parents pass it on: every package is
#            installed and the run ends in success; START_STATE_PROBE,
#            started the same way first, must report SIGCHLD ignored;
#            ignored-hup, ignored-int: the installer starts with SIGHUP or
#            SIGINT ignored, as under nohup or in the background of a
#            script; that signal, sent at the distribution dialog and while
#            a package installs, changes nothing, the package command has it
#            ignored too, and SIGTERM still ends the run;
#            signal-browser: the dpkg road to its success, Yes to the
#            registration, and SIGTERM while the stand-in browser is open:
#            the run ends at once and the browser stays open;
#            cancel-nopidfd, signal-install-nopidfd: the cancel and
#            signal-install roads on a kernel without process descriptors;
#            terminal-int, terminal-hup, rpm-terminal-int, rpm-terminal-hup:
#            the installer runs as a terminal's job (a session and process
#            group of its own) and the whole group gets SIGINT (a Ctrl+C) or
#            SIGHUP (a closed terminal) while the real dpkg or rpm runs a
#            package's slow configure step: the run ends, the package
#            finishes and is configured, and no later one starts;
#            browser-int, browser-hup: the signal-browser road with SIGINT
#            or SIGHUP to the installer's process group;
#            terminal-quit, terminal-kill, question-kill: the installer runs
#            as a terminal's job and the whole group gets a signal that the
#            installer does not catch, SIGQUIT (a Ctrl+\\) or SIGKILL, while
#            the real dpkg runs a package's slow configure step, for
#            question-kill with the "Abort installation" question open: the
#            install child ends with the installer, the package finishes and
#            is configured, no later one starts, and nothing of the run is
#            left, running or stopped;
#            pty-read, rpm-pty-read: the installer runs on a pseudo-terminal
#            of its own (its standard input and controlling terminal), where
#            a line is typed, and a package's configure step with the real
#            dpkg or rpm reads a line: it gets end of input at once, never
#            the typed line, and the run ends in success.
# The slow package commands and the browser wait until the test opens a gate
# (removes a file), never for a fixed time, so a busy machine changes no
# outcome.
#   BUILT_MEDIUM  the build's installer folder (program and sample medium).
#   SCREENGRAB    the picture taker; PICTURES the folder for the pictures.
#   NO_PIDFD      runs a program as on a kernel without process descriptors
#                 (pidfd_open and pidfd_send_signal fail with ENOSYS); the
#                 roads run a copy of it from a folder whose name holds a
#                 blank, as a build folder's may.
#   START_STATE_PROBE  reports the process state it was started in; the
#                 ignored-chld road needs it.
# Exit status 77 when the machine cannot run it (not root, no X tools).
set -uo pipefail
mode=$1
built=$2
grab=$3
pictures=$4
no_pidfd=$5
probe=${6:-}
# A road on a kernel without process descriptors is the road of that name
# with the installer run through NO_PIDFD.
road=${mode%-nopidfd}
# The terminal's signal of a road that sends it to the installer's process
# group; such a road starts the installer as a terminal's job.
group_signal=""
case "$road" in
  terminal-int | rpm-terminal-int | browser-int) group_signal=INT ;;
  terminal-hup | rpm-terminal-hup | browser-hup) group_signal=HUP ;;
esac
[ -z "$group_signal" ] || WD_WRAPPER=setsid
# The signal that a road sends to the installer's process group and that the
# installer does not catch.
uncaught_signal=""
case "$road" in
  terminal-quit) uncaught_signal=QUIT ;;
  terminal-kill | question-kill) uncaught_signal=KILL ;;
esac
[ -z "$uncaught_signal" ] || WD_WRAPPER=setsid
# The package manager of the road.
manager=dpkg
case "$road" in
  rpm | rpm-*) manager=rpm ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wizard-drive.sh
. "$here/../../scripts/wizard-drive.sh"

packages=(tavik-sample-base tavik-sample-writer tavik-sample-sheets tavik-sample-debhelp
  tavik-sample-runtime-glibc2.0 tavik-sample-runtime-glibc2.1)
deb_dir=dists/stable/non-free/binary-i386
pages=(welcome licence setup-type components languages fonts summary)
succeeded='The applications have been successfully installed.'
not_properly='One or more packages have not been installed properly.'
failed='The Setup Wizard did not complete the installation successfully.'

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED ($mode): $*"
  [ -f "$work/installer.out" ] && tail -n 40 "$work/installer.out" | sed 's/^/  installer: /'
  wd_log | tail -n 80 | sed 's/^/  log: /'
  exit 1
}

[ "$(id -u)" = 0 ] || skip "the installer must be started as root"
for tool in Xvfb xdotool dpkg dpkg-deb; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
rpm_program=$(command -v rpm)
[ "$manager" != rpm ] || [ -n "$rpm_program" ] || skip "rpm is not installed"
[ "$road" = "${road#rpm-}" ] || command -v rpmbuild >/dev/null || skip "rpmbuild is not installed"
if [ "$road" != "$mode" ]; then
  # shellcheck source=../drivers/FilterCheck.sh
  . "$here/../drivers/FilterCheck.sh"
  require_filter "$no_pidfd"
fi

work=$(mktemp -d)
gate="$work/gate"
: >"$gate"
rpmdb=""
purge() {
  dpkg --purge "${packages[@]}" >/dev/null 2>&1
  if [ -n "$rpmdb" ]; then
    # One at a time: rpm removes nothing when one name is not installed.
    for name in "${packages[@]}"; do
      "$rpm_program" --dbpath "$rpmdb" -e --allmatches "$name" >/dev/null 2>&1
    done
  fi
  rm -f /usr/lib/tmpsetup
}
# Lets the package commands that wait for the gate go on.
open_gate() {
  rm -f "$gate"
}
# A shell loop that waits until the gate is open, a minute at most.
wait_for_gate="i=0; while [ -e '$gate' ] && [ \$i -lt 600 ]; do sleep 0.1; i=\$((i + 1)); done"
cleanup() {
  open_gate
  rm -f "$work/browser-gate"
  wd_stop_installer
  wd_stop_xvfb
  purge
  rm -rf "$work"
}
trap cleanup EXIT
purge

# A copy of the built medium, so a test can change its packages. The program
# is copied too: the installer takes its medium from its own folder.
medium="$work/medium"
mkdir -p "$medium"
cp -R "$built/install" "$built/getlibcver" "$built/Setup" "$built/dists" "$medium/" || fail "cannot copy the medium"

if [ "$road" != "$mode" ]; then
  mkdir -p "$work/no pidfd"
  cp "$no_pidfd" "$work/no pidfd/" || fail "cannot copy the driver"
  WD_WRAPPER="$work/no pidfd/${no_pidfd##*/}"
fi

# Replaces the writer package of the medium by one with the same name whose
# maintainer script $1 (preinst, postinst) is $2.
replace_writer() {
  local root="$work/writer"
  mkdir -p "$root/DEBIAN"
  cat >"$root/DEBIAN/control" <<CONTROL
Package: tavik-sample-writer
Version: 2.0-1
Architecture: all
Maintainer: Tavik Sample Packaging <packages@tavik.invalid>
Installed-Size: 1
Section: misc
Priority: optional
Description: Sample writer that installs in its own way
 Used to test the installer.
CONTROL
  printf '#!/bin/sh\n%s\n' "$2" >"$root/DEBIAN/$1"
  chmod 755 "$root/DEBIAN/$1"
  dpkg-deb --root-owner-group -Zgzip --build "$root" "$medium/$deb_dir/tavik-sample-writer_2.0-1_all.deb" \
    >/dev/null || fail "cannot build the replacement package"
}

# Builds the rpm package whose spec is on standard input into folder $1.
build_rpm() {
  local top="$work/rpmbuild"
  mkdir -p "$top/SPECS"
  cat >"$top/SPECS/package.spec"
  rpmbuild -bb --quiet --define "_topdir $top" --define "_rpmdir $1" \
    --define "_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm" --define "_dbpath $top/rpmdb" \
    "$top/SPECS/package.spec" >/dev/null 2>&1
}

# Replaces the writer's rpm package of the medium by one with the same name
# whose post-installation scriptlet is $1. It installs a file of 4 KB, so
# that the installer finds it by its size. Its scriptlet needs /bin/sh, which
# the test's rpm database gets from a package that provides it, as a
# machine's database has it from its shell's package.
replace_writer_rpm() {
  build_rpm "$work/shell-rpm" <<SPEC || fail "cannot build the shell's rpm package"
Name: tavik-test-shell
Version: 1.0
Release: 1
Summary: The machine's shell, for the test's rpm database
License: Sample
BuildArch: noarch
Provides: /bin/sh

%description
Used to test the installer.

%files
SPEC
  "$rpm_program" --dbpath "$rpmdb" -i "$work/shell-rpm"/*.rpm >/dev/null 2>&1 ||
    fail "cannot install the shell's rpm package"
  build_rpm "$medium/dists/redhat/i386" <<SPEC || fail "cannot build the replacement rpm package"
Name: tavik-sample-writer
Version: 2.0
Release: 1
Summary: Sample writer that installs in its own way
License: Sample
BuildArch: noarch
AutoReqProv: no

%description
Used to test the installer.

%install
mkdir -p %{buildroot}/opt/tavik-sample/writer
head -c 4096 /dev/zero >%{buildroot}/opt/tavik-sample/writer/data

%post
$1

%files
/opt/tavik-sample/writer
SPEC
}

# The signal an ignored-* road starts the installer with ignored, and its
# bit in the masks of /proc/<pid>/status.
ignored=""
ignored_bit=0
case "$road" in
  ignored-hup) ignored=HUP ignored_bit=1 ;;
  ignored-int) ignored=INT ignored_bit=2 ;;
esac
# The signals the installer starts with ignored: that one, or SIGCHLD.
start_ignored=$ignored
[ "$road" != ignored-chld ] || start_ignored=CHLD
# SIGHUP, SIGINT and SIGTERM in those masks.
handled_bits=$((0x4003))

distribution=D
if [ "$manager" = rpm ]; then
    # rpm with a database of the test's own, and a PATH without dpkg.
    rpmdb="$work/rpmdb"
    "$rpm_program" --initdb --dbpath "$rpmdb" || fail "cannot make an rpm database"
    mkdir -p "$work/bin"
    IFS=: read -ra dirs <<<"$PATH"
    for dir in "${dirs[@]}"; do
      for program in "$dir"/*; do
        name=${program##*/}
        [ -x "$program" ] && [ ! -e "$work/bin/$name" ] && ln -s "$program" "$work/bin/$name"
      done
    done
    rm -f "$work/bin"/dpkg "$work/bin"/rpm
    printf '#!/bin/sh\nLC_ALL=C exec %s --dbpath %q "$@"\n' "$rpm_program" "$rpmdb" >"$work/bin/rpm"
    chmod 755 "$work/bin/rpm"
    export PATH="$work/bin"
    distribution=R
else
  # The package manager's words in the log are read below: it speaks English
  # whatever the machine's language.
  mkdir -p "$work/c-locale"
  printf '#!/bin/sh\nLC_ALL=C exec %q "$@"\n' "$(command -v dpkg)" >"$work/c-locale/dpkg"
  chmod 755 "$work/c-locale/dpkg"
  export PATH="$work/c-locale:$PATH"
fi
# A configure step that takes its time: it notes that it began, waits for
# the gate, and notes that it ended.
slow_configure="touch '$work/configure-began'; $wait_for_gate; touch '$work/configure-ended'"
case "$road" in
  cancel)
    # The writer takes its time; the Cancel comes while it installs.
    replace_writer preinst "touch '$work/writer-began'; $wait_for_gate; touch '$work/writer-ended'"
    ;;
  failure)
    replace_writer preinst "exit 1"
    ;;
  terminal-int | terminal-hup | terminal-quit | terminal-kill | question-kill)
    replace_writer postinst "$slow_configure"
    ;;
  rpm-terminal-int | rpm-terminal-hup)
    replace_writer_rpm "$slow_configure"
    ;;
  pty-read | rpm-pty-read)
    # A configure step that asks a question: it notes what its standard
    # input is and what it read there.
    reads_line="readlink /proc/\$\$/fd/0 >'$work/configure-input'; if IFS= read -r line; then echo \"line:\$line\"; else echo eof; fi >'$work/configure-read'"
    if [ "$manager" = dpkg ]; then
      replace_writer postinst "$reads_line"
    else
      replace_writer_rpm "$reads_line"
    fi
    # The installer starts on a terminal of its own; what is written to the
    # pipe is typed on that terminal.
    mkfifo "$work/typed"
    exec 7<>"$work/typed"
    cat >"$work/on a terminal" <<WRAPPER
#!/usr/bin/env bash
SHELL=/bin/bash exec script -qfec "\$(printf '%q ' "\$@")" /dev/null <'$work/typed'
WRAPPER
    chmod 755 "$work/on a terminal"
    WD_WRAPPER="$work/on a terminal"
    ;;
  signal-install | signal-question | ignored-hup | ignored-int)
    # A stand-in dpkg: the size probes go to the real one; each install
    # notes when it began and which signals it ignores, waits for the gate,
    # and notes when it ended.
    mkdir -p "$work/bin"
    cat >"$work/bin/dpkg" <<STANDIN
#!/bin/sh
if [ "\$1" = -i ]; then
  for f; do :; done
  sed -n 's/^SigIgn:[[:space:]]*//p' /proc/\$\$/status >'$work/ignored'
  echo "\$f" >>'$work/began'
  $wait_for_gate
  echo "\$f" >>'$work/ended'
  exit 0
fi
exec $(command -v dpkg) "\$@"
STANDIN
    chmod 755 "$work/bin/dpkg"
    export PATH="$work/bin:$PATH"
    ;;
  signal-browser | browser-int | browser-hup)
    # The first browser the installer looks for: it notes its process and
    # its arguments, and stays open until a gate of its own opens (the
    # user closes it), a minute at most.
    mkdir -p "$work/bin"
    : >"$work/browser-gate"
    cat >"$work/bin/netscape" <<STANDIN
#!/bin/sh
echo \$\$ >'$work/browser.pid'
echo "\$*" >'$work/browser.args'
i=0; while [ -e '$work/browser-gate' ] && [ \$i -lt 600 ]; do sleep 0.1; i=\$((i + 1)); done
: >'$work/browser.ended'
STANDIN
    chmod 755 "$work/bin/netscape"
    export PATH="$work/bin:$PATH"
    ;;
esac

# The processes of the run: the installer and everything it started carry
# this variable in their environment.
marker="TAVIK_END_TO_END_RUN=$work"
run_processes() {
  grep -lsxzF -- "$marker" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
process_states() {
  local pid
  for pid in "$@"; do
    printf '%s:%s ' "$pid" "$(sed 's/.*) \(.\).*/\1/' "/proc/$pid/stat" 2>/dev/null)"
  done
}

# Sends signal $1 to the installer, or with a group road to its whole
# process group as its terminal does; the installer must end with 128 + its
# number ($2) within ten seconds and log it as $3. Then the gate opens, and no
# process of the run may stay once the package command that ran has
# finished by itself.
signal_installer() {
  local name=$1 status=$2 line=$3
  send_signal "$name"
  wd_wait_installer 10 || fail "the installer did not end promptly after $name"
  [ "$WD_STATUS" = "$status" ] || fail "the installer ended with status $WD_STATUS after $name"
  grep -Fxq -- "$line" <<<"$(wd_log)" || fail "the log does not say '$line'"
  grep -Fxq -- "$failed" <<<"$(wd_log)" || fail "the failure text is not logged"
  expect_nothing_left
  [ ! -e /usr/lib/tmpsetup ] || fail "the progress file is left"
}

# Opens the gate: the package command that ran finishes by itself, and then
# no process of the run may stay, running or stopped.
expect_nothing_left() {
  local _ left
  open_gate
  for _ in $(seq 100); do
    left=$(run_processes)
    [ -z "$left" ] && break
    sleep 0.1
  done
  # shellcheck disable=SC2086
  [ -z "$left" ] || fail "processes of the run are left: $(process_states $left)"
}

# Whether the log read into $log holds the line $1.
has_line() { grep -Fxq -- "$1" <<<"$log"; }

# The log read into $log shows the run's install child ended as a confirmed
# cancel ends it.
expect_ended_as_cancel() {
  local line
  for line in "In Cancel Process" "kill return val: 0" "exited due to signal 9causing child to terminate"; do
    has_line "$line" || fail "the log does not say '$line'"
  done
}

# For the log read into $log: the package whose configure step ran at the
# signal finished and is configured, the package manager's database needs
# no repair, and no later package began.
expect_configured_alone() {
  local audit
  [ -e "$work/configure-ended" ] || fail "the configure step was cut short"
  if [ "$manager" = dpkg ]; then
    [ "$(dpkg-query -W -f='${Status}' tavik-sample-writer 2>/dev/null)" = "install ok installed" ] ||
      fail "tavik-sample-writer is $(dpkg-query -W -f='${Status}' tavik-sample-writer 2>&1)"
    audit=$(dpkg --audit 2>&1)
    [ -z "$audit" ] || fail "dpkg --audit: $audit"
    dpkg-query -W -f='${Status}' tavik-sample-sheets 2>/dev/null | grep -q installed &&
      fail "a later package was installed"
    grep -q '^Unpacking tavik-sample-sheets' <<<"$log" && fail "a later package was started"
  else
    "$rpm_program" --dbpath "$rpmdb" -q tavik-sample-writer >/dev/null || fail "tavik-sample-writer is not installed"
    grep -q 'scriptlet failed' <<<"$log" && fail "rpm reports a failed scriptlet"
    "$rpm_program" --dbpath "$rpmdb" -q tavik-sample-sheets >/dev/null && fail "a later package was installed"
  fi
  grep -q 'sheets.* to be installed' <<<"$log" && fail "a later package was started"
}

# Sends signal $1 to the installer, or with a group road to its process
# group (the installer leads it).
send_signal() {
  if [ -n "$group_signal" ]; then
    kill -s "$1" -- -"$WD_INSTALLER" || fail "cannot send $1 to the installer's process group"
  else
    kill -s "$1" "$WD_INSTALLER" || fail "cannot send $1"
  fi
}

# The name and number of the signal a road sends.
signal_of_road() {
  local name=${group_signal:-TERM}
  echo "$name $(kill -l "$name")"
}

# Sends the signal the installer inherited ignored: it stays ignored (not
# caught), and a second later the installer still runs and has logged
# nothing of it.
send_ignored() {
  [ $(($(wd_signal_mask "$WD_INSTALLER" SigIgn) & ignored_bit)) != 0 ] || fail "SIG$ignored is not ignored"
  [ $(($(wd_signal_mask "$WD_INSTALLER" SigCgt) & ignored_bit)) = 0 ] || fail "SIG$ignored is caught"
  kill -s "$ignored" "$WD_INSTALLER" || fail "cannot send $ignored"
  sleep 1
  wd_installer_running || fail "the installer ended on the ignored SIG$ignored"
  wd_log | grep -q '^Received signal' && fail "the installer acted on the ignored SIG$ignored"
}

wd_start_xvfb "$work" || fail "no X server"
wd_pictures "$pictures/$mode" "$grab"
rm -f "$pictures/$mode"/*.png
# The run's own setup log, where the machine allows it.
mkdir -p "$work/log"
WD_LOG_DIR="$work/log"
if [ "$road" = ignored-chld ]; then
  # The probe, started as the installer will be, must have SIGCHLD ignored,
  # so the road never passes on a start that lost it on the way.
  [ -n "$probe" ] || fail "the road needs START_STATE_PROBE"
  TAVIK_END_TO_END_RUN=$work WD_IGNORE_SIGNAL=$start_ignored wd_run_probe "$probe" "$work/probe" ||
    fail "the start-state probe did not report"
  probe_ignored=$(sed -n 's/^SigIgn //p' "$work/probe")
  [ $((0x${probe_ignored:-0} >> 16 & 1)) = 1 ] ||
    fail "the start does not pass SIGCHLD on ignored (SigIgn ${probe_ignored:-unread})"
fi
wd_mark_log
TAVIK_END_TO_END_RUN=$work WD_IGNORE_SIGNAL=$start_ignored wd_start_installer "$medium/install" "$work/installer.out"
if [ "$road" != "$mode" ]; then
  # The filter is in force: the kernel refuses the installer's process
  # descriptors.
  wd_wait_log '^Source path: ' 30 || fail "the installer did not start"
  grep -qx 'Seccomp:[[:space:]]*2' "/proc/$WD_INSTALLER/status" ||
    fail "the installer does not run without process descriptors"
fi

if [ "$road" != "${road%pty-read}" ]; then
  wd_wait_log '^Source path: ' 30 || fail "the installer did not start"
  installer=""
  for pid in $(run_processes); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = install ] && installer=$pid
  done
  [ -n "$installer" ] || fail "no installer process"
  [[ "$(readlink "/proc/$installer/fd/0")" == /dev/pts/* ]] ||
    fail "the installer's standard input is $(readlink "/proc/$installer/fd/0"), not a terminal"
  # The user types a line into the installer's terminal.
  echo typed >&7
fi

if [ "$road" = signal-dialog ]; then
  wd_wait_window '^Distribution Selection$' || fail "no distribution dialog"
  signal_installer INT 130 "Received signal 2 (SIGINT): the run ends"
  echo "pictures: $pictures/$mode"
  exit 0
fi

if [ -n "$ignored" ]; then
  wd_wait_window '^Distribution Selection$' || fail "no distribution dialog"
  send_ignored
fi

wd_choose_distribution "$distribution" || fail "the distribution dialog"
wd_walk_wizard u "${pages[@]}" || fail "the wizard's pages"
wd_press_install || fail "the install did not start"

if [ "$road" = cancel ]; then
  wd_wait_file "$work/writer-began" 20 || fail "the slow package did not begin"
  wd_click "$WD_PROGRESS" "${WD_PROGRESS_CANCEL[@]}"
  wd_answer_box '^Abort installation$' "" abort alt+y || fail "no question before the abort"
  abort_box=$WD_WINDOW
fi

if [ "${road#rpm-}" = terminal-int ] || [ "${road#rpm-}" = terminal-hup ]; then
  wd_wait_file "$work/configure-began" 20 || fail "the slow configure step did not begin"
  read -r name number < <(signal_of_road)
  signal_installer "$name" $((128 + number)) "Received signal $number (SIG$name): the run ends"
  log=$(wd_log)
  expect_ended_as_cancel
  grep -q "$succeeded" <<<"$log" && fail "the run was reported as a success"
  expect_configured_alone
  echo "pictures: $pictures/$mode"
  exit 0
fi

if [ -n "$uncaught_signal" ]; then
  wd_wait_file "$work/configure-began" 20 || fail "the slow configure step did not begin"
  child=$(pgrep -P "$WD_INSTALLER" -x install)
  [ -n "$child" ] || fail "no install child"
  if [ "$road" = question-kill ]; then
    wd_click "$WD_PROGRESS" "${WD_PROGRESS_CANCEL[@]}"
    wd_wait_window '^Abort installation$' "" 20 || fail "no question before the abort"
    [ "$(process_states "$child")" = "$child:T " ] || fail "the child is not stopped: $(process_states "$child")"
  fi
  kill -s "$uncaught_signal" -- -"$WD_INSTALLER" || fail "cannot send $uncaught_signal to the installer's process group"
  wd_wait_installer 10 || fail "the installer did not end after $uncaught_signal"
  number=$(kill -l "$uncaught_signal")
  [ "$WD_STATUS" = $((128 + number)) ] || fail "the installer ended with status $WD_STATUS after $uncaught_signal"
  # The install child ends with the installer, while the configure step
  # still waits.
  for _ in $(seq 100); do
    [ -d "/proc/$child" ] && grep -qsxzF -- "$marker" "/proc/$child/environ" || break
    sleep 0.1
  done
  grep -qsxzF -- "$marker" "/proc/$child/environ" &&
    fail "the install child outlived the installer: $(process_states "$child")"
  [ -e "$work/configure-ended" ] && fail "the configure step did not wait for the gate"
  expect_nothing_left
  log=$(wd_log)
  expect_configured_alone
  echo "pictures: $pictures/$mode"
  exit 0
fi

if [ "$road" = signal-install ] || [ "$road" = signal-question ] || [ -n "$ignored" ]; then
  wd_wait_file "$work/began" 20 || fail "the first package did not begin"
  # The package command has the three signals at their defaults, but the
  # one the installer inherited ignored.
  [ $((0x$(cat "$work/ignored") & handled_bits)) = "$ignored_bit" ] ||
    fail "the package command ignores the signal mask $(cat "$work/ignored")"
  if [ "$road" = signal-install ]; then
    signal_installer TERM 143 "Received signal 15 (SIGTERM): the run ends"
  elif [ -n "$ignored" ]; then
    send_ignored
    signal_installer TERM 143 "Received signal 15 (SIGTERM): the run ends"
  else
    wd_click "$WD_PROGRESS" "${WD_PROGRESS_CANCEL[@]}"
    wd_wait_window '^Abort installation$' "" 20 || fail "no question before the abort"
    wd_picture "$WD_WINDOW" abort || fail "no picture of the question"
    child=$(pgrep -P "$WD_INSTALLER" -x install)
    [ "$(process_states "$child")" = "$child:T " ] || fail "the child is not stopped: $(process_states "$child")"
    signal_installer HUP 129 "Received signal 1 (SIGHUP): the run ends"
  fi
  log=$(wd_log)
  expect_ended_as_cancel
  # The package that ran at the signal finished by itself; no later one
  # began.
  [ "$(wc -l <"$work/began")" = 1 ] || fail "a later package began: $(cat "$work/began")"
  cmp -s "$work/began" "$work/ended" || fail "the running package was cut short"
  echo "pictures: $pictures/$mode"
  exit 0
fi

wd_answer_box "$WD_CAPTION" "$WD_WIZARD $WD_PROGRESS ${abort_box:-}" report Return || fail "no final report"
report_box=$WD_WINDOW
# A cancelled run's slow package goes on only now.
open_gate
wd_wait_log "^($succeeded|$not_properly|$failed)" 20 || fail "the report was not logged"
if [ "$road" = signal-browser ] || [ "$road" = browser-int ] || [ "$road" = browser-hup ]; then
  wd_answer_box "$WD_CAPTION" "$WD_WIZARD $WD_PROGRESS $report_box" registration alt+y ||
    fail "no registration offer"
  for _ in $(seq 200); do
    [ -s "$work/browser.pid" ] && break
    sleep 0.1
  done
  [ -s "$work/browser.pid" ] || fail "the browser did not start"
  browser=$(cat "$work/browser.pid")
  grep -qx 'http://[^ ]*/support/register/index.htm' "$work/browser.args" ||
    fail "the browser got $(cat "$work/browser.args")"
  # The installer waits for the browser; a signal ends that wait at once.
  sleep 0.5
  wd_installer_running || fail "the installer did not wait for the browser"
  read -r name number < <(signal_of_road)
  send_signal "$name"
  wd_wait_installer 5 || fail "the installer did not end promptly after $name with the browser open"
  [ "$WD_STATUS" = $((128 + number)) ] || fail "the installer ended with status $WD_STATUS after $name"
  wd_log | grep -Fxq "Received signal $number (SIG$name): the run ends" || fail "the signal was not logged"
  kill -0 "$browser" 2>/dev/null && [ ! -e "$work/browser.ended" ] || fail "the browser did not stay open"
  # The user closes the browser.
  rm -f "$work/browser-gate"
  for _ in $(seq 100); do
    kill -0 "$browser" 2>/dev/null || break
    sleep 0.1
  done
  [ -e "$work/browser.ended" ] || fail "the browser did not end by itself"
else
  if [ "$road" != cancel ] && [ "$road" != failure ]; then
    wd_answer_box "$WD_CAPTION" "$WD_WIZARD $WD_PROGRESS $report_box" registration alt+n ||
      fail "no registration offer"
  fi
  wd_wait_installer 30 || fail "the installer did not end"
  [ "$WD_STATUS" = 0 ] || fail "the installer ended with status $WD_STATUS"
fi

log=$(wd_log)
installed_deb() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

# Every page was shown once, in order, and left forwards.
for page in 0 1 2 3 4 5 6; do
  [ "$(grep -cx "active page $page" <<<"$log")" = 1 ] || fail "page $page was not shown exactly once"
done
has_line "done: 1" || fail "the wizard did not end with Install"
[ ! -e /usr/lib/tmpsetup ] || fail "the progress file is left"

case "$road" in
  dpkg | ignored-chld | signal-browser | browser-int | browser-hup)
    for name in base writer sheets debhelp; do
      installed_deb "tavik-sample-$name" || fail "tavik-sample-$name is not installed"
      has_line "Package : $deb_dir/tavik-sample-${name}_2.0-1_all.deb to be installed" ||
        has_line "Package : dists/stable/main/binary-i386/tavik-sample-${name}_2.0-1_all.deb to be installed" ||
        fail "no log line for tavik-sample-$name"
    done
    for file in base/README base/VERSION writer/bin/tavik-sample-writer sheets/README debhelp/index.txt; do
      [ -f "/opt/tavik-sample/$file" ] || fail "/opt/tavik-sample/$file is missing"
    done
    has_line "$succeeded" || fail "no success report"
    grep -q '^Unpacking tavik-sample-sheets' <<<"$log" || fail "dpkg's output is not in the log"
    ;;
  rpm)
    "$rpm_program" --dbpath "$rpmdb" -q tavik-sample-base tavik-sample-writer tavik-sample-sheets >/dev/null ||
      fail "the rpm packages are not installed"
    for file in base/README writer/bin/tavik-sample-writer sheets/README; do
      [ -f "/opt/tavik-sample/$file" ] || fail "/opt/tavik-sample/$file is missing"
    done
    # The help pages are for Debian only: not offered to rpm at all.
    has_line "Package : tavik-sample-debhelp does not belong to this distro" ||
      fail "the Debian-only package was not left out"
    grep -Eq '^Package : [^ ]*debhelp[^ ]* to be (installed|removed)' <<<"$log" && fail "the Debian-only package reached rpm"
    has_line "Package : tavik-sample-writer to be removed(if exists)" || fail "no removal before the install"
    if dpkg-query -W -f='${Status}' tavik-sample-base 2>/dev/null | grep -q installed; then
      fail "dpkg installed a package on the rpm road"
    fi
    has_line "$succeeded" || fail "no success report"
    ;;
  cancel)
    has_line "In Cancel Process" || fail "the cancel was not logged"
    installed_deb tavik-sample-base || fail "the package before the cancel is not installed"
    # No later package started; the running one finished by itself.
    for name in sheets debhelp; do
      dpkg-query -W -f='${Status}' "tavik-sample-$name" 2>/dev/null | grep -q installed &&
        fail "tavik-sample-$name was installed after the cancel"
    done
    # The package command that ran at the cancel finishes by itself.
    for _ in $(seq 200); do
      installed_deb tavik-sample-writer && break
      sleep 0.1
    done
    [ -e "$work/writer-ended" ] && installed_deb tavik-sample-writer || fail "the running package was cut short"
    grep -q 'sheets' <<<"$(grep 'Unpacking' <<<"$(wd_log)")" && fail "a later package was started"
    has_line "$failed" || fail "no failure report"
    ;;
  pty-read | rpm-pty-read)
    # The configure step got end of input at once: with dpkg from /dev/null,
    # with rpm from the pipe that rpm gives its scriptlets.
    input=$(cat "$work/configure-input" 2>/dev/null)
    if [ "$manager" = dpkg ]; then
      [ "$input" = /dev/null ] || fail "the configure step read $input"
    else
      [[ "$input" == pipe:* ]] || fail "the configure step read $input"
    fi
    [ "$(cat "$work/configure-read" 2>/dev/null)" = eof ] ||
      fail "the configure step read '$(cat "$work/configure-read" 2>&1)'"
    has_line "$succeeded" || fail "no success report"
    ;;
  failure)
    has_line "$not_properly" || fail "no report of the failed package"
    installed_deb tavik-sample-writer && fail "the failing package counts as installed"
    # The packages after it were still installed.
    installed_deb tavik-sample-sheets || fail "the package after the failed one is not installed"
    has_line "$succeeded" && fail "the run was reported as a success"
    ;;
esac

echo "pictures: $pictures/$mode"
