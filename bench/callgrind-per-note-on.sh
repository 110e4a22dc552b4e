# Sourced by the instruction counters. callgrind_per_note_on TMP FUNCTION EVENTS BLOCKS PROGRAM [ARG...]
# runs PROGRAM under callgrind, counting only inside FUNCTION, and prints the
# instructions per note-on (the count over EVENTS x BLOCKS) with one decimal.
callgrind_per_note_on() {
  local tmp=$1 function=$2 events=$3 blocks=$4
  shift 4
  valgrind --tool=callgrind --callgrind-out-file="$tmp/out" --collect-atstart=no \
    --toggle-collect="$function" "$@" >/dev/null 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
  local total
  total=$(grep -E '^(summary|totals):' "$tmp/out" | head -n 1 | awk '{print $2}')
  awk -v e="$events" -v b="$blocks" -v t="$total" 'BEGIN { printf "%.1f", t / (e * b) }'
}
