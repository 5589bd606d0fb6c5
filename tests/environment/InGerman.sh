#!/usr/bin/env bash
# Runs a command in German, as on a developer's or a build machine's desktop
# set to that language: LANG and LC_ALL are de_DE.UTF-8, a locale built with
# localedef into a temporary folder that is removed afterwards. Its exit
# status is the command's; 77 (skipped) where the locale cannot be built.
#
# Usage: InGerman.sh PROGRAM [ARGUMENT...]
set -uo pipefail
locales=$(mktemp -d) || exit 1
trap 'rm -rf "$locales"' EXIT
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1
# The locale is in force: numbers take a decimal comma.
[ "$(LOCPATH=$locales LC_ALL=de_DE.UTF-8 env printf '%.1f' 2.5)" = "2,5" ] || {
  echo "skipped: no German locale can be built here (localedef and the locale sources of the package locales)"
  exit 77
}
unset LANGUAGE
env LOCPATH="$locales" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$@"
