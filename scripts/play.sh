#!/usr/bin/env bash
# Builds the game alone (not the tests or benchmarks) and starts it; arguments go to the game
# (--lang vi, --data-dir DIR, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "play.sh: building the game in $root/build (the first build takes a few minutes)..."
BUILD_TARGET=larkmeadow "$root/scripts/build.sh" "$root/build"
echo "play.sh: starting Larkmeadow"
exec "$root/build/larkmeadow" "$@"
