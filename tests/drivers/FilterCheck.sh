# shellcheck shell=bash
# A shell function for the scripts that run programs under
# no_process_descriptors; source this file.
#
# filter_check COMMAND...: runs "COMMAND... true", where the command's last
# word is the driver. Returns 0 when the driver put its filter in place and
# ran the program; 1 when the driver stated that this machine takes no
# seccomp filter at all (its steps failed with EINVAL or EPERM), the one
# finding on which a test skips; 2 on anything else: a driver that cannot
# run, one whose steps failed with another errno or whose filter was refused
# on a machine that takes filters (status 125), any other status.
# filter_finding then holds the driver's statement, or what happened.
filter_check() {
  local output status
  output=$("$@" true 2>&1)
  status=$?
  filter_finding=""
  [ "$status" = 0 ] && return 0
  if [ "$status" = 126 ] &&
    [[ "${output%%$'\n'*}" == "no_process_descriptors: the machine takes no seccomp filter ("* ]]; then
    filter_finding=${output%%$'\n'*}
    return 1
  fi
  filter_finding="status $status: $output"
  return 2
}

# require_filter NO_PIDFD: ends the script unless the driver works here: with
# status 77 (skipped) and the driver's reason where the machine takes no
# seccomp filter at all, else with status 1.
require_filter() {
  filter_check "$1"
  case $? in
    1)
      echo "skipped: $filter_finding"
      exit 77
      ;;
    2)
      echo "FAILED: the stand-in for a kernel without process descriptors does not work ($filter_finding)"
      exit 1
      ;;
  esac
}
