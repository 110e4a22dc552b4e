#!/usr/bin/env bash
# The Linux editor's open, idle and automation costs (kandrel-editor-bench)
# against a private Xvfb started here, whose CPU time is reported beside the
# plug-in's. Usage:
#   bench/editor-idle.sh [BUILD_DIR] [kandrel-editor-bench options]   (default build/linux)
set -euo pipefail
build=build/linux
if [[ $# -gt 0 && $1 != --* ]]; then
  build=$1
  shift
fi
tmp=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [[ -s $tmp/display ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; echo "editor-idle: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s $tmp/display ]] || { echo "editor-idle: Xvfb gave no display" >&2; exit 1; }

DISPLAY=:$(head -n 1 "$tmp/display") "$build/kandrel-editor-bench" "$build/Kandrel.so" --server-pid "$server" "$@"
