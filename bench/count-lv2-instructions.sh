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

source "$(dirname "$0")/callgrind-per-note-on.sh"

# Instructions per note-on of EVENTS-note-on runs; LV2_PATH and an optional URI name the plug-in.
per_note_on() {
  local path=$1 events=$2
  shift 2
  LV2_PATH=$path callgrind_per_note_on "$tmp" RunMeasuredLv2Blocks "$events" "$blocks" \
    "$build/kandrel-lv2-callgrind-blocks" "$events" "$blocks" "$@"
}

printf '%-14s %12s %14s %8s\n' "note-ons/run" "Kandrel" "x42 velocity" "ratio"
for events in 16 256; do
  kandrel=$(per_note_on "$build/lv2-path" "$events")
  # The peer adds an offset of +10 to every note-on velocity (its one range: 1..127).
  peer=$(per_note_on /usr/lib/lv2 "$events" "$peer_uri" onoff=10)
  awk -v e="$events" -v k="$kandrel" -v p="$peer" \
    'BEGIN { printf "%-14d %12.1f %14.1f %8.2f\n", e, k, p, k / p }'
done
