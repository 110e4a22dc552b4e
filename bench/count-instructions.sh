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

source "$(dirname "$0")/callgrind-per-note-on.sh"

# Instructions per note-on of EVENTS-note-on blocks; extra arguments name the plug-in.
per_note_on() {
  local events=$1
  shift
  callgrind_per_note_on "$tmp" RunMeasuredBlocks "$events" "$blocks" \
    "$build/kandrel-callgrind-blocks" "$events" "$blocks" "$@"
}

printf '%-14s %12s %14s %8s\n' "note-ons/block" "Kandrel" "pass-through" "ratio"
for events in 1 16 256; do
  kandrel=$(per_note_on "$events")
  passthrough=$(per_note_on "$events" "$reference")
  awk -v e="$events" -v k="$kandrel" -v p="$passthrough" \
    'BEGIN { printf "%-14d %12.1f %14.1f %8.2f\n", e, k, p, k / p }'
done
