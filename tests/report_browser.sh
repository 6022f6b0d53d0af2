#!/bin/sh
# The farm report in a real browser (headless chromium): a farm of the bundled
# seasons, seasons that cannot run, a Latin-1 site and hostile file names.
# The page loads, holds exactly one row per season in the order and with the
# status of the summary's JSON, a section and a drawn chart per field that
# runs, no markup from a name, nothing wider than a phone's or a desktop's
# window; printed on A4 and on Letter every field and the table's last column
# are on the pages and nothing runs past a page's edge.
#   report_browser.sh DEWLET-RUN DATA-DIR TEST-DATA-DIR WORK-DIR
# Exit 77 (skipped) when chromium is not installed.
set -eu
run=$1 data=$2 fixtures=$3 work=$4

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "SKIPPED: chromium is not installed (scripts/setup.sh installs it)"
    exit 77
fi
for tool in pdfinfo pdftotext; do
    command -v $tool >/dev/null || { echo "SKIPPED: $tool is not installed (poppler-utils)"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/farm" "$work/odd"
cd "$work"
cp "$data/SUMMER.MGT" "farm/North 40.MGT"
cp "$data/SUMMER.MGT" "farm/x<y&z\"'.MGT"
cp "$data/SPRING.MGT" "farm/Field 9.MGT"
cp "$data/SPRING.MGT" "farm/Field 10.MGT"
cp "$data/SPRING.MGT" "farm/<script>alert(1)<!--.MGT"
cp "$data/LEAP.MGT" farm/LEAP.MGT
cp "$fixtures/cli/NODEPTH.MGT" "farm/no depth.MGT"
cp "$fixtures/cli/odd/"*.MGT farm/
cp "$data/SUMMER.MGT" "farm/$(printf 'caf\351.MGT')"
# The bundled sites and the odd ones, a Latin-1 name among them.
cp "$data/SOIL.SOL" odd/
cat "$data/WEATHER.WTH" "$fixtures/cli/odd/WEATHER.WTH" >odd/WEATHER.WTH

set --
for f in farm/*.MGT; do set -- "$@" "$f"; done
"$run" --data odd --today 2026-07-08 --report report.html "$@" 2>run.err || true
test -s report.html || { echo "no report"; cat run.err; exit 1; }
"$run" --data odd --today 2026-07-08 --summary --format json "$@" >summary.json 2>/dev/null || true

# The probe: the page as written, with the summary's JSON and a script that
# checks it in the browser and writes the verdict into the page.
probe() {
    {
        cat report.html
        printf '<script>const summary = '
        cat summary.json
        cat <<'EOF'
;
const faults = [];
const rows = [...document.querySelectorAll("table.farm tbody tr")];
const expected = summary.summary;
if (rows.length !== expected.length) faults.push(`rows ${rows.length}, summary ${expected.length}`);
expected.forEach((s, i) => {
  const row = rows[i];
  if (!row) return;
  if (row.dataset.file !== s.file) faults.push(`row ${i + 1} is ${row.dataset.file}, not ${s.file}`);
  if (row.dataset.status !== s.outlook.status) faults.push(`row ${i + 1} status ${row.dataset.status}`);
  const section = document.getElementById(`field-${i + 1}`);
  if (!section) { faults.push(`no section for row ${i + 1}`); return; }
  if (!section.textContent.includes(s.file)) faults.push(`section ${i + 1} lacks ${s.file}`);
  const chart = section.querySelector(".chart svg");
  if (s.outlook.status !== "cannot run") {
    if (!chart || chart.getBBox().width < 100) faults.push(`section ${i + 1} has no chart`);
    else if (chart.querySelector("title").textContent.indexOf(s.file.split("/").pop()) !== 0)
      faults.push(`chart ${i + 1} is titled ${chart.querySelector("title").textContent}`);
  }
});
if (document.scripts.length !== 1) faults.push(`${document.scripts.length} scripts`);
if (document.querySelectorAll("body *:not(svg *)").length === 0) faults.push("empty body");
const width = document.documentElement.scrollWidth;
if (width > window.innerWidth) faults.push(`page ${width} px wide in a ${window.innerWidth} px window`);
const verdict = document.createElement("pre");
verdict.id = "probe";
verdict.textContent = faults.length ? "FAIL " + faults.join("; ") : "PASS";
document.body.append(verdict);
</script>
EOF
    } >probe.html
}

# A fresh profile each run, nothing fetched, no sandbox only as root (where it
# cannot start with one).
browse() {
    rm -rf profile
    sandbox=
    [ "$(id -u)" -eq 0 ] && sandbox=--no-sandbox
    timeout 120 "$browser" --headless $sandbox --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" "$@" 2>browser.err
}

probe
status=0
for size in 360,740 1280,900; do
    browse --window-size=$size --dump-dom "file://$work/probe.html" >dom.html || {
        echo "chromium failed at $size"; tail -5 browser.err; exit 1; }
    verdict=$(sed -n 's:.*<pre id="probe">\(.*\)</pre>.*:\1:p' dom.html)
    if [ "$verdict" != PASS ]; then
        echo "window $size: ${verdict:-no verdict (the page did not load)}"
        status=1
    fi
done

# Printed: the size forced by a style of the copy, as the print dialog would.
for paper in A4 letter; do
    sed "s|</style>|@page { size: $paper; }</style>|" report.html >print.html
    browse --no-pdf-header-footer --print-to-pdf="$work/$paper.pdf" "file://$work/print.html" >/dev/null ||
        { echo "chromium could not print on $paper"; exit 1; }
    pdftotext -layout "$paper.pdf" "$paper.txt"
    for text in "Fields by urgency" "Soil water" "North 40.MGT" "Field 10.MGT" "LEAP.MGT" \
        "no depth.MGT" "no weather entered" "caf\357\277\275.MGT"; do
        grep -qF "$(printf "$text")" "$paper.txt" || { echo "$paper: '$text' is not on the pages"; status=1; }
    done
    # Every word inside its page's width.
    pdftotext -bbox "$paper.pdf" "$paper.html"
    over=$(awk -F'"' '/<page /{w=$2} /<word /{if ($6 + 0 > w + 0.5) n++} END{print n + 0}' "$paper.html")
    [ "$over" -eq 0 ] || { echo "$paper: $over words past the page's edge"; status=1; }
    pages=$(pdfinfo "$paper.pdf" | sed -n 's/^Pages: *//p')
    echo "$paper: $pages pages"
done
[ $status -eq 0 ] && echo "the report loads, orders and prints as the summary says"
exit $status
