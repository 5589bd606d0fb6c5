#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build-test"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON -DTAVIK_BUILD_TESTS=ON -DTAVIK_BUILD_BENCH=ON
cd "$build"
ctest --output-on-failure -j"$(nproc)"
