#!/usr/bin/env bash
# The first-run farm in its window under Xvfb: CPU of the whole process (all threads, from /proc) while
# it is left alone, and its peak resident memory.
#   bench/window.sh [BUILD_DIR] [SECONDS] [-- extra game options]
# Prints: cpu% of one core over the window, frames drawn, ms of CPU per drawn frame, peak RSS in MB, and
# the frames' work (input, step and drawing; then with the hand-over to the screen): median, 99th
# percentile and longest.
# FARM=DIR starts on the save in DIR instead of a fresh one (the played farm: see bench/README.md);
# BUSY=1 plays it meanwhile (bench/window_busy.py); RSS_EVERY=S prints the resident memory every S seconds;
# MEM_WATCH=FILE writes where it lies every 10 s (bench/mem_watch.sh) and keeps the --dev log as FILE.log.
# BUSY_LOG=FILE writes the busy script's moves to FILE and keeps the --dev log as FILE.dev, each line
# stamped with the seconds since the moves began, to line the long frames up with the moves.
# THREADS=1 also prints each of the game's threads' CPU and the X server's, per drawn frame.
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
shift $(( $# >= 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
extra=("$@")
command -v Xvfb >/dev/null || { echo "Xvfb missing: run scripts/install-deps.sh" >&2; exit 1; }
tick=$(getconf CLK_TCK)
data=$(mktemp -d)
log=$(mktemp)
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
cleanup() {
  [ -n "${gpid:-}" ] && kill "$gpid" 2>/dev/null || true
  kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$data" "$log"
}
trap cleanup EXIT
sleep 0.5
[ -n "${FARM:-}" ] && cp -r "$FARM"/. "$data"/
if [ -n "${BUSY_LOG:-}" ]; then
  DISPLAY=$display "$build/larkmeadow" --dev --data-dir "$data" "${extra[@]}" 2> >(tee "$log" |
    while IFS= read -r line; do echo "$(date +%s.%N) $line"; done >"$BUSY_LOG.stamped") &
  gpid=$!
  trap 'start=$(head -1 "$BUSY_LOG" | cut -d" " -f2); awk -v t0="$start" '"'"'{ $1 = sprintf("%.1f", $1 - t0); print }'"'"' "$BUSY_LOG.stamped" >"$BUSY_LOG.dev"; rm -f "$BUSY_LOG.stamped"; cleanup' EXIT
else
  DISPLAY=$display "$build/larkmeadow" --dev --data-dir "$data" "${extra[@]}" 2>"$log" &
  gpid=$!
fi
cpu() { awk '{print $14 + $15}' "/proc/$gpid/stat"; }
# Ticks of each thread ("tid name ticks") and of the X server ("x Xvfb ticks", its own process).
threads() {
  for t in /proc/"$gpid"/task/*; do echo "$(basename "$t") $(tr ' ' _ <"$t/comm") $(awk '{print $14 + $15}' "$t/stat")"; done
  echo "x Xvfb $(awk '{print $14 + $15}' "/proc/$xpid/stat")"
}
# With --dev the game logs "frames F drawn D" once a second.
drawn() { { grep -o 'frames [0-9]* drawn [0-9]*' "$log" || true; } | tail -1 | awk '{print $4}'; }
# ... and "scrolled S": of them, the frames drawn by moving the kept pixels of a pan.
scrolled() { { grep -o 'drawn [0-9]* scrolled [0-9]*' "$log" || true; } | tail -1 | awk '{print $4}'; }
# Past the start curtain and the first second's settling.
sleep 3
c0=$(cpu); t0=$(date +%s.%N); d0=$(drawn); s0=$(scrolled)
[ -n "${THREADS:-}" ] && threads0=$(threads)
w0=$(grep -c '^work us' "$log" || true)
l0=$(grep -c '^long frames' "$log" || true)
if [ -n "${MEM_WATCH:-}" ]; then
  "$(dirname "$0")/mem_watch.sh" "$gpid" 10 "$log" >"$MEM_WATCH" &
  trap 'cp "$log" "$MEM_WATCH.log"; cleanup' EXIT
fi
if [ -n "${BUSY:-}" ]; then
  "$(dirname "$0")/window_busy.py" "$display" "$seconds" &
  bpid=$!
fi
if [ -n "${RSS_EVERY:-}" ]; then
  for ((at = 0; at < seconds; at += RSS_EVERY)); do
    echo "rss at ${at} s: $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$gpid/status") MB"
    sleep "$RSS_EVERY"
  done
else
  sleep "$seconds"
fi
c1=$(cpu); t1=$(date +%s.%N); d1=$(drawn); s1=$(scrolled)
[ -n "${THREADS:-}" ] && threads1=$(threads)
w1=$(grep -c '^work us' "$log" || true)
l1=$(grep -c '^long frames' "$log" || true)
[ -n "${bpid:-}" ] && { kill "$bpid" 2>/dev/null || true; }
[ -n "${RSS_EVERY:-}" ] && echo "rss at ${seconds} s: $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$gpid/status") MB"
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$gpid/status")
frames=""
[ -n "$d0" ] && [ -n "$d1" ] && frames=$(( d1 - d0 ))
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tick="$tick" -v hwm="$hwm" -v f="${frames:-}" '
BEGIN {
  cpu = (c1 - c0) / tick; wall = t1 - t0;
  printf "cpu %.1f%% of one core over %.1f s", 100 * cpu / wall, wall;
  if (f != "") printf ", %d frames drawn, %.2f ms CPU per drawn frame", f, (f > 0 ? 1000 * cpu / f : 0);
  printf ", peak RSS %.1f MB\n", hwm / 1024;
}'
[ -n "$s0" ] && [ -n "$s1" ] && echo "of them drawn by moving the kept pixels of a pan: $(( s1 - s0 ))"
if [ -n "${THREADS:-}" ]; then
  join <(echo "$threads0" | sort) <(echo "$threads1" | sort) | awk -v tick="$tick" -v f="${frames:-0}" '{
    d = $5 - $3;
    if ($1 == "x") printf "  the X server: %.2f s CPU", d / tick; else printf "  thread %s %s: %.2f s CPU", $1, $2, d / tick;
    if (f > 0) printf ", %.3f ms per drawn frame", 1000 * d / tick / f;
    printf "\n" }'
fi
# The frames' work over the window, from the --dev log's "work us" lines: input, step and drawing, and for
# a frame drawn "d+" the time taken to hand it to the screen (under Xvfb mostly the X server's copy).
works=$(grep '^work us' "$log" | sed -n "$((w0 + 1)),${w1}p" | tr ' ' '\n' | grep -E '^[0-9]+(d\+[0-9]+)?(c[0-9]+)?$' || true)
cpus=$(echo "$works" | { grep c || true; } | sed 's/.*c//')
cpusDrawn=$(echo "$works" | { grep 'd+.*c' || true; } | sed 's/.*c//')
works=$(echo "$works" | sed 's/c.*//')
spread() {
  sort -n | awk -v what="$1" '{ v[NR] = $1 } END {
    if (NR == 0) exit;
    p = int(NR * 0.99 + 0.5); if (p < 1) p = 1;
    printf "%s over %d frames: median %.2f ms, p99 %.2f ms, longest %.2f ms\n", what, NR,
      v[int((NR + 1) / 2)] / 1000, v[p] / 1000, v[NR] / 1000 }'
}
echo "$works" | sed 's/d+.*//' | grep . | spread "frame work (input, step, drawing)" || true
echo "$works" | grep 'd+' | sed 's/d+.*//' | spread "the same, frames drawn" || true
echo "$works" | awk -F'd\\+' '{ print $1 + ($2 == "" ? 0 : $2) }' | grep . | spread "frame work with handing to the screen" || true
# The same as the frame thread's processor time: what the frame cost, whatever else the machine ran.
echo "$cpus" | grep . | spread "frame thread's processor time, all of it" || true
echo "$cpusDrawn" | grep . | spread "the same, frames drawn" || true
# What the frames over 4 ms spent (the --dev log's "long frames" lines: input and step / drawing / hand-over
# in microseconds, pictures made, their pixels, thousandths of the view drawn), by their largest part.
[ -z "$cpus" ] || grep '^long frames' "$log" | sed -n "$((l0 + 1)),${l1}p" | tr ' ' '\n' | grep -E '^[0-9]+/' | tr '/' ' ' | awk '
function med(list, n,   a, i, k, t) {
  n = split(list, a, " "); if (n == 0) return 0;
  for (i = 2; i <= n; i++) { t = a[i]; for (k = i - 1; k >= 1 && a[k] + 0 > t + 0; k--) a[k + 1] = a[k]; a[k + 1] = t }
  return a[int((n + 1) / 2)];
}
{
  s = $1; d = $2; p = $3; made = $4; px = $5; share = $6; cpu = $7; n++;
  if (s >= d && s >= p) what = "the step";
  else if (p >= d) what = "the hand-over to the screen";
  else if (made > 0) what = "drawing, with pictures made";
  else if (share >= 990) what = "drawing the whole view";
  else what = "drawing part of the view";
  count[what]++; steps[what] = steps[what] " " s; draws[what] = draws[what] " " d; hands[what] = hands[what] " " p;
  mades[what] = mades[what] " " made; shares[what] = shares[what] " " share; cpus[what] = cpus[what] " " cpu;
}
END {
  if (n == 0) { print "no frame over 4 ms"; exit }
  printf "frames over 4 ms: %d, by their largest part (medians: step / drawing / hand-over ms, pictures made, share of the view drawn, processor time ms)\n", n;
  for (w in count)
    printf "  %s: %d (%.2f / %.2f / %.2f ms, %d made, %.0f %%, %.2f ms)\n", w, count[w], med(steps[w]) / 1000,
      med(draws[w]) / 1000, med(hands[w]) / 1000, med(mades[w]), med(shares[w]) / 10, med(cpus[w]) / 1000;
}' || true
