// Device contexts: text over an opaque band, icons and bitmaps, painted
// through a painter or recorded for tests.
#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "platform/internal.h"

namespace {

QColor to_color(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

// The context comes from paint_dc, which the dialog's paintEvent sets around WM_PAINT. Otherwise
// it is null, and the drawing calls here answer a null context with FALSE. rcPaint covers the
// whole widget, not just the part that needs painting.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!window || !paint) return nullptr;
    // Only inside WM_PAINT is there a surface to draw on.
    paint->hdc = window->paint_dc;
    const QSize size = window->widget ? window->widget->size() : QSize();
    paint->rcPaint = RECT{0, 0, size.width(), size.height()};
    return paint->hdc;
}

// Nothing to release: the context belongs to whoever set paint_dc.
void EndPaint(HWND, const PAINTSTRUCT*) {}

// Returns the colour replaced, so a caller can put it back afterwards; a null context gives 0.
COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (!dc) return 0;
    const COLORREF previous = dc->text_color;
    dc->text_color = color;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (!dc) return 0;
    const COLORREF previous = dc->back_color;
    dc->back_color = color;
    return previous;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    if (!dc || !text || length < 0) return FALSE;
    const QString string = qs(text, length);
    // Recording comes before the painter test, so a recorded context needs no painter.
    if (dc->record) {
        dc->record->push_back(
            DrawOp{DrawOp::Text, x, y, ss(string), dc->text_color, dc->back_color});
        return TRUE;
    }
    if (!dc->painter) return FALSE;
    const QFont font = system_font();
    const QFontMetrics metrics(font);
    // Blanks count: a run of them is a band of the background colour.
    const int bottom = std::max(y + metrics.height(), dc->row_bottom);
    dc->painter->fillRect(QRect(x, y, metrics.horizontalAdvance(string), bottom - y),
                          to_color(dc->back_color));
    dc->painter->setFont(font);
    dc->painter->setPen(to_color(dc->text_color));
    // drawText takes the baseline, while y is the top of the text, so the ascent is added.
    dc->painter->drawText(QPoint(x, y + metrics.ascent()), string);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (!dc || !icon) return FALSE;
    if (dc->record) {
        // An icon has no colours of its own to record, so both are 0.
        dc->record->push_back(DrawOp{DrawOp::Icon, x, y, icon->name, 0, 0});
        return TRUE;
    }
    if (!dc->painter) return FALSE;
    dc->painter->drawPixmap(x, y, icon->pixmap);
    return TRUE;
}

// The caller owns the returned bitmap and gives it back through DeleteObject. An unknown name or
// an image that does not load gives null.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    if (!instance || !instance->resources || !name) return nullptr;
    const ResourceTable* table = instance->resources;
    const ImageResource* image = find_image(table->bitmaps, table->bitmap_count, name);
    if (!image) return nullptr;
    QPixmap pixmap(qs(image->path));
    if (pixmap.isNull()) return nullptr;
    return new BitmapObject{image->name, pixmap};
}

BOOL GetBitmapSize(HBITMAP bitmap, int* width, int* height) {
    if (!bitmap) return FALSE;
    // Either pointer may be null when the caller wants only the other measure.
    if (width) *width = bitmap->pixmap.width();
    if (height) *height = bitmap->pixmap.height();
    return TRUE;
}

// Draws at the bitmap's own size with its top left corner at x, y; a recording keeps just the name
// and position.
BOOL DrawBitmap(HDC dc, int x, int y, HBITMAP bitmap) {
    if (!dc || !bitmap) return FALSE;
    if (dc->record) {
        dc->record->push_back(DrawOp{DrawOp::Bitmap, x, y, bitmap->name, 0, 0});
        return TRUE;
    }
    if (!dc->painter) return FALSE;
    dc->painter->drawPixmap(x, y, bitmap->pixmap);
    return TRUE;
}

// The handle must not be used after this, since the object behind it is freed.
BOOL DeleteObject(HBITMAP bitmap) {
    if (!bitmap) return FALSE;
    delete bitmap;
    return TRUE;
}
