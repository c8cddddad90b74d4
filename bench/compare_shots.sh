#!/usr/bin/env bash
# The program's offscreen screenshots from two builds, compared pixel for pixel: the first-run farm at 80
# and 300 frames, the farm at 120 and 400 frames (and 200 in Vietnamese), and, with FARM=DIR, the save in
# DIR (the played farm) at 120 and 400 frames.
#   bench/compare_shots.sh OLD_BUILD_DIR NEW_BUILD_DIR
# Prints one line per screenshot (bench/png_diff.py's where the files differ); exits non-zero when any differs.
set -euo pipefail
old=$1
new=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=("start-80|80|" "start-300|300|" "farm-120|120|--scene GamePlay" "farm-400|400|--scene GamePlay"
  "farm-vi-200|200|--scene GamePlay --lang vi")
[ -n "${FARM:-}" ] && shots+=("played-120|120|--scene GamePlay|farm" "played-400|400|--scene GamePlay|farm")
status=0
for shot in "${shots[@]}"; do
  IFS='|' read -r name frames extra seeded <<<"$shot"
  for side in old new; do
    build=$old
    [ "$side" = new ] && build=$new
    data="$work/$side-$name"
    mkdir -p "$data"
    [ -n "$seeded" ] && cp -r "$FARM"/. "$data"/
    # shellcheck disable=SC2086
    "$build/larkmeadow" --screenshot "$work/$side-$name.png" --frames "$frames" --data-dir "$data" \
      --clock 2026-06-10T09:00:05 --seed 3 $extra 2>/dev/null
  done
  printf '%s: ' "$name"
  if cmp -s "$work/old-$name.png" "$work/new-$name.png"; then
    echo "the same file, byte for byte"
  else
    status=1
    "$here/png_diff.py" "$work/old-$name.png" "$work/new-$name.png" || true
  fi
done
exit $status
