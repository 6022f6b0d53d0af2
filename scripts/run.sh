#!/usr/bin/env bash
# Installs what is needed, builds, and starts the desktop program on the
# bundled data/. Without a display it runs the command-line runner on a
# bundled season instead and writes its chart.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running dewlet-run on data/SUMMER.MGT instead (for the window, use: xvfb-run scripts/run.sh)."
    cd data
    ../build/cli/dewlet-run --chart ../build/SUMMER.png SUMMER.MGT
    echo "Chart written to build/SUMMER.png"
    exit 0
fi

cd data
exec ../build/shell/dewlet
