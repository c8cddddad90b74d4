#!/usr/bin/env bash
# Builds everything and runs every test: scripts/test.sh [build-dir] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
BUILD_TARGET= "$root/scripts/build.sh" "$@"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$dir" && ctest --output-on-failure -j "$jobs"
