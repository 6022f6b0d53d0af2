#!/usr/bin/env bash
# Writes the whole-run reference CSVs of the bundled seasons again, from the
# runner of a build folder: tests/data/runs/NAME.csv for each line
# "NAME.MGT TODAY" of seasons.txt. Run it only when a change to the output is
# meant (a new column, a corrected model result), and say why in the commit.
#   tests/data/runs/regenerate.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
runner=$(cd "${1:-$root/build}" && pwd)/cli/dewlet-run
[ -x "$runner" ] || { echo "no runner at $runner: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In a scratch folder: the run writes OUT and wbmodel.out where it runs, and
# the file column holds the season's bare name.
while read -r season today; do
    [ -n "$season" ] || continue
    cp "$root/data/$season" "$work/"
    (cd "$work" && "$runner" --data "$root/data" --format csv --today "$today" "$season") \
        >"$here/${season%.MGT}.csv"
    echo "wrote tests/data/runs/${season%.MGT}.csv"
done <"$here/seasons.txt"
