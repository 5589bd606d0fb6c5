#!/usr/bin/env bash
# Configures and builds the project into the given build folder.
# Usage: build.sh BUILD_DIR [extra cmake options...]
# BUILD_JOBS sets the number of parallel jobs (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
cmake -S "$root" -B "$build" "$@"
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}"
