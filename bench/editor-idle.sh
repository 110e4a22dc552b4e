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
# A private Xvfb (sets DISPLAY, tmp and server).
source "$(dirname "$0")/../scripts/private-xvfb.sh"

"$build/kandrel-editor-bench" "$build/Kandrel.so" --server-pid "$server" "$@"
