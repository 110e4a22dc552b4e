#!/usr/bin/env bash
# Kandrel's main job on Linux: build the plug-in and the command-line host, then
# play a piano phrase (examples/phrase.mid) through Kandrel at the example
# preset "Soft Lift" (examples/), print what changed and draw the preset's
# velocity curve. Results go to build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh; fi
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$(nproc)" --target Kandrel kandrel-host >/dev/null

host=build/linux/kandrel-host
plugin=build/linux/Kandrel.so
preset="examples/Soft Lift.ostrik88p"
out=build/demo
mkdir -p "$out"

"$host" info "$plugin" | sed -n '2,4p'
echo
# --seed 1: the random share comes out the same on every run.
"$host" process "$plugin" --preset "$preset" --seed 1 --force examples/phrase.mid -o "$out/phrase-soft-lift.mid"
echo
"$host" curve "$plugin" --preset "$preset" --seed 1 -o "$out/soft-lift-curve.png"
