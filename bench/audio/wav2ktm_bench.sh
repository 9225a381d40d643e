#!/usr/bin/env bash
# Usage: wav2ktm_bench.sh [path/to/quillon-cli]
# Makes a 10-minute 44.1 kHz stereo 16-bit WAV, converts it to the device format with quillon-cli and
# to IMA ADPCM at 8000 Hz mono with sox, best of three runs each, and prints one line:
#   wav2ktm: quillon-cli X.XXs, sox Y.YYs, ratio R (target <= 0.50), peak memory M MB (target < 10)
# Times are CPU seconds (user + system): on a shared machine, wall time measures the neighbours.
set -euo pipefail
cli=${1:-build/quillon-cli}
command -v sox >/dev/null || { echo "wav2ktm bench: sox is not installed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "wav2ktm bench: /usr/bin/time is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A swept tone over pink noise: every filter tap and both channels carry signal.
sox -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 600 sine 200-3000 pinknoise vol 0.4 2>/dev/null
cat "$work/in.wav" >/dev/null  # into the page cache for both contenders

# best_of NAME COMMAND...: least CPU time of three runs in seconds; the peak RSS (KiB) of that run
# goes to $work/NAME.rss.
best_of() {
  local name=$1 best="" rss=0
  shift
  for _ in 1 2 3; do
    /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || {
      cat "$work/err.txt" >&2
      return 1
    }
    read -r user system kib <"$work/time.txt"
    seconds=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
    if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
      rss=$kib
    fi
  done
  echo "$rss" >"$work/$name.rss"
  echo "$best"
}

ours=$(best_of cli "$cli" wav2ktm "$work/in.wav" "$work/out.ktm")
theirs=$(best_of sox sox "$work/in.wav" -r 8000 -c 1 -t ima "$work/out.ima")
awk -v a="$ours" -v b="$theirs" -v k="$(cat "$work/cli.rss")" 'BEGIN {
  printf "wav2ktm: quillon-cli %.2fs, sox %.2fs, ratio %.2f (target <= 0.50), peak memory %.1f MB (target < 10)\n",
         a, b, (b > 0 ? a / b : 0), k / 1024
}'
