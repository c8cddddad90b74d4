#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (--lang vi, --data-dir DIR, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"
exec "$root/build/larkmeadow" "$@"
