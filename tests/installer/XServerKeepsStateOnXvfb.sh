#!/usr/bin/env bash
# The virtual X server that the wizard driver starts (for the run command and
# every test on a virtual display) keeps its state when its last client
# leaves: one client leaves a property on the root window, and each of the
# clients that come one after another later still reads it. A server that
# resets then would have dropped the property, and with it any client that
# was still connecting at the time.
# Usage: XServerKeepsStateOnXvfb.sh
# Exit status 77 when the machine cannot run it (no Xvfb or xprop).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wizard-drive.sh
. "$here/../../scripts/wizard-drive.sh"

for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
cleanup() {
  wd_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  sed 's/^/  xvfb: /' "$work/xvfb.out" 2>/dev/null
  exit 1
}

wd_start_xvfb "$work" || fail "no X server"
xprop -root -f TAVIK_KEPT 8s -set TAVIK_KEPT kept || fail "the first client could not set the property"
for client in 1 2 3 4 5; do
  # Time for the server to see the last client leave.
  sleep 0.2
  found=$(xprop -root TAVIK_KEPT 2>&1) || fail "client $client could not connect: $found"
  [ "$found" = 'TAVIK_KEPT(STRING) = "kept"' ] || fail "client $client finds the property gone: $found"
done
echo "ok: the server kept the root window's property for every later client"
