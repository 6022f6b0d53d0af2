#!/usr/bin/env bash
# Wall-clock timings of whole dewlet-run processes on generated batches, pinned to one core,
# several rounds taken in turn, medians, all on a fixed today (15 July 2026, the middle of
# the season; with the real date the figures would jump on 1 January, when every season
# is over). Makes in WORK (default a temporary folder, removed afterwards):
#   small/WEATHER.WTH   10 sites;
#   large/WEATHER.WTH   10,000 sites, the batch's ten last;
#   seasons/            SEASONS season files (default 10,000) of varied shapes: one of the
#                       ten sites, 1 to 20 soil layers of ten textures to 40..300 cm,
#                       planting from day 60 to 259 (some after today), 0 to 119 observed
#                       days up to today (some with a day missing between them), its own
#                       management depth and trigger.
# Prints seconds per batch against each file and their ratio; a failed run fails the script.
#   bench/batch.sh BUILD_DIR [--rounds N] [--seasons N] [--work WORK] [-- dewlet-run options]
# e.g. bench/batch.sh build -- --format csv --no-scenarios
set -euo pipefail
shopt -s inherit_errexit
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
today=2026-07-15
today_doy=196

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

# Season k, every value worked out from k, in the layout of data/SUMMER.MGT.
awk -v n="$seasons" -v dir="$work/seasons" -v today="$today_doy" 'BEGIN {
    covers = "SPLCVM"
    for (k = 0; k < n; ++k) {
        file = sprintf("%s/season-%05d.MGT", dir, k)
        plant = 60 + (k * 37) % 200
        printf "*GENERAL\r\n\r\n" > file
        printf "@PDATE IRDEP TRGGR ROWSP   PLD PLDEP BSTMP  PHYL   NAO   COK     B   RUE  RPF1  RPF2   RLC  RDF1  RDF2 PNDMX\r\n" > file
        printf " 26%03d %6.2f %5.2f 43.00  4.30  5.04  8.00 40.60  4.00  0.09  6.80  3.00  0.20  0.10  0.35  0.10  0.20  1.00\r\n\r\n",
               plant, 20 + (k * 7) % 110, 0.30 + (k % 5) * 0.10 > file
        printf "*WEATHER\r\nBatch site %05d\r\n@DOY  TMIN  TMAX  RAIN   IRR COVER SOLRD\r\n", k % 10 > file
        observed = (k * 13) % 120
        gap = k % 4 == 0 ? plant + int(observed / 2) : -1 # a day missing between observed ones
        for (d = plant; d < plant + observed && d < today; ++d) {
            if (d == gap) continue
            tmin = 45 + (d * 7 + k) % 20
            rain = (d + k) % 9 == 0 ? ((d * 31 + k) % 150) / 100 : 0
            irr = (d + 2 * k) % 23 == 0 ? 1.0 : 0
            printf "%4d%6d%6d%6.2f%6.2f     %s %6.2f\r\n", d, tmin, tmin + 12 + (d * 3 + k) % 18,
                   rain, irr, substr(covers, 1 + (d + k) % 6, 1),
                   (d + k) % 11 == 0 ? 15 + (d % 10) : -99 > file
        }
        layers = 1 + k % 20
        texture = k % 10
        depth = 40 + (k * 53) % 261
        printf "\r\n*SOIL\r\n@IDEN...... DESC.................\r\n IB00000005 Medium loam\r\n" > file
        printf "@NLAYR  SALB   SWF\r\n%6d  0.13  0.90\r\n", layers > file
        printf "@  SLB  SLLL  SDUL  SSAT RWUCN  SSKS  SBDM  SWCX\r\n" > file
        for (L = 1; L <= layers; ++L) {
            ll = 0.04 + 0.02 * texture + 0.005 * (L % 3)
            dul = ll + 0.08 + 0.012 * texture
            ssks = 90 / (texture + 1) / (1 + 0.1 * L) # below 100: "%6.2f" keeps its space
            rwucn = 0.25 - 0.01 * L
            printf "%6d%6.3f%6.3f%6.3f%6.3f%6.2f 1.400%6.2f\r\n", int(depth * L / layers), ll, dul,
                   dul + 0.12, rwucn, ssks, ssks / 3 > file
        }
        close(file)
    }
}'

cd "$work"
run() { # WEATHER_FOLDER OPTION...
    local folder=$1 start end
    shift
    start=$(date +%s%N)
    taskset -c "${BENCH_CPU:-0}" "$runner" --data "$folder" --today "$today" "$@" seasons/*.MGT \
        >/dev/null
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
