#!/usr/bin/env bash
# Installs what is needed, builds, and starts the installer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_SANITIZE=OFF -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF
echo "The installer and the sample medium are in $build/installer."
