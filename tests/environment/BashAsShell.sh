#!/usr/bin/env bash
# Runs a command with bash as /bin/sh, as rpm-based systems have it, in a
# mount namespace of its own where bash is bound over /bin/sh. The shells
# that the installer starts for its commands then keep the signal mask they
# start with for what they run, where dash clears it whenever it starts a
# command. Its exit status is the command's; 77 (skipped) only where the
# tests do not run as root, where unshare is refused with EPERM (no right to
# make a mount namespace), or where making / private fails with EINVAL
# because / is no mount point (a chroot: the bind mount could not be kept
# from the machine's own /bin/sh); 1 where anything else fails on the way.
#
# Usage: BashAsShell.sh PROGRAM [ARGUMENT...]
set -uo pipefail
[ "$(id -u)" = 0 ] || { echo "skipped: only root may bind bash over /bin/sh"; exit 77; }
bash_program=$(command -v bash) || { echo "FAILED: bash is not on the PATH"; exit 1; }
# Whether the mount table lists / as a mount point (the fifth field).
root_is_mount_point() {
  awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo
}
refusal=$(LC_ALL=C unshare --mount --propagation private true 2>&1) || {
  case "$refusal" in
    *"Operation not permitted"*)
      echo "skipped: the machine refuses a mount namespace: $refusal"
      exit 77
      ;;
    *"propagation: Invalid argument"*)
      if ! root_is_mount_point; then
        echo "skipped: / is no mount point (a chroot), so it cannot be made private: $refusal"
        exit 77
      fi
      ;;
  esac
  echo "FAILED: unshare: $refusal"
  exit 1
}
# shellcheck disable=SC2016
exec unshare --mount --propagation private bash -c '
  mount --bind "$1" /bin/sh || { echo "FAILED: bash cannot be bound over /bin/sh"; exit 1; }
  [ -n "$(/bin/sh -c "echo \${BASH_VERSION:-}")" ] || { echo "FAILED: /bin/sh is not bash"; exit 1; }
  shift
  exec "$@"' bash "$bash_program" "$@"
