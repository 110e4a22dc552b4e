#!/usr/bin/env bash
# Instructions per note-on on the whole host path, counted by callgrind
# (deterministic, unlike timings on shared machines), for Kandrel and for a
# pass-through plug-in that only copies each event to its output, and the
# ratio of the two. Usage:
#   bench/count-instructions.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
build=${1:-build/linux}
blocks=200
reference=$build/kandrel_passthrough.so
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Instructions per note-on of EVENTS-note-on blocks; extra arguments name the plug-in.
per_note_on() {
  local events=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$tmp/out" --collect-atstart=no \
    --toggle-collect=RunMeasuredBlocks "$build/kandrel-callgrind-blocks" "$events" "$blocks" "$@" \
    >/dev/null 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
  local total
  total=$(grep -E '^(summary|totals):' "$tmp/out" | head -n 1 | awk '{print $2}')
  awk -v e="$events" -v b="$blocks" -v t="$total" 'BEGIN { printf "%.1f", t / (e * b) }'
}

printf '%-14s %12s %14s %8s\n' "note-ons/block" "Kandrel" "pass-through" "ratio"
for events in 1 16 256; do
  kandrel=$(per_note_on "$events")
  passthrough=$(per_note_on "$events" "$reference")
  awk -v e="$events" -v k="$kandrel" -v p="$passthrough" \
    'BEGIN { printf "%-14d %12.1f %14.1f %8.2f\n", e, k, p, k / p }'
done
