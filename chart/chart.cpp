#include "chart/chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QBuffer>
#include <QSvgGenerator>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QColor OBSERVED_WATER(104, 159, 56);      // solid fill of days with data
const QColor PREDICTED_WATER(104, 159, 56, 80); // lighter fill of predicted days
const QColor FORECAST_WATER(104, 159, 56, 160); // forecast days, between the two
const QColor WATER_LINE(51, 105, 30);
const QColor RAIN(25, 118, 210, 210);
const QColor IRRIGATION(245, 124, 0, 220);
const QColor TRIGGER(200, 0, 0);
const QColor GRID(225, 225, 225);
const QColor AXIS(90, 90, 90);
const QColor RANGE(200, 0, 0, 60); // the nine settings' due days, along the date axis
const QColor READING(74, 20, 140);  // a measured soil-water reading

// A text of the chart from UTF-8: control characters and noncharacters,
// which neither an XML document nor a web page may hold and a painter would
// draw as boxes, become U+FFFD.
QString chart_text(const char* utf8) {
    QString text = QString::fromUtf8(utf8 ? utf8 : "");
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xFDD0 && u < 0xFDF0) || u >= 0xFFFE)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Text needs fonts, and fonts need a GUI application object; the runner has
// none, so one is made on first use, on the offscreen platform unless the
// user chose another. It lives until the process ends.
QCoreApplication* ensure_gui_application() {
    if (QCoreApplication::instance()) return QCoreApplication::instance();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dewlet";
    static char* argv[] = {name, nullptr};
    // Qt's notes about the environment (no runtime folder, no display) would
    // only clutter a program's output; its errors still reach standard error.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    // Qt takes the user's locale; the program's own numbers keep the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

// The right axis: at most five steps of 2.5, 5 or 10 times a power of ten,
// reaching above the wettest day (and to at least `least`, one inch).
void water_scale(double wettest, double least, double* top, double* step) {
    const double want = std::max(wettest * 1.05, least);
    *step = 0.25;
    for (double power = 0.1; *step * 5 < want; power *= 10)
        for (double m : {2.5, 5.0, 10.0})
            if (*step * 5 < want) *step = m * power;
    *top = std::ceil(want / *step - 1e-9) * *step;
}

QString short_month(int month) {
    return QString::fromLatin1(MONTHS[std::clamp(month, 1, 12) - 1]);
}

// Where everything goes, worked out once from the picture's size and the font.
struct Layout {
    int width; // picture, pixels
    int height;
    double line;       // text line height, pixels
    QRectF plot;       // the plotting area
    int days;          // rows drawn
    double day_width;  // pixels per day
    double water_top;  // right axis top, in the axis's unit
    double water_step; // right axis step, likewise
};

double x_of(const Layout& l, int row) {
    return l.plot.left() + row * l.day_width;
}
double y_of_fraction(const Layout& l, double f) {
    return l.plot.bottom() - f * l.plot.height();
}
double height_of_amount(const Layout& l, double amount) {
    return amount / l.water_top * l.plot.height();
}

const ChartDay& row_at(const ChartSeason& run, int i) {
    return run.days[i];
}

void text(QPainter& p, double x, double y, const QString& s, Qt::Alignment align) {
    // A box around the anchor, wide enough for any label, aligned as asked.
    const QRectF box(x - 500, y - 500, 1000, 1000);
    QRectF placed = box;
    if (align & Qt::AlignLeft) placed.setLeft(x);
    if (align & Qt::AlignRight) placed.setRight(x);
    p.drawText(placed, static_cast<int>(align), s);
}

void rotated_text(QPainter& p, double x, double y, double angle, const QString& s) {
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    text(p, 0, 0, s, Qt::AlignCenter);
    p.restore();
}

QString trigger_label(const ChartSeason& run) {
    return QString::fromUtf8(run.trigger_label ? run.trigger_label : "");
}

Layout make_layout(QPainter& p, const ChartSeason& run, int width, int height) {
    Layout l{};
    l.width = width;
    l.height = height;
    QFont font = p.font();
    font.setPixelSize(std::clamp(height / 40, 9, 40));
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    l.line = metrics.height();
    const double left = metrics.horizontalAdvance("100") + l.line * 2;
    const double right = metrics.horizontalAdvance("0.25") + l.line * 2;
    l.plot = QRectF(left, l.line * 3.5, width - left - right, height - l.line * 6.5);
    l.days = std::max(run.day_count, 0);
    l.day_width = l.days > 0 ? l.plot.width() / l.days : l.plot.width();
    double wettest = 0.0;
    for (int i = 0; i < l.days; ++i) {
        const ChartDay& row = row_at(run, i);
        const double rain = std::isfinite(row.rain) ? std::max(row.rain, 0.0f) : 0.0;
        const double irr = std::isfinite(row.irr) ? std::max(row.irr, 0.0f) : 0.0;
        const double planned = std::isfinite(row.planned) ? std::max(row.planned, 0.0f) : 0.0;
        wettest = std::max(wettest, rain + irr + planned);
    }
    water_scale(wettest, run.amount_least, &l.water_top, &l.water_step);
    return l;
}

void draw_grid_and_axes(QPainter& p, const Layout& l, const ChartSeason& run) {
    p.setPen(QPen(GRID, 1));
    for (int pct = 0; pct <= 100; pct += 20) {
        const double y = y_of_fraction(l, pct / 100.0);
        p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
    }
    p.setPen(QPen(AXIS, 1));
    const double tick = l.line * 0.3;
    for (int pct = 0; pct <= 100; pct += 20) {
        const double y = y_of_fraction(l, pct / 100.0);
        p.drawLine(QPointF(l.plot.left() - tick, y), QPointF(l.plot.left(), y));
        text(p, l.plot.left() - tick * 2, y, QString::number(pct),
             Qt::AlignRight | Qt::AlignVCenter);
    }
    for (double amount = 0.0; amount <= l.water_top + 1e-9; amount += l.water_step) {
        const double y = l.plot.bottom() - height_of_amount(l, amount);
        p.drawLine(QPointF(l.plot.right(), y), QPointF(l.plot.right() + tick, y));
        text(p, l.plot.right() + tick * 2, y, QString::number(amount, 'g', 5),
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A month's first day gets a tick, and its name when there is room.
    double last_label = -1e9;
    const double label_width = l.line * 2.5;
    for (int i = 0; i < l.days; ++i) {
        const ChartDay& row = row_at(run, i);
        if (row.day != 1 && i != 0) continue;
        const double x = x_of(l, i);
        p.drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + tick));
        if (x - last_label >= label_width) {
            text(p, x, l.plot.bottom() + tick + l.line * 0.5, short_month(row.month),
                 Qt::AlignLeft | Qt::AlignVCenter);
            last_label = x;
        }
    }
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.plot);

    text(p, l.plot.center().x(), l.plot.bottom() + l.line * 2,
         QStringLiteral("Date (%1)").arg(run.year), Qt::AlignCenter);
    rotated_text(p, l.line * 0.7, l.plot.center().y(), -90,
                 QStringLiteral("Soil water (% of available water)"));
    rotated_text(p, l.width - l.line * 0.7, l.plot.center().y(), 90,
                 QString::fromUtf8(run.amount_axis));
}

// The fill of a day's soil water: observed, forecast or predicted.
QColor water_fill(const ChartDay& day) {
    return day.observed ? OBSERVED_WATER : day.forecast ? FORECAST_WATER : PREDICTED_WATER;
}

// The soil water as a stepped area, one polygon per run of days of one kind
// (one polygon has no seams between its days), and a line through the days'
// middles, broken where a day has no value.
void draw_soil_water(QPainter& p, const Layout& l, const ChartSeason& run) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < l.days;) {
        if (!row_at(run, i).has_water) {
            ++i;
            continue;
        }
        const QColor fill = water_fill(row_at(run, i));
        QPolygonF area;
        area << QPointF(x_of(l, i), l.plot.bottom());
        for (; i < l.days && row_at(run, i).has_water && water_fill(row_at(run, i)) == fill; ++i) {
            const double y = y_of_fraction(l, row_at(run, i).water);
            area << QPointF(x_of(l, i), y) << QPointF(x_of(l, i + 1), y);
        }
        area << QPointF(x_of(l, i), l.plot.bottom());
        p.setBrush(fill);
        p.drawPolygon(area);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WATER_LINE, std::max(1.5, l.height / 300.0)));
    QPolygonF line;
    for (int i = 0; i <= l.days; ++i) {
        if (i < l.days && row_at(run, i).has_water) {
            line << QPointF(x_of(l, i) + l.day_width / 2, y_of_fraction(l, row_at(run, i).water));
        } else if (!line.isEmpty()) {
            p.drawPolyline(line);
            line.clear();
        }
    }
}

// The days a soil-water reading set the water: a point on the water line.
void draw_readings(QPainter& p, const Layout& l, const ChartSeason& run) {
    const double radius = std::max(3.0, l.line * 0.3);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(READING);
    for (int i = 0; i < l.days; ++i) {
        const ChartDay& row = row_at(run, i);
        if (!row.reading || !row.has_water) continue;
        p.drawEllipse(QPointF(x_of(l, i) + l.day_width / 2, y_of_fraction(l, row.water)), radius,
                      radius);
    }
    p.setBrush(Qt::NoBrush);
}

bool has_readings(const ChartSeason& run) {
    for (int i = 0; i < run.day_count; ++i)
        if (run.days[i].reading) return true;
    return false;
}

// Rain with the day's irrigation stacked on it, on the right axis.
void draw_bars(QPainter& p, const Layout& l, const ChartSeason& run) {
    const double bar = std::max(l.day_width * 0.8, 2.0);
    for (int i = 0; i < l.days; ++i) {
        const ChartDay& row = row_at(run, i);
        const double x = x_of(l, i) + (l.day_width - bar) / 2;
        double base = l.plot.bottom();
        const float amounts[2] = {row.rain, row.irr};
        const QColor colours[2] = {RAIN, IRRIGATION};
        for (int k = 0; k < 2; ++k) {
            if (!std::isfinite(amounts[k]) || amounts[k] <= 0.0f) continue;
            const double h = height_of_amount(l, std::min<double>(amounts[k], l.water_top));
            p.fillRect(QRectF(x, base - h, bar, h), colours[k]);
            base -= h;
        }
        // A planned irrigation: an outline on top, so what is entered stays solid.
        if (std::isfinite(row.planned) && row.planned > 0.0f) {
            const double h = height_of_amount(l, std::min<double>(row.planned, l.water_top));
            p.setPen(QPen(IRRIGATION, std::max(1.5, l.height / 300.0)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(x, base - h, bar, h));
        }
    }
}

void draw_day_line(QPainter& p, const Layout& l, double x, const QPen& pen, double label_line,
                   const QString& label) {
    p.setPen(pen);
    p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
    p.setPen(pen.color());
    // The label goes right of the line, or left of it where it would pass the
    // plot's right edge (a day late in the year).
    const double gap = l.line * 0.3;
    const bool room_right = x + gap + p.fontMetrics().horizontalAdvance(label) <= l.plot.right();
    text(p, room_right ? x + gap : x - gap, l.plot.top() + l.line * label_line, label,
         (room_right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void draw_markers(QPainter& p, const Layout& l, const ChartSeason& run) {
    const double y = y_of_fraction(l, std::clamp(static_cast<double>(run.trigger), 0.0, 1.0));
    p.setPen(QPen(TRIGGER, std::max(1.5, l.height / 300.0), Qt::DashLine));
    p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
    text(p, l.plot.right() - l.line * 0.3, y - l.line * 0.6, trigger_label(run),
         Qt::AlignRight | Qt::AlignVCenter);
    const auto middle = [&l](int i) { return x_of(l, i) + l.day_width / 2; };
    if (run.today >= 0 && run.today < l.days)
        draw_day_line(p, l, middle(run.today), QPen(Qt::black, 1.5, Qt::DashLine), 0.6,
                      QStringLiteral("today"));
    if (run.due >= 0 && run.due < l.days)
        draw_day_line(p, l, middle(run.due), QPen(TRIGGER, 1.5, Qt::DotLine), 1.6,
                      QString::fromUtf8(run.due_label ? run.due_label : "due"));
}

// The due days of the nine prediction settings: a band along the date axis
// from the earliest to the latest, with its label above it.
void draw_range(QPainter& p, const Layout& l, const ChartSeason& run) {
    if (run.range_first < 0 || run.range_last < run.range_first || run.range_last >= l.days)
        return;
    const double left = x_of(l, run.range_first);
    const double right = x_of(l, run.range_last + 1);
    const double band = l.line * 0.45;
    p.fillRect(QRectF(left, l.plot.bottom() - band, right - left, band), RANGE);
    p.setPen(QPen(TRIGGER, 1.5));
    p.drawLine(QPointF(left, l.plot.bottom() - band), QPointF(right, l.plot.bottom() - band));
    const QString label = QString::fromUtf8(run.range_label ? run.range_label : "");
    const bool room_right = right + l.line * 12 < l.plot.right();
    text(p, room_right ? right + l.line * 0.3 : left - l.line * 0.3,
         l.plot.bottom() - band - l.line * 0.6, label,
         (room_right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void draw_title_and_legend(QPainter& p, const Layout& l, const ChartSeason& run) {
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.setPen(Qt::black);
    const QString title = chart_text(run.title);
    const QRectF box(l.line * 0.5, l.line * 0.3, l.width - l.line, l.line * 1.2);
    const QFontMetricsF title_metrics(bold, p.device());
    p.drawText(box, Qt::AlignCenter,
               title_metrics.elidedText(title, Qt::ElideRight, box.width()));
    p.restore();

    struct Entry {
        QColor colour;
        QString label;
        bool outline = false; // drawn as the planned irrigation's outline
    };
    const auto label = [](const char* text, const char* none) {
        return QString::fromUtf8(text ? text : none);
    };
    // Forecast and planned appear only on a chart that has them.
    bool forecast = false, planned = false;
    for (int i = 0; i < l.days; ++i) {
        forecast |= row_at(run, i).forecast;
        planned |= row_at(run, i).planned > 0.0f;
    }
    std::vector<Entry> entries = {{OBSERVED_WATER, label(run.observed_label, "observed")}};
    if (forecast) entries.push_back({FORECAST_WATER, QStringLiteral("forecast")});
    entries.push_back({PREDICTED_WATER, label(run.predicted_label, "predicted")});
    entries.push_back({RAIN, QStringLiteral("rain")});
    entries.push_back({IRRIGATION, QStringLiteral("irrigation")});
    if (planned) entries.push_back({IRRIGATION, QStringLiteral("planned"), true});
    entries.push_back({TRIGGER, trigger_label(run)});
    if (has_readings(run)) entries.push_back({READING, QStringLiteral("reading")});
    const QFontMetricsF metrics(p.font(), p.device());
    double total = 0;
    for (const Entry& e : entries) total += l.line * 1.6 + metrics.horizontalAdvance(e.label);
    double x = std::max(0.0, (l.width - total) / 2);
    const double y = l.line * 2.1;
    for (const Entry& e : entries) {
        const QRectF swatch(x, y - l.line * 0.35, l.line * 0.7, l.line * 0.7);
        if (e.outline) {
            p.setPen(QPen(e.colour, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(swatch);
        } else {
            p.fillRect(swatch, e.colour);
        }
        p.setPen(Qt::black);
        text(p, x + l.line * 0.9, y, e.label, Qt::AlignLeft | Qt::AlignVCenter);
        x += l.line * 1.6 + metrics.horizontalAdvance(e.label);
    }
}

// The one drawing routine behind both file formats.
void draw_chart(QPainter& p, const ChartSeason& run, int width, int height) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    const Layout l = make_layout(p, run, width, height);
    draw_grid_and_axes(p, l, run);
    draw_soil_water(p, l, run);
    draw_readings(p, l, run);
    draw_bars(p, l, run);
    draw_markers(p, l, run);
    draw_range(p, l, run);
    draw_title_and_legend(p, l, run);
}

// Draws the chart on an image of the chart's size.
bool draw_image(const ChartSeason& run, QImage& image) {
    QPainter painter;
    if (!painter.begin(&image)) return false; // the pixels are left as they were
    painter.fillRect(image.rect(), Qt::white);
    draw_chart(painter, run, image.width(), image.height());
    return painter.end();
}

QByteArray png_bytes(const ChartSeason& run, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    if (!draw_image(run, image)) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

QByteArray svg_bytes(const ChartSeason& run, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    // At 96 dots per inch the picture's physical size is width x height CSS pixels.
    svg.setResolution(96);
    // The generator writes both as they are: escaped here, so that a name
    // holding '<' or '&' keeps the document well-formed.
    svg.setTitle(chart_text(run.title).toHtmlEscaped());
    svg.setDescription(chart_text(run.description).toHtmlEscaped());
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    draw_chart(painter, run, width, height);
    return painter.end() ? bytes : QByteArray();
}

} // namespace

std::string draw_season_chart(const ChartSeason& season, ChartFormat format, int width,
                              int height) {
    if (width <= 0 || height <= 0) return {};
    ensure_gui_application();
    const QByteArray bytes = format == ChartFormat::SVG ? svg_bytes(season, width, height)
                                                        : png_bytes(season, width, height);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool draw_season_chart_pixels(const ChartSeason& season, int width, int height, uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    ensure_gui_application();
    // Drawn straight into the caller's pixels: Format_RGB32 is 0xFFRRGGBB a pixel.
    QImage image(reinterpret_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4,
                 QImage::Format_RGB32);
    return draw_image(season, image);
}

DrawSeasonChart dewlet_chart_drawer() {
    return &draw_season_chart;
}
