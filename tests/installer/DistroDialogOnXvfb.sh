#!/usr/bin/env bash
# Starts the installer on its sample medium as root on a virtual X server,
# waits for the distribution dialog, keeps a picture of the screen, presses
# Ok and checks that the run went on from there.
# Usage: DistroDialogOnXvfb.sh INSTALL_PROGRAM SCREENGRAB_PROGRAM PICTURE
# Exit status 77 when the machine cannot run it (not root, no X tools).
set -uo pipefail
program=$1
grab=$2
picture=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wizard-drive.sh
. "$here/../../scripts/wizard-drive.sh"

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  [ -f "$work/installer.out" ] && sed 's/^/  installer: /' "$work/installer.out"
  exit 1
}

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

wd_start_xvfb "$work" || fail "no X server"
# The run's own setup log, where the machine allows it.
mkdir -p "$work/log"
WD_LOG_DIR="$work/log"
wd_mark_log
wd_start_installer "$program" "$work/installer.out"

wd_wait_window '^Distribution Selection$' || fail "the distribution dialog did not appear"
window=$WD_WINDOW
sleep 1
mkdir -p "$(dirname "$picture")"
"$grab" "$picture" || fail "no picture of the screen"
[ -s "$picture" ] || fail "the picture is empty"
wd_click "$window" "${WD_DISTRO_OK[@]}"

# The run goes on to the wizard; Cancel there, and Yes to the question,
# end it with the failure report, which OK closes.
wd_wait_log '^Distro : ' 20 || fail "the chosen distribution was not logged"
wd_wait_window "$WD_CAPTION" || fail "the wizard did not appear"
wizard=$WD_WINDOW
wd_wait_log '^active page 0$' 20 || fail "the wizard shows no page"
wd_click "$wizard" "$WD_CANCEL_X" "$WD_BUTTON_Y"
wd_answer_box '^Exit setup$' "$wizard" confirmation alt+y || fail "no question before leaving"
wd_answer_box "$WD_CAPTION" "$wizard $WD_WINDOW" report Return || fail "no report"
wd_wait_installer 30 || fail "the installer did not end"
[ "$WD_STATUS" = 0 ] || fail "the installer ended with status $WD_STATUS"
wd_log | grep -qx 'done: 0' || fail "the wizard did not end with Cancel"
echo "picture of the dialog: $picture"
