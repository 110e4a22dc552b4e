#!/usr/bin/env bash
# Usage: bench/midi-file-scaling.sh [RUNS]
#
# How `kandrel-host process` scales with the size of a MIDI file, beside a
# mido script doing the same velocity push: makes files of 20,000 and 200,000
# note pairs (tools/make-note-pairs.py), processes both with Kandrel at Band1
# +50 % (--set 6=0.75) and runs bench/mido-push-velocities.py on the larger
# one, each RUNS times (default 3), all in this one run, and prints the best
# time and its peak memory (/usr/bin/time -f "%e %M"). Targets: the 200,000-pair
# time at most 12 x the 20,000-pair time; the 200,000-pair file in at most a
# tenth of the mido script's time and with at most half its peak memory.
# Needs the linux preset built (kandrel-host, Kandrel.so), /usr/bin/time and
# Debian's python3-mido (apt-get install python3-mido).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
runs=${1:-3}
host=build/linux/kandrel-host
plugin=build/linux/Kandrel.so
[[ -x $host && -f $plugin ]] ||
  { echo "bench: build the linux preset first (cmake --build --preset linux --target kandrel-host Kandrel)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "bench: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
# Debian's python3-mido belongs to Debian's python3, whatever python3 comes first in PATH.
mido_python=/usr/bin/python3
"$mido_python" -c 'import mido' 2>/dev/null ||
  { echo "bench: needs mido for the comparison (apt-get install python3-mido)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kandrel-midi-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
for pairs in 20000 200000; do python3 tools/make-note-pairs.py "$pairs" "$work/pairs-$pairs.mid"; done

# The best of RUNS: "SECONDS KILOBYTES" of the fastest run.
best() {
  local best_line="" line
  for _ in $(seq 1 "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    line=$(tail -n 1 "$work/time")
    if [[ -z $best_line ]] || awk -v a="${line%% *}" -v b="${best_line%% *}" 'BEGIN { exit !(a < b) }'; then
      best_line=$line
    fi
  done
  echo "$best_line"
}

read -r t20 m20 < <(best "$host" process "$plugin" --set 6=0.75 --seed 1 --force "$work/pairs-20000.mid" -o "$work/out-20000.mid")
read -r t200 m200 < <(best "$host" process "$plugin" --set 6=0.75 --seed 1 --force "$work/pairs-200000.mid" -o "$work/out-200000.mid")
read -r tm mm < <(best "$mido_python" bench/mido-push-velocities.py "$work/pairs-200000.mid" "$work/mido-200000.mid")

printf '%-42s %9s %12s\n' "run (best of $runs)" "seconds" "peak MB"
printf '%-42s %9s %12.1f\n' "kandrel-host process, 20,000 pairs" "$t20" "$(awk -v k="$m20" 'BEGIN { print k / 1024 }')"
printf '%-42s %9s %12.1f\n' "kandrel-host process, 200,000 pairs" "$t200" "$(awk -v k="$m200" 'BEGIN { print k / 1024 }')"
printf '%-42s %9s %12.1f\n' "mido script, 200,000 pairs" "$tm" "$(awk -v k="$mm" 'BEGIN { print k / 1024 }')"
awk -v t20="$t20" -v t200="$t200" -v tm="$tm" -v m200="$m200" -v mm="$mm" 'BEGIN {
  printf "200,000 / 20,000 pairs: %.1f x the time (target at most 12)\n", t200 / t20
  printf "kandrel-host / mido at 200,000 pairs: %.3f of the time (target at most 0.1), %.2f of the memory (target at most 0.5)\n", t200 / tm, m200 / mm
  exit !(t200 <= 12 * t20 && t200 <= tm / 10 && m200 <= mm / 2)
}' && echo "bench: targets met" || { echo "bench: targets NOT met"; exit 1; }
