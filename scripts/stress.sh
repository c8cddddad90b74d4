#!/usr/bin/env bash
# The save's stress programs: scripts/stress.sh [short|full]
#   short (CI, about a minute): 20 kills, 200 hostile stores with 5 s of frames each, under ASan+UBSan
#   full: 240 kills, 1,000 hostile stores with a minute of frames each, under ASan+UBSan
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
form=${1:-full}
asan="$root/build-asan"
"$root/scripts/build.sh" "$asan" -DLARK_SANITIZE=ON -DLARK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$asan" --target larkmeadow larkmeadow_stress -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$form" = short ]; then kills=20 count=200 seconds=5; else kills=240 count=1000 seconds=60; fi
"$asan/larkmeadow_stress" kill "$asan/larkmeadow" "$work/kill" "$kills" 20261223
"$asan/larkmeadow_stress" hostile "$asan/larkmeadow" "$work/hostile" "$count" 20261223 "$seconds"
if [ "$form" = full ]; then
  "$asan/larkmeadow_stress" disk "$asan/larkmeadow" "$work/disk"
fi
