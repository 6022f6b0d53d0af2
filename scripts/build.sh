#!/usr/bin/env bash
# Configures and builds one build folder, all of it or only the named targets:
#   build.sh DIR [--target NAME]... [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
targets=()
while [ "${1:-}" = --target ]; do
    targets+=(--target "$2")
    shift 2
done
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" "${targets[@]}"
