#!/usr/bin/env bash
# Runs a command in German, as on a developer's or a build machine's desktop
# set to that language: LANG and LC_ALL are de_DE.UTF-8, a locale built with
# localedef into a temporary folder that is removed afterwards. Its exit
# status is the command's; 77 (skipped) only where the machine lacks what the
# locale is built from: localedef, or the de_DE and UTF-8 locale sources of
# the package locales. A localedef that fails, or a locale that is not in
# force once built, fails it (status 1).
#
# Usage: InGerman.sh PROGRAM [ARGUMENT...]
set -uo pipefail
sources=/usr/share/i18n
command -v localedef >/dev/null || { echo "skipped: localedef is not installed"; exit 77; }
[ -f "$sources/locales/de_DE" ] && { [ -f "$sources/charmaps/UTF-8" ] || [ -f "$sources/charmaps/UTF-8.gz" ]; } ||
  { echo "skipped: the de_DE and UTF-8 locale sources (package locales) are absent from $sources"; exit 77; }
locales=$(mktemp -d) || exit 1
trap 'rm -rf "$locales"' EXIT
said=$(localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>&1)
status=$?
# localedef ends with status 1 after warnings, the locale written all the
# same; the locale in force decides.
[ "$status" -le 1 ] || { echo "FAILED: localedef ended with status $status: $said"; exit 1; }
# The locale is in force: numbers take a decimal comma.
[ "$(LOCPATH=$locales LC_ALL=de_DE.UTF-8 env printf '%.1f' 2.5)" = "2,5" ] || {
  echo "FAILED: the de_DE.UTF-8 locale built with localedef (status $status) is not in force: $said"
  exit 1
}
unset LANGUAGE
env LOCPATH="$locales" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$@"
