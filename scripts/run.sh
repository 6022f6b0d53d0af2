#!/usr/bin/env bash
# Installs what is needed, builds the desktop program and starts it on the
# bundled data/. Without a display it builds the command-line runner instead
# and prints the outlook of a bundled season and where its chart went.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    scripts/build.sh build --target dewlet-run
    echo "No display found, so here is the bundled season data/SUMMER.MGT from the command line"
    echo "(for the window, use: xvfb-run scripts/run.sh):"
    cd data
    ../build/cli/dewlet-run --chart ../build/SUMMER.png SUMMER.MGT | tail -n 3
    echo "Chart written to build/SUMMER.png. The whole daily table: build/cli/dewlet-run --data data data/SUMMER.MGT"
    exit 0
fi

scripts/build.sh build --target dewlet
cd data
exec ../build/shell/dewlet
