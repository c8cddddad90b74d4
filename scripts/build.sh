#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [build-dir] [extra cmake args...]
# BUILD_TARGET names one target to build (the game alone, for instance); by default everything is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
if [ -n "${BUILD_TARGET:-}" ]; then
  cmake --build "$dir" -j "$jobs" --target "$BUILD_TARGET"
else
  cmake --build "$dir" -j "$jobs"
fi
