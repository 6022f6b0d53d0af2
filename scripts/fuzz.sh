#!/bin/sh
# Builds the fuzz targets of the three file readers and the weather import with clang and runs each
# for a short, fixed time on seeds made from the bundled and test data files.
# Any crash, leak or sanitizer report makes the script fail.
#   scripts/fuzz.sh [seconds per target, default 20]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${1:-20}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DDEWLET_FUZZ=ON
fi
cmake --build "$build" --target fuzz_mgt fuzz_soil fuzz_weather fuzz_import

# A fresh corpus per target, seeded from copies of the data files.
corpus="$build/corpus"
rm -rf "$corpus" "$build/artifacts" "$build/tmp"
mkdir -p "$corpus/mgt" "$corpus/soil" "$corpus/weather" "$corpus/import" "$build/artifacts"
cp "$root"/data/*.MGT "$corpus/mgt/"
cp "$root/data/SOIL.SOL" "$corpus/soil/data-SOIL.SOL"
cp "$root/data/WEATHER.WTH" "$corpus/weather/data-WEATHER.WTH"
cp "$root"/tests/data/import/* "$corpus/import/"
for dir in "$root"/tests/data/*/; do
    name=$(basename "$dir")
    [ -f "$dir/SOIL.SOL" ] && cp "$dir/SOIL.SOL" "$corpus/soil/$name-SOIL.SOL"
    [ -f "$dir/WEATHER.WTH" ] && cp "$dir/WEATHER.WTH" "$corpus/weather/$name-WEATHER.WTH"
    for season in "$dir"*.MGT; do
        [ -f "$season" ] && cp "$season" "$corpus/mgt/$name-$(basename "$season")"
    done
done

# The targets' scratch folders go here too, so a crashed run leaves nothing in /tmp.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"

status=0
for target in mgt soil weather import; do
    echo "== fuzz_$target: ${seconds}s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$corpus/$target"; then
        echo "fuzz_$target FAILED: see $build/artifacts/" >&2
        status=1
    fi
done
exit $status
