#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [SECONDS]
#
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS (default
# 60) on its committed seed corpus: the preset reader on fuzz/corpus/, the
# MIDI-file reader and writer of `kandrel-host process` on fuzz/midi-corpus/ (a
# file read must write and read back as the same events). New inputs
# they find go to build/fuzz/<name>-corpus, never into the repository. Exits
# non-zero on any crash, leak or sanitizer report; the input that caused it is
# kept as build/fuzz/artifacts/<name>-crash-* (or leak-*, timeout-*): copy a
# preset finding to tests/data/fuzz-crashes/ and a MIDI-file finding to
# tests/data/midi-fuzz-crashes/, so that every test run loads it from then on.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
build=$repo/build/fuzz
logs=$repo/build/logs
mkdir -p "$logs"

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool not found (run scripts/install-deps.sh as root)" >&2; exit 1; }
done

# Warnings are the gcc presets' business; clang only has to build the target.
if ! { cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKANDREL_FUZZ=ON \
         -DKANDREL_SANITIZER=address,undefined -DKANDREL_WERROR=OFF --log-level=WARNING &&
       cmake --build "$build" --target kandrel_preset_fuzzer kandrel_midi_file_fuzzer -j "$(nproc)"; } \
       >"$logs/fuzz-build.log" 2>&1; then
  grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built target)' "$logs/fuzz-build.log" | tail -n 60
  echo "fuzz: build failed (build/logs/fuzz-build.log)" >&2
  exit 1
fi

# The plug-in reads its init preset from the documents folder: give it an empty one.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kandrel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts"

# One fuzzer: NAME TARGET SEED-CORPUS; its log is build/logs/fuzz-run-NAME.log.
run_fuzzer() {
  local name=$1 target=$2 seeds=$3 rc=0
  local log=$logs/fuzz-run-$name.log
  mkdir -p "$build/$name-corpus"
  echo "fuzz: running the $name fuzzer for $seconds s"
  env -u XDG_DOCUMENTS_DIR HOME="$scratch" TMPDIR="$scratch" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$target" "$build/$name-corpus" "$seeds" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    >"$log" 2>&1 || rc=$?
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|.*runtime error)' \
    "$log" || true
  if [[ $rc -ne 0 ]]; then
    tail -n 80 "$log"
    echo "fuzz: $name FAILED (exit $rc); inputs in build/fuzz/artifacts/, log build/logs/fuzz-run-$name.log" >&2
    return 1
  fi
}

failed=0
run_fuzzer preset kandrel_preset_fuzzer fuzz/corpus || failed=1
run_fuzzer midi-file kandrel_midi_file_fuzzer fuzz/midi-corpus || failed=1
[[ $failed -eq 0 ]] || exit 1
echo "fuzz: clean"
