#!/usr/bin/env bash
# Wall-clock timings of whole dewlet-run processes on generated batches, pinned to one core,
# several rounds taken in turn, medians. Makes in WORK (default a temporary
# folder, removed afterwards):
#   small/WEATHER.WTH   10 sites;
#   large/WEATHER.WTH   10,000 sites, the batch's ten last;
#   seasons/            SEASONS season files (default 10,000) from data/SUMMER.MGT,
#                       each at one of the ten sites with its own management depth.
# Prints seconds per batch against each file and their ratio.
#   bench/batch.sh BUILD_DIR [--rounds N] [--seasons N] [--work WORK] [-- dewlet-run options]
# e.g. bench/batch.sh build -- --format csv --no-scenarios
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
rounds=5 seasons=10000 work=""
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --seasons) seasons=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
runner=$(realpath "$build/cli/dewlet-run")
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/small" "$work/large" "$work/seasons"

# Site lines: latitude in minutes, sign, elevation, the two normals' means and
# amplitudes, the name from column 48.
sites() { # FIRST COUNT PREFIX
    awk -v first="$1" -v n="$2" -v prefix="$3" 'BEGIN {
        print "@  LATM SIGN   ELEV  TXAV  TXAM  TNAV  TNAM    SITE\r"
        for (k = first; k < first + n; ++k)
            printf "%7d%5d%7d%6.1f%6.1f%6.1f%6.1f    %s %05d\r\n", 600 + (k * 37) % 3000,
                   k % 7 == 0 ? -1 : 1, (k * 13) % 900, 50 + k % 30, 15 + k % 10,
                   35 + k % 25, 12 + k % 9, prefix, k
    }'
}
sites 0 10 "Batch site" >"$work/small/WEATHER.WTH"
{ sites 0 9990 "Other site" | tail -n +2; sites 0 10 "Batch site" | tail -n +2; } |
    { echo "@  LATM SIGN   ELEV  TXAV  TXAM  TNAV  TNAM    SITE"; cat; } >"$work/large/WEATHER.WTH"
awk -v n="$seasons" -v dir="$work/seasons" '
    { line[NR] = $0 }
    END {
        for (k = 0; k < n; ++k) {
            file = sprintf("%s/season-%05d.MGT", dir, k)
            for (i = 1; i <= NR; ++i) {
                text = line[i]
                if (i == 4) text = sprintf(" 26130 %6.2f%s", 30 + (k * 7) % 100, substr(text, 14))
                if (line[i - 1] ~ /^\*WEATHER/) text = sprintf("Batch site %05d\r", k % 10)
                print text > file
            }
            close(file)
        }
    }' data/SUMMER.MGT

cd "$work"
run() { # WEATHER_FOLDER OPTION...
    local folder=$1 start end
    shift
    start=$(date +%s%N)
    taskset -c "${BENCH_CPU:-0}" "$runner" --data "$folder" "$@" seasons/*.MGT \
        >/dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
small=() large=() ratios=()
for ((r = 0; r < rounds; ++r)); do
    s=$(run small "$@")
    l=$(run large "$@")
    small+=("$s") large+=("$l") ratios+=("$(awk -v l="$l" -v s="$s" 'BEGIN { printf "%.3f\n", l / s }')")
done
echo "seasons $seasons, rounds $rounds, options: $*"
echo "10-site file:     median $(printf '%s\n' "${small[@]}" | median) s"
echo "10,000-site file: median $(printf '%s\n' "${large[@]}" | median) s"
echo "ratio large/small, median of rounds: $(printf '%s\n' "${ratios[@]}" | median)"
