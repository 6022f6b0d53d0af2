/*
 * Builds the farm page as one growing string of HTML and hands it to the safe save. report_html
 * settles the order of the runs once; the table rows and the field sections then both walk that
 * order with the same number, counted from 1, which is what makes a row's link land on its
 * section. Text that came from a file is escaped on its way into the string, while fixed names and
 * dates are appended as they are. A full chart that cannot be drawn empties the whole page, and
 * write_report then reports the reason instead of saving.
 */
#include "cli/report.h"

#include <cmath>

#include "chart/chart.h"
#include "cli/chart_file.h"
#include "io/common.h"
#include "io/numtext.h"
#include "io/safesave.h"
#include "io/utf8.h"
#include "outlook/farm.h"
#include "outlook/messages.h"
#include "season/messages.h"
#include "season/units.h"

namespace {

// The full chart of each field, pixels (drawn as SVG, scaled to the page).
constexpr int CHART_WIDTH = 960;
// With the width this gives the chart its 8 to 5 shape. The stylesheet sets the drawing to the
// full width of the page, so a change here alters the proportions rather than the room taken
// across.
constexpr int CHART_HEIGHT = 600;
// The small chart of the table: one unit per day across, soil water 0..1 as
// SPARK_HEIGHT units up.
constexpr int SPARK_HEIGHT = 40;

// The page's look: a table that reflows into cards on a phone, and print
// rules that keep rows and charts whole and start each field on a page.
constexpr char STYLE[] = R"(
:root { color-scheme: light; }
body { font: 15px/1.4 system-ui, sans-serif; color: #1a1a1a; background: #fff;
  margin: 0 auto; padding: 1em; max-width: 75em; }
h1 { font-size: 1.5em; margin: 0 0 .2em; }
h2 { font-size: 1.2em; margin: 1.2em 0 .4em; }
p { margin: .3em 0; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: .35em .5em;
  border-bottom: 1px solid #ccc; overflow-wrap: break-word; }
td.name { overflow-wrap: anywhere; min-width: 8em; }
td.flags, td.refill { min-width: 6em; }
td.sentence { min-width: 14em; }
thead th { border-bottom: 2px solid #555; }
td.num, th.num { text-align: right; }
.status { font-weight: bold; }
tr.cannot-run .status, tr.overdue .status { color: #b00020; }
tr.due .status { color: #a04a00; }
.flag { color: #b00020; }
.file { color: #555; font-size: .9em; }
.nowrap { white-space: nowrap; }
svg.spark { width: 10em; height: 2.5em; display: block; }
.chart svg { width: 100%; height: auto; display: block; }
table.settings { width: auto; }
section.field { margin-top: 2em; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: .2em 1em; margin: .5em 0; }
dt { font-weight: bold; }
dd { margin: 0; overflow-wrap: anywhere; }
@media (max-width: 40em) {
  body { padding: .5em; }
  table.farm thead { position: absolute; width: 1px; height: 1px; overflow: hidden;
    clip: rect(0 0 0 0); }
  table.farm, table.farm tbody, table.farm tr, table.farm td { display: block; width: auto; }
  table.farm tr { border: 1px solid #ccc; margin: 0 0 .8em; padding: .3em; }
  table.farm td { border: 0; padding: .15em .3em; }
  table.farm td[data-label]::before { content: attr(data-label) ": "; font-weight: bold; }
  svg.spark { width: 100%; height: 3em; }
  dl { grid-template-columns: 1fr; }
}
@media print {
  @page { margin: 12mm; }
  body { font-size: 9.5pt; max-width: none; padding: 0; }
  svg.spark { width: 6em; }
  tr, .chart, table.settings, dl { break-inside: avoid; }
  thead { display: table-header-group; }
  section.field { break-before: page; margin-top: 0; }
  a { color: inherit; text-decoration: none; }
}
)";

// Appends text for a page: printable_utf8, with the five characters that
// have a meaning in markup escaped.
void html_text(std::string& out, const std::string& raw) {
    // The cleaning comes before the escaping, so a character is replaced once and no escape is
    // itself escaped. Going byte by byte cannot split a character: in UTF-8 the bytes of a longer
    // character are all 0x80 or above and match none of the cases. Both quotes are covered because
    // the text also goes inside attributes, such as data-file.
    for (char c : printable_utf8(raw)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
}

// For text that is used more than once or passed on as a value. The result is already escaped:
// through html_text a second time, an ampersand would show on the page as its escape code.
std::string html(const std::string& raw) {
    std::string out;
    html_text(out, raw);
    return out;
}

// The refill amount in both units, the display's first, or "-" without a refill day.
std::string refill_text(const Outlook& o) {
    // A refill_day of 0 means there is none. table_row appends this text without escaping, so it
    // must stay free of markup characters.
    return o.refill_day ? "about " + water_in_both(o.refill_cm, 1) : "-";
}

// The irrigation system's share of the refill: "gross 5.06 in (128 mm),
// 10.1 h, 6 passes" (run time only with a rate, passes only with a most per
// pass), or "" when nothing is due or the season has no system.
std::string system_text(const Outlook& o) {
    if (!o.refill_day || !o.system_given) return "";
    const Application& a = o.application;
    // The gross amount is in inches and water_in_both takes centimetres, so 2 in is passed on as
    // 5.08 cm. It asks for two decimals where refill_text asks for one.
    std::string text = "gross " + water_in_both(a.gross_in * CM_PER_INCH, 2);
    if (a.has_run_time) text += format_text(", %.1f h", a.hours);
    if (a.has_passes) text += format_text(", %d pass%s", a.passes, a.passes == 1 ? "" : "es");
    return text;
}

// Class names of a status ("not due" -> "not-due").
std::string status_class(OutlookStatus status) {
    // A space would split the name into two classes. The stylesheet colours the rows through
    // tr.cannot-run, tr.overdue and tr.due, so a status that is renamed loses its colour until the
    // selector there follows.
    std::string name = status_name(status);
    for (char& c : name)
        if (c == ' ') c = '-';
    return name;
}

// The small chart: soil water from planting to 31 December against the
// trigger, with today and the refill day marked. Drawn here rather than by
// the chart library: at this size its axes and labels would not read.
void spark_chart(std::string& out, const SeasonRun& run, const std::string& label) {
    const int count = static_cast<int>(run.rows.size());
    out += "<svg class=\"spark\" viewBox=\"0 0 ";
    // A viewBox of width 0 turns off the drawing of the element, so a run without rows still gets
    // one unit.
    append_int(out, count > 0 ? count : 1);
    out += ' ';
    append_int(out, SPARK_HEIGHT);
    // The grid of days by 40 units is stretched to whatever size the stylesheet gives, differently
    // across and up. That is why each stroke below is marked non-scaling: otherwise its thickness
    // would be distorted with the grid.
    out += "\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"soil water of ";
    // The label goes into an attribute as it is, so the caller must pass it already escaped, as
    // table_row does.
    out += label;
    out += "\"><rect width=\"100%\" height=\"100%\" fill=\"#f4f4f4\"/>";
    // Heights in SVG grow downwards, so the fraction is turned over: 1 lands at 0, 0.75 at 40 x
    // 0.25 = 10, and 0 at the bottom, 40.
    auto y_of = [](double fraction) { return SPARK_HEIGHT * (1.0 - fraction); };
    // Each stretch of days with soil water is one line.
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const DayRow& row = run.rows[static_cast<std::size_t>(i)];
        // A day without soil water ends the line instead of being bridged. With water on rows 0 to
        // 2 and 4 to 5, row 3 closes a line of three points and row 4 starts a second one; `open`
        // tells whether a points list is still waiting for its closing quote.
        if (!row.has_water) {
            if (open) out += "\"/>";
            open = false;
            continue;
        }
        out += open ? " "
                    : "<polyline fill=\"none\" stroke=\"#33691e\" stroke-width=\"1.5\" "
                      "vector-effect=\"non-scaling-stroke\" points=\"";
        open = true;
        append_int(out, i);
        out += ',';
        append_fixed(out, y_of(row.shown), 1);
    }
    // A line that runs up to the last row has not been closed by the loop; without this the
    // trigger line's markup would fall inside its points list.
    if (open) out += "\"/>";
    out += "<line x1=\"0\" x2=\"100%\" y1=\"";
    append_fixed(out, y_of(run.outlook.trigger), 1);
    out += "\" y2=\"";
    append_fixed(out, y_of(run.outlook.trigger), 1);
    out += "\" stroke=\"#c80000\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>";
    // Finds the row of the date and draws a full-height line at its index, the same x the curve
    // uses for that day. A date that no row has, such as a refill day of 0, draws nothing, so the
    // calls need no test of their own.
    auto mark = [&](int32_t date, const char* colour) {
        for (int i = 0; i < count; ++i)
            if (run.rows[static_cast<std::size_t>(i)].date == date) {
                out += "<line y1=\"0\" y2=\"";
                append_int(out, SPARK_HEIGHT);
                out += "\" x1=\"";
                append_int(out, i);
                out += "\" x2=\"";
                append_int(out, i);
                out += "\" stroke=\"";
                out += colour;
                out += "\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>";
            }
    };
    // Later elements are painted over earlier ones, so when the refill falls on today the red line
    // is the one seen.
    mark(run.today, "#333");
    mark(run.outlook.refill_day, "#c80000");
    out += "</svg>";
}

// Appends one run to the farm table. The number is the run's place in the urgency order and forms
// the link "#field-3", which works only if field_section gets the same number for the same run.
// The data-label values are printed by the stylesheet on narrow screens, where the heading row is
// hidden, so they should follow the headings in report_html.
void table_row(std::string& out, const SeasonRun& run, int number) {
    const Outlook& o = run.outlook;
    // Escaped once here because it serves twice, as the link's text and in the small chart's
    // label.
    const std::string label = html(field_label(run.field, run.path));
    const std::string flag = weather_flag(run.outlook);
    out += "<tr class=\"";
    out += status_class(o.status);
    out += "\" data-file=\"";
    html_text(out, run.path);
    out += "\" data-status=\"";
    out += status_name(o.status);
    out += "\">\n<td class=\"num\">";
    append_int(out, number);
    out += "</td><td data-label=\"Field\" class=\"name\"><a href=\"#field-";
    append_int(out, number);
    out += "\">";
    out += label;
    out += "</a>";
    if (!run.field.empty()) {
        out += "<br><span class=\"file\">";
        html_text(out, run.path);
        out += "</span>";
    }
    out += "</td><td data-label=\"Status\" class=\"sentence\"><span class=\"status\">";
    out += status_name(o.status);
    out += "</span><br>";
    html_text(out, outlook_sentence(o));
    out += "</td><td data-label=\"Due\" class=\"nowrap\">";
    out += o.refill_day ? iso_date(o.refill_day) : "-";
    out += "</td><td data-label=\"Refill\" class=\"refill\">";
    out += refill_text(o);
    // Tested first so that a season with no system, or with nothing due, gets no stray line break
    // and empty span.
    if (const std::string system = system_text(o); !system.empty()) {
        out += "<br><span class=\"system\">";
        html_text(out, system);
        out += "</span>";
    }
    out += "</td><td data-label=\"Flags\" class=\"flags\">";
    if (flag.empty()) {
        out += '-';
    } else {
        out += "<span class=\"flag\">";
        html_text(out, flag);
        out += "</span>";
    }
    out += "</td><td data-label=\"Soil water\">";
    if (run.rows.empty())
        out += '-';
    else
        spark_chart(out, run, label);
    out += "</td></tr>\n";
}

// An inline SVG element from an SVG document: its XML declaration dropped.
void inline_svg(std::string& out, const std::string& document) {
    // Looks for the opening svg tag and copies from there, since an XML declaration may stand only
    // at the very start of a document. When the tag is not found the start becomes the document's
    // size, which appends nothing; passing npos to append would throw.
    const std::size_t start = document.find("<svg");
    out.append(document, start == std::string::npos ? document.size() : start);
}

// Appends one field's details, its full chart and its table of settings. False means the chart
// could not be drawn, and `out` then ends in the middle of an open section, so the caller has to
// drop the whole string. A run without rows skips the chart and cannot fail.
bool field_section(std::string& out, const SeasonRun& run, int number, std::string* reason) {
    const Outlook& o = run.outlook;
    out += "<section class=\"field\" id=\"field-";
    append_int(out, number);
    out += "\">\n<h2>";
    append_int(out, number);
    out += ". ";
    html_text(out, field_label(run.field, run.path));
    out += "</h2>\n<dl>\n<dt>File</dt><dd>";
    html_text(out, run.path);
    out += "</dd>\n<dt>Site</dt><dd>";
    html_text(out, run.site);
    out += "</dd>\n<dt>Soil</dt><dd>";
    html_text(out, run.soil);
    out += "</dd>\n<dt>Planted</dt><dd>";
    out += iso_date(run.planting);
    out += "</dd>\n<dt>Outlook</dt><dd>";
    html_text(out, outlook_sentence(o));
    if (const std::string system = system_text(o); !system.empty()) {
        out += "</dd>\n<dt>Irrigation</dt><dd>";
        html_text(out, system);
    }
    out += "</dd>\n<dt>Last observed</dt><dd>";
    out += o.last_observed ? iso_date(o.last_observed) : "none";
    if (weather_stale(o)) {
        out += " <span class=\"flag\">(";
        html_text(out, weather_flag(o));
        out += ")</span>";
    }
    out += "</dd>\n";
    // A season that cannot run has no results to sum up, so both this entry and the settings table
    // further down are left out for it.
    if (o.status != OutlookStatus::CANNOT_RUN) {
        out += "<dt>Season so far</dt><dd>";
        html_text(out, season_so_far_text(o));
        out += "</dd>\n";
    }
    out += "</dl>\n";
    if (!run.rows.empty()) {
        const std::string svg =
            chart_bytes(run, ChartFormat::SVG, CHART_WIDTH, CHART_HEIGHT, reason);
        if (svg.empty()) return false;
        out += "<div class=\"chart\">";
        inline_svg(out, svg);
        out += "</div>\n";
    }
    if (o.scenarios && o.status != OutlookStatus::CANNOT_RUN) {
        out += "<table class=\"settings\">\n<caption>";
        html_text(out, scenario_text(o));
        out += "</caption>\n<thead><tr><th scope=\"col\">Prediction setting</th>"
               "<th scope=\"col\">Due</th></tr></thead>\n<tbody>\n";
        // The index k ties three things together: the setting, its due day in scenario_due, and
        // the earliest and latest marks, which are indexes into the same order. A due day of 0
        // means no refill by the year's end.
        for (int k = 0; k < SETTING_COUNT; ++k) {
            out += "<tr><td>";
            out += setting_name(PREDICTION_SETTINGS[k]);
            // Two separate tests, so that a setting which is both the earliest and the latest
            // carries both marks.
            if (k == o.earliest) out += " (earliest)";
            if (k == o.latest) out += " (latest)";
            out += "</td><td class=\"nowrap\">";
            out += o.scenario_due[k] ? iso_date(o.scenario_due[k]) : outlook_msg::NONE_BY_YEAR_END;
            out += "</td></tr>\n";
        }
        out += "</tbody></table>\n";
    }
    out += "</section>\n";
    return true;
}

} // namespace

// A page is made even for an empty list of runs ("0 fields"), so an empty string can only mean
// failure.
std::string report_html(const std::vector<SeasonRun>& runs, int32_t today, std::string* reason) {
    // Holds indexes into `runs`, which itself is not reordered. With the order 2, 0, 1 the third
    // run becomes row 1 and section "field-1".
    const std::vector<std::size_t> order = urgency_order(field_ranks(runs));

    std::string out;
    // A rough size that spares repeated growth: ten fields reserve 408,192 bytes. It is no limit,
    // as a longer page simply makes the string grow.
    out.reserve(runs.size() * 40000 + 8192);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>Farm report, ";
    out += iso_date(today);
    out += "</title>\n<style>";
    out += STYLE;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>Farm report</h1>\n<p>Today ";
    out += iso_date(today);
    out += ": ";
    append_int(out, static_cast<long long>(runs.size()));
    out += runs.size() == 1 ? " field" : " fields";
    // The count of each status, in the order of the table.
    for (OutlookStatus status :
         {OutlookStatus::CANNOT_RUN, OutlookStatus::OVERDUE, OutlookStatus::DUE,
          OutlookStatus::NOT_DUE, OutlookStatus::NOT_PLANTED, OutlookStatus::SEASON_OVER}) {
        // Each comparison adds 0 or 1. A status no field has is skipped, giving a line such as "5
        // fields, 1 overdue, 4 not due". The list of statuses is written out by hand, so a new one
        // must be added to it or its fields go uncounted here.
        long long n = 0;
        for (const SeasonRun& run : runs) n += run.outlook.status == status;
        if (!n) continue;
        out += ", ";
        append_int(out, n);
        out += ' ';
        out += status_name(status);
    }
    out += ".</p>\n</header>\n<main>\n<h2>Fields by urgency</h2>\n"
           "<table class=\"farm\">\n<thead><tr><th scope=\"col\" class=\"num\">#</th>"
           "<th scope=\"col\">Field</th><th scope=\"col\">Status</th><th scope=\"col\">Due</th>"
           "<th scope=\"col\">Refill</th><th scope=\"col\">Flags</th>"
           "<th scope=\"col\">Soil water</th></tr></thead>\n<tbody>\n";
    for (std::size_t n = 0; n < order.size(); ++n)
        table_row(out, runs[order[n]], static_cast<int>(n + 1));
    out += "</tbody>\n</table>\n";
    // Same order and numbers as the table above, as the links require. One failed chart gives up
    // the page rather than leaving that field out unnoticed.
    for (std::size_t n = 0; n < order.size(); ++n)
        if (!field_section(out, runs[order[n]], static_cast<int>(n + 1), reason)) return {};
    out += "</main>\n</body>\n</html>\n";
    return out;
}

int write_report(const char* path, const std::vector<SeasonRun>& runs, int32_t today) {
    std::string reason;
    const std::string page = report_html(runs, today, &reason);
    // With an empty page the save is not attempted, so a file already at `path` stays as it was.
    // Both kinds of failure leave their explanation in the same `reason`, which the message then
    // shows.
    if (!page.empty() && save_file(path, page, &reason) == SaveResult::SAVED) return 1;
    show_errorf(msg::RUNNER_REPORT_FAILED, path, reason.c_str());
    return 0;
}
