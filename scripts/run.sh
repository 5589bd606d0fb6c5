#!/usr/bin/env bash
# Installs what is needed, builds, and runs the installer on the sample
# medium. Run it as root: the installer installs packages.
#
# With a display (DISPLAY set) the wizard opens there and you click through
# it yourself. Without one, the script starts a virtual X server, works the
# wizard like a user with xdotool through every page (with the Custom setup
# type), installs the sample suite, and keeps a picture of each window in a
# folder it prints.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_SANITIZE=OFF \
  -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF
installer="$build/installer/install"
echo "The installer and the sample medium are in $build/installer."

removal() {
  echo "The sample packages install below /opt/tavik-sample. To remove them again:"
  if command -v dpkg >/dev/null; then
    echo "  dpkg --purge \$(dpkg-query -W -f='\${Package}\\n' 'tavik-sample-*')"
  else
    echo "  rpm -e \$(rpm -qa 'tavik-sample-*')"
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  "$installer"
  echo "The setup log is /tmp/tavik/Setup.log."
  removal
  exit 0
fi

# shellcheck source=wizard-drive.sh
. "$root/scripts/wizard-drive.sh"
pictures="$build/screenshots"
rm -rf "$pictures"
work=$(mktemp -d)
cleanup() {
  wd_stop_installer
  wd_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

echo "No display: running the installer on a virtual X server and working its wizard with xdotool."
wd_start_xvfb "$work"
wd_pictures "$pictures" "$build/tools/screengrab"
wd_mark_log
wd_start_installer "$installer" "$work/installer.out"

# The distribution that fits the package manager the installer will find.
if command -v dpkg >/dev/null; then distribution=D; else distribution=R; fi
wd_choose_distribution "$distribution"
wd_walk_wizard u welcome licence setup-type components languages fonts summary
echo "Every page shown; installing the sample suite."
wd_press_install
wd_answer_box "$WD_CAPTION" "$WD_WIZARD $WD_PROGRESS" report Return
report=$WD_WINDOW
wd_wait_log '^(The applications|One or more|The Setup Wizard)' 30
# After a success the installer offers the online registration: No.
if wd_log | grep -q '^The applications have been successfully installed.'; then
  wd_answer_box "$WD_CAPTION" "$WD_WIZARD $WD_PROGRESS $report" registration alt+n
fi
wd_wait_installer 60

echo
echo "The installer ended with status $WD_STATUS. Its report:"
wd_log | grep -A1 -E '^(The applications|One or more|The Setup Wizard)' | sed 's/^/  /'
echo "The setup log is /tmp/tavik/Setup.log."
echo "Pictures of every window: $pictures"
removal
