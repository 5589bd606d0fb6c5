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
log=/tmp/tavik/Setup.log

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
xvfb=""
installer=""
cleanup() {
  [ -n "$installer" ] && kill "$installer" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.out")"
export DISPLAY=":$(tr -d '\n' <"$work/display")"
export QT_QPA_PLATFORM=xcb

lines_before=$( { [ -f "$log" ] && wc -l <"$log"; } || echo 0)
"$program" >"$work/installer.out" 2>&1 &
installer=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Distribution Selection$' | head -n 1)
[ -n "$window" ] || fail "the distribution dialog did not appear"
sleep 1
mkdir -p "$(dirname "$picture")"
"$grab" "$picture" || fail "no picture of the screen"
[ -s "$picture" ] || fail "the picture is empty"

# Ok sits at 140,210 in the dialog, 75 x 25.
xdotool mousemove --window "$window" 177 222 click 1

# The run ends, or goes on to what follows the dialog.
for _ in $(seq 200); do
  kill -0 "$installer" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$installer" 2>/dev/null; then
  xdotool search --onlyvisible --name '^Distribution Selection$' >/dev/null && fail "the dialog did not close"
else
  wait "$installer"
  status=$?
  installer=""
  [ "$status" = 0 ] || fail "the installer ended with status $status"
fi

tail -n +"$((lines_before + 1))" "$log" | grep -q '^Distro : ' || fail "the chosen distribution was not logged"
echo "picture of the dialog: $picture"
