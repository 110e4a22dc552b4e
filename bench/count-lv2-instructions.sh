#!/usr/bin/env bash
# Instructions per note-on through run() of the LV2 bundle, counted by
# callgrind through the lilv test host, beside x42-plugins' "MIDI Velocity
# Adjust" (Debian's x42-plugins) run the same way, and the ratio. Usage:
#   bench/count-lv2-instructions.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
build=$(cd "${1:-build/linux}" && pwd)
blocks=200
peer_uri=http://gareus.org/oss/lv2/midifilter#velocityscale
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Instructions per note-on of EVENTS-note-on runs; LV2_PATH and an optional URI name the plug-in.
per_note_on() {
  local path=$1 events=$2
  shift 2
  LV2_PATH=$path valgrind --tool=callgrind --callgrind-out-file="$tmp/out" --collect-atstart=no \
    --toggle-collect=RunMeasuredLv2Blocks "$build/kandrel-lv2-callgrind-blocks" "$events" "$blocks" "$@" \
    >/dev/null 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
  local total
  total=$(grep -E '^(summary|totals):' "$tmp/out" | head -n 1 | awk '{print $2}')
  awk -v e="$events" -v b="$blocks" -v t="$total" 'BEGIN { printf "%.1f", t / (e * b) }'
}

printf '%-14s %12s %14s %8s\n' "note-ons/run" "Kandrel" "x42 velocity" "ratio"
for events in 16 256; do
  kandrel=$(per_note_on "$build/lv2-path" "$events")
  # The peer adds an offset of +10 to every note-on velocity (its one range: 1..127).
  peer=$(per_note_on /usr/lib/lv2 "$events" "$peer_uri" onoff=10)
  awk -v e="$events" -v k="$kandrel" -v p="$peer" \
    'BEGIN { printf "%-14d %12.1f %14.1f %8.2f\n", e, k, p, k / p }'
done
