#!/usr/bin/env bash
# Samples where a process's resident memory lies, every S seconds, until it ends:
#   bench/mem_watch.sh PID [S] [DEV_LOG]
# One line a sample: seconds since the start, VmRSS, of it anonymous / file-backed (MB), the [heap]
# mapping's resident part, the anonymous mappings without a name (other malloc arenas, mmap'd blocks,
# driver buffers) and their count, and with the game's --dev log given, its last picture-cache line.
set -euo pipefail
pid=$1
every=${2:-10}
log=${3:-}
t0=$(date +%s)
while [ -d "/proc/$pid" ]; do
  status=$(cat "/proc/$pid/status" 2>/dev/null) || break
  maps=$(awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : ""); next }
    /^Rss:/ {
      if (name == "[heap]") heap += $2;
      else if (name == "") { anon += $2; if ($2 > 0) n++ }
    }
    END { printf "heap %.1f anon-unnamed %.1f in %d", heap / 1024, anon / 1024, n }' "/proc/$pid/smaps" 2>/dev/null) || break
  rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' <<<"$status")
  ranon=$(awk '/^RssAnon/ {printf "%.1f", $2 / 1024}' <<<"$status")
  rfile=$(awk '/^RssFile/ {printf "%.1f", $2 / 1024}' <<<"$status")
  pics=""
  [ -n "$log" ] && pics=$({ grep -o 'pictures [0-9]* [0-9]* KB, of them text lines [0-9]* [0-9]* KB' "$log" || true; } | tail -1)
  echo "$(($(date +%s) - t0)) s rss $rss anon $ranon file $rfile $maps | $pics"
  sleep "$every"
done
