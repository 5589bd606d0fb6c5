#!/usr/bin/env bash
# Runs a command as root with only the capabilities a container runtime
# gives by default: without CAP_SYS_ADMIN, so no seccomp filter without
# no_new_privs, no mount and no namespace. First the stand-in for a kernel
# without process descriptors must put its filter in place there whenever
# the machine allows filters at all (the tests under it would only skip
# otherwise). Its exit status is the command's; 77 (skipped) where the
# capabilities cannot be dropped (not root, or no setpriv) or the machine
# refuses the filter even with every capability.
#
# Usage: WithoutSysAdmin.sh NO_PIDFD PROGRAM [ARGUMENT...]
set -uo pipefail
no_pidfd=$1
shift
[ "$(id -u)" = 0 ] || { echo "skipped: only root's capabilities can be narrowed"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: setpriv (util-linux) is not installed"; exit 77; }
narrowed=(setpriv --inh-caps -all
  --bounding-set -all,+chown,+dac_override,+fsetid,+fowner,+mknod,+net_raw,+setgid,+setuid,+setfcap,+setpcap,+net_bind_service,+sys_chroot,+kill,+audit_write
  --)
# CAP_SYS_ADMIN is capability 21; the command's own must lack it.
effective=$("${narrowed[@]}" sed -n 's/^CapEff:[[:space:]]*//p' /proc/self/status) ||
  { echo "skipped: the capabilities cannot be narrowed here"; exit 77; }
[ $((0x$effective >> 21 & 1)) = 0 ] || { echo "FAILED: CAP_SYS_ADMIN is still effective ($effective)"; exit 1; }
refusal=$("$no_pidfd" true 2>&1)
[ $? != 126 ] || { echo "skipped: the machine refuses the filter ($refusal)"; exit 77; }
refusal=$("${narrowed[@]}" "$no_pidfd" true 2>&1)
[ $? != 126 ] || { echo "FAILED: without CAP_SYS_ADMIN the filter is refused ($refusal)"; exit 1; }
"${narrowed[@]}" "$@"
