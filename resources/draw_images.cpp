// Draws the program's images into resources/images/ (run once, by hand:
// `draw_images OUTPUT_FOLDER`, under QT_QPA_PLATFORM=offscreen if there is no
// display). The PNGs it writes are kept in the tree and embedded by images.qrc.
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const QColor SUN_YELLOW(255, 204, 0);
const QColor SUN_EDGE(230, 140, 0);
const QColor CLOUD_LIGHT(236, 240, 245);
const QColor CLOUD_GREY(168, 176, 188);
const QColor CLOUD_DARK(96, 104, 118);
const QColor CLOUD_EDGE(70, 76, 88);
const QColor WATER_BLUE(30, 120, 220);
const QColor LEAF_GREEN(40, 150, 50);
const QColor SOIL_BROWN(140, 95, 50);

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A sun with rays filling `box` (rays reach the box's edge).
void draw_sun(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2.0;
    p.setPen(QPen(SUN_EDGE, std::max(1.0, r / 7.0), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4.0;
        p.drawLine(QPointF(c.x() + 0.62 * r * std::cos(a), c.y() + 0.62 * r * std::sin(a)),
                   QPointF(c.x() + 0.95 * r * std::cos(a), c.y() + 0.95 * r * std::sin(a)));
    }
    p.setPen(QPen(SUN_EDGE, std::max(1.0, r / 12.0)));
    p.setBrush(SUN_YELLOW);
    p.drawEllipse(c, 0.48 * r, 0.48 * r);
}

// A cloud of three puffs on a flat base, filling `box`.
void draw_cloud(QPainter& p, const QRectF& box, const QColor& fill, const QColor& edge) {
    const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
    QPainterPath path;
    path.addEllipse(QRectF(x, y + 0.35 * h, 0.45 * w, 0.65 * h));
    path.addEllipse(QRectF(x + 0.2 * w, y, 0.5 * w, 0.85 * h));
    path.addEllipse(QRectF(x + 0.5 * w, y + 0.25 * h, 0.5 * w, 0.75 * h));
    path.addRoundedRect(QRectF(x + 0.15 * w, y + 0.55 * h, 0.7 * w, 0.45 * h), 0.1 * h, 0.1 * h);
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(edge, std::max(1.0, h / 14.0)));
    p.setBrush(fill);
    p.drawPath(path.simplified());
}

// The five cloud covers, from clear to overcast, in a box of any size.
enum class Cover { Sunny, MostlySunny, MostlyCloudy, Cloudy, VeryCloudy };

void draw_cover(QPainter& p, const QRectF& box, Cover cover) {
    const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
    switch (cover) {
    case Cover::Sunny:
        draw_sun(p, box);
        break;
    case Cover::MostlySunny: // a large sun, a small cloud in front of its corner
        draw_sun(p, QRectF(x, y, 0.85 * w, 0.85 * h));
        draw_cloud(p, QRectF(x + 0.42 * w, y + 0.58 * h, 0.58 * w, 0.42 * h), CLOUD_LIGHT,
                   CLOUD_GREY.darker(130));
        break;
    case Cover::MostlyCloudy: // a sun peeping out behind a large cloud
        draw_sun(p, QRectF(x, y, 0.62 * w, 0.62 * h));
        draw_cloud(p, QRectF(x + 0.15 * w, y + 0.3 * h, 0.85 * w, 0.7 * h), CLOUD_LIGHT,
                   CLOUD_GREY.darker(140));
        break;
    case Cover::Cloudy: // two grey clouds, no sun
        draw_cloud(p, QRectF(x + 0.3 * w, y + 0.05 * h, 0.7 * w, 0.55 * h), CLOUD_LIGHT,
                   CLOUD_GREY.darker(140));
        draw_cloud(p, QRectF(x, y + 0.35 * h, 0.8 * w, 0.65 * h), CLOUD_GREY, CLOUD_EDGE);
        break;
    case Cover::VeryCloudy: // heavy dark clouds over the whole box
        draw_cloud(p, QRectF(x, y, 0.75 * w, 0.6 * h), CLOUD_GREY, CLOUD_EDGE);
        draw_cloud(p, QRectF(x + 0.2 * w, y + 0.3 * h, 0.8 * w, 0.7 * h), CLOUD_DARK,
                   CLOUD_EDGE.darker(150));
        break;
    }
}

// A radio-button icon: the cover over the whole 32 x 32 image.
QImage cover_icon(Cover cover) {
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw_cover(p, QRectF(1, 2, 30, 28), cover);
    return image;
}

// A list-row icon: the rows are 16 pixels high, so the picture keeps to the
// top 16 rows and the left 19 columns; the rest stays transparent.
QImage row_icon(Cover cover) {
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(0, 0, 19, 16);
    draw_cover(p, QRectF(0.5, 0.5, 18, 15), cover);
    return image;
}

// A thermometer: glass tube and bulb, filled with `liquid` up to `level` (0-1).
QImage thermometer_icon(const QColor& liquid, double level) {
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tube(12.5, 2.5, 7, 20);
    const QPointF bulb(16, 25);
    const QPen glass(QColor(60, 60, 70), 1.5);
    p.setPen(glass);
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, 3.5, 3.5);
    p.drawEllipse(bulb, 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(liquid);
    const double top = tube.bottom() - level * (tube.height() - 3);
    p.drawRect(QRectF(14.5, top, 3, 26 - top));
    p.drawEllipse(bulb, 4.2, 4.2);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(20.5, 6 + 4 * i), QPointF(23, 6 + 4 * i));
    return image;
}

// The program icon: a water drop over a row of young plants.
QImage program_icon() {
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(SOIL_BROWN);
    p.drawRoundedRect(QRectF(1, 25, 30, 6), 2, 2);
    p.setPen(QPen(LEAF_GREEN.darker(120), 1));
    p.setBrush(LEAF_GREEN);
    for (int i = 0; i < 4; ++i) {
        const double x = 5 + 7.3 * i;
        p.drawLine(QPointF(x, 25), QPointF(x, 20));
        p.drawEllipse(QRectF(x - 4, 18, 4, 3));
        p.drawEllipse(QRectF(x, 17, 4, 3));
    }
    QPainterPath drop;
    drop.moveTo(16, 1);
    drop.cubicTo(19, 6, 23, 9, 23, 13);
    drop.arcTo(QRectF(9, 6, 14, 14), 0, -180);
    drop.cubicTo(9, 9, 13, 6, 16, 1);
    QLinearGradient water(9, 1, 23, 20);
    water.setColorAt(0, QColor(120, 190, 255));
    water.setColorAt(1, WATER_BLUE);
    p.setPen(QPen(WATER_BLUE.darker(150), 1.2));
    p.setBrush(water);
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(12, 11, 3, 4));
    return image;
}

// The About picture, 550 x 330: a field under irrigation, the product name on
// top, and a plain band along the bottom where the OK button lies.
QImage about_picture() {
    const int width = 550, height = 330, horizon = 150, band = 266;
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(70, 140, 215));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(0, 0, width, horizon, sky);
    draw_sun(p, QRectF(450, 80, 64, 64));
    draw_cloud(p, QRectF(40, 90, 100, 44), CLOUD_LIGHT, CLOUD_GREY);

    // Crop rows running to a vanishing point on the horizon.
    p.fillRect(0, horizon, width, band - horizon, SOIL_BROWN);
    const QPointF vanish(275, horizon - 120);
    p.setPen(Qt::NoPen);
    p.setBrush(LEAF_GREEN);
    for (int i = -9; i <= 9; ++i) {
        const double x0 = 263 + i * 50.0, x1 = x0 + 24;
        QPolygonF row;
        row << QPointF(x0, band) << QPointF(x1, band);
        const double t = (horizon - vanish.y()) / (band - vanish.y());
        row << QPointF(vanish.x() + (x1 - vanish.x()) * t, horizon)
            << QPointF(vanish.x() + (x0 - vanish.x()) * t, horizon);
        p.drawPolygon(row);
    }
    p.fillRect(0, horizon - 4, width, 6, QColor(60, 120, 60));

    // An irrigation line on wheeled towers, spraying over the rows.
    const double pipe = 190;
    p.setPen(QPen(QColor(110, 110, 120), 4));
    p.drawLine(QPointF(20, pipe), QPointF(530, pipe));
    for (int x = 60; x < 530; x += 118) {
        p.setPen(QPen(QColor(90, 90, 100), 3));
        p.drawLine(QPointF(x, pipe), QPointF(x - 14, pipe + 46));
        p.drawLine(QPointF(x, pipe), QPointF(x + 14, pipe + 46));
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(x - 14, pipe + 48), 6, 6);
        p.drawEllipse(QPointF(x + 14, pipe + 48), 6, 6);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 200, 255), 1.5));
    for (int x = 30; x < 530; x += 20) {
        for (int k = -1; k <= 1; k += 2) {
            QPainterPath spray;
            spray.moveTo(x, pipe + 2);
            spray.quadTo(x + k * 6, pipe + 8, x + k * 9, pipe + 26);
            p.drawPath(spray);
        }
    }

    // The product name on a light panel in the sky.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    const QRectF panel(45, 16, 460, 58);
    p.drawRoundedRect(panel, 10, 10);
    QFont title("DejaVu Sans");
    title.setBold(true);
    title.setPixelSize(32);
    p.setFont(title);
    p.setPen(QColor(20, 70, 140));
    p.drawText(panel, Qt::AlignCenter, "Tavrick Water Balance");

    // The plain band: only text on its left, clear of the OK button.
    p.fillRect(0, band, width, height - band, QColor(238, 242, 232));
    p.fillRect(0, band, width, 3, QColor(60, 120, 60));
    QFont note("DejaVu Sans");
    note.setPixelSize(15);
    p.setFont(note);
    p.setPen(QColor(40, 60, 40));
    p.drawText(QRectF(20, band + 12, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "Soil water balance and irrigation scheduling");
    p.drawText(QRectF(20, band + 34, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "One field, one growing season");
    p.end();
    // 256 colours: the scene is dithered for its gradients, the band is not, so
    // that the corner under the OK button stays one plain colour.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QImage flat =
        image.convertToFormat(QImage::Format_Indexed8, indexed.colorTable(), Qt::ThresholdDither);
    for (int y = band; y < height; ++y)
        std::memcpy(indexed.scanLine(y), flat.constScanLine(y), width);
    return indexed;
}

bool save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + "/" + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = save(program_icon(), out, "generic_icon.png");
    ok &= save(about_picture(), out, "bitmap_1.png");

    ok &= save(row_icon(Cover::Sunny), out, "sun_i.png");
    ok &= save(row_icon(Cover::MostlySunny), out, "psun_i.png");
    ok &= save(row_icon(Cover::MostlyCloudy), out, "mcdy_i.png");
    ok &= save(row_icon(Cover::Cloudy), out, "cdy_i.png");
    ok &= save(row_icon(Cover::VeryCloudy), out, "vcdy_i.png");
    ok &= save(blank(32, 32), out, "undf_i.png"); // no cover given: nothing drawn

    ok &= save(cover_icon(Cover::Sunny), out, "sunny_icon.png");
    ok &= save(cover_icon(Cover::MostlySunny), out, "psunny_icon.png");
    ok &= save(cover_icon(Cover::MostlyCloudy), out, "mcloudy_icon.png");
    ok &= save(cover_icon(Cover::Cloudy), out, "cloudy_icon.png");
    ok &= save(cover_icon(Cover::VeryCloudy), out, "vcloudy_icon.png");
    ok &= save(thermometer_icon(QColor(220, 30, 30), 0.9), out, "hot_icon.png");
    ok &= save(thermometer_icon(QColor(240, 150, 30), 0.5), out, "mild_icon.png");
    ok &= save(thermometer_icon(QColor(30, 90, 230), 0.15), out, "cold_icon.png");
    return ok ? 0 : 1;
}
