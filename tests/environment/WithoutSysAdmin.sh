#!/usr/bin/env bash
# Runs a command as root with only the capabilities a container runtime
# gives by default: without CAP_SYS_ADMIN, so no seccomp filter without
# no_new_privs, no mount and no namespace. First the stand-in for a kernel
# without process descriptors must put its filter in place there whenever
# the machine allows filters at all (the tests under it would only skip
# otherwise). Its exit status is the command's; 77 (skipped) only where the
# tests do not run as root, setpriv is not installed, or the driver states
# that the machine takes no seccomp filter at all, even with every
# capability; 1 where the driver does not work or setpriv fails.
#
# Usage: WithoutSysAdmin.sh NO_PIDFD PROGRAM [ARGUMENT...]
set -uo pipefail
no_pidfd=$1
shift
# shellcheck source=../drivers/FilterCheck.sh
. "$(dirname "$0")/../drivers/FilterCheck.sh"
require_filter "$no_pidfd"
[ "$(id -u)" = 0 ] || { echo "skipped: only root's capabilities can be narrowed"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: setpriv (util-linux) is not installed"; exit 77; }
narrowed=(setpriv --inh-caps -all
  --bounding-set -all,+chown,+dac_override,+fsetid,+fowner,+mknod,+net_raw,+setgid,+setuid,+setfcap,+setpcap,+net_bind_service,+sys_chroot,+kill,+audit_write
  --)
# CAP_SYS_ADMIN is capability 21; the command's own must lack it.
effective=$("${narrowed[@]}" sed -n 's/^CapEff:[[:space:]]*//p' /proc/self/status 2>&1) ||
  { echo "FAILED: setpriv cannot narrow root's capabilities (status $?): $effective"; exit 1; }
[[ "$effective" =~ ^[0-9a-f]+$ ]] || { echo "FAILED: the narrowed capabilities cannot be read: $effective"; exit 1; }
[ $((0x$effective >> 21 & 1)) = 0 ] || { echo "FAILED: CAP_SYS_ADMIN is still effective ($effective)"; exit 1; }
filter_check "${narrowed[@]}" "$no_pidfd" ||
  { echo "FAILED: without CAP_SYS_ADMIN the stand-in does not work ($filter_finding)"; exit 1; }
"${narrowed[@]}" "$@"
