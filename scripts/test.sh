#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build-test"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON -DTAVIK_BUILD_TESTS=ON -DTAVIK_BUILD_BENCH=ON
cd "$build"
# The tests get a temporary folder of their own, with a long name in its
# path; anything they leave in it fails the run. It is open to every user,
# as /tmp is, for the tests that drop to an unprivileged user.
tmp=$(mktemp -d "$build/test-temporary.XXXXXX")
chmod 1777 "$tmp"
status=0
TMPDIR=$tmp ctest --output-on-failure -j"$(nproc)" || status=$?
if [ -n "$(find "$tmp" -mindepth 1 -print -quit)" ]; then
  echo "FAILED: the tests left files in the temporary folder:" >&2
  find "$tmp" -mindepth 1 >&2
  status=1
fi
rm -rf "$tmp"
exit "$status"
