/*
 * Draws a picture's items through a QPainter, either into a rectangle of the caller's painter or
 * onto a PDF page held in memory. Integer coordinates name whole pixels: pixel (x, y) is the
 * square from there to (x + 1, y + 1), and lines and figures are placed to cover those squares at
 * any scale. PaintVectorPicture sets the clip, scale and antialiasing, then hands each item to the
 * Paint overload for its type. EncodePdf calls it at a scale of one.
 */
#include "platform/host/qt/qt_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>

#include <memory>
#include <type_traits>
#include <variant>

#include "base/i18n.h"

namespace {

constexpr int kPdfResolution = 96;  // pixels per inch, as on a screen

QColor ColourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A stroke one unit wide along pixel centres covers the pixels exactly: x = 3 gives 3.5, and the
// stroke spans 3 to 4.
QPointF Centre(VectorPoint p) { return QPointF(p.x + 0.5, p.y + 0.5); }

QPen StrokeOf(COLORREF c, Qt::PenCapStyle cap) {
    QPen pen(ColourOf(c), 1.0, Qt::SolidLine, cap, Qt::RoundJoin);
    // The width is in picture pixels and grows with the painter's scale; a cosmetic pen would stay
    // one device pixel wide.
    pen.setCosmetic(false);
    return pen;
}

void Paint(QPainter& p, const VectorPolyline& line) {
    if (line.points.empty()) return;
    if (line.points.size() == 1) {
        p.fillRect(QRectF(line.points[0].x, line.points[0].y, 1, 1), ColourOf(line.color));
        return;
    }
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.points.size()));
    for (const VectorPoint& point : line.points) polygon << Centre(point);
    // The square cap adds half a pixel at each end, so a line from x = 2 to 5 runs from 2 to 6 and
    // covers both end pixels whole.
    p.setPen(StrokeOf(line.color, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(polygon);
}

void Paint(QPainter& p, const VectorDots& dots) {
    if (dots.count <= 0) return;
    // From the first dot's near edge to the last one's far edge: 4 dots at step 3 give 3 * 3 + 1 =
    // 10, with dots at 0, 3, 6 and 9.
    const double length = static_cast<double>(dots.step) * (dots.count - 1) + 1;
    QPen pen = StrokeOf(dots.color, Qt::FlatCap);
    // Dash lengths count in pen widths, here one pixel: one on, step - 1 off. At step 1 the dots
    // touch and the line stays solid. Flat caps keep the dots from spreading into the gaps.
    if (dots.step > 1) pen.setDashPattern({1.0, static_cast<qreal>(dots.step - 1)});
    p.setPen(pen);
    const QPointF from = dots.vertical ? QPointF(dots.start.x + 0.5, dots.start.y)
                                       : QPointF(dots.start.x, dots.start.y + 0.5);
    const QPointF to = dots.vertical ? from + QPointF(0, length) : from + QPointF(length, 0);
    p.drawLine(from, to);
}

void Paint(QPainter& p, const VectorPixels& pixels) {
    QPainterPath path;
    for (const VectorPoint& point : pixels.points) path.addRect(point.x, point.y, 1, 1);
    p.fillPath(path, ColourOf(pixels.color));
}

void Paint(QPainter& p, const VectorFigure& f) {
    const double w = f.box.right - f.box.left, h = f.box.bottom - f.box.top;
    if (w <= 0 || h <= 0 || (!f.filled && !f.outlined)) return;
    const QRectF box(f.box.left, f.box.top, w, h);
    // The outline lies inside the box; a box one pixel across is all outline.
    if (f.outlined && (w < 2 || h < 2)) {
        // The half-pixel inset used below would leave such a box with no width or height, so it is
        // filled in the outline's colour.
        p.setPen(Qt::NoPen);
        p.setBrush(ColourOf(f.outline));
        if (f.ellipse)
            p.drawEllipse(box);
        else
            p.drawRect(box);
        return;
    }
    p.setBrush(f.filled ? QBrush(ColourOf(f.fill)) : QBrush(Qt::NoBrush));
    if (f.outlined) {
        p.setPen(StrokeOf(f.outline, Qt::SquareCap));
        // Half a pixel in on each side, the stroke's outer edge meets the box: for 0 to 10 the
        // path runs from 0.5 to 9.5.
        const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
        if (f.ellipse)
            p.drawEllipse(inner);
        else
            p.drawRect(inner);
    } else {
        p.setPen(Qt::NoPen);
        if (f.ellipse)
            p.drawEllipse(box);
        else
            p.drawRect(box);
    }
}

void Paint(QPainter& p, const VectorImage& image) {
    if (image.width <= 0 || image.height <= 0) return;
    QImage pixels(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // The source rows are packed without padding, top row first, so pixels must hold width *
        // height entries. The cast keeps the product from overflowing int.
        const COLORREF* in = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x)
            out[x] = qRgb(GetRValue(in[x]), GetGValue(in[x]), GetBValue(in[x]));
    }
    // Pixels stay pixels, however large the page makes them.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(image.left, image.top, image.width, image.height), pixels);
}

void Paint(QPainter& p, const VectorText& text) {
    QPainterPath path;
    // Overlapping contours that run the same way stay filled; the default odd-even rule would cut
    // holes where they cross.
    path.setFillRule(Qt::WindingFill);
    for (const VectorPathStep& s : text.outline) {
        switch (s.kind) {
            case VectorPathStep::kMove: path.moveTo(s.x[0], s.y[0]); break;
            case VectorPathStep::kLine: path.lineTo(s.x[0], s.y[0]); break;
            case VectorPathStep::kQuad: path.quadTo(s.x[0], s.y[0], s.x[1], s.y[1]); break;
            case VectorPathStep::kCubic:
                path.cubicTo(s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
                break;
            case VectorPathStep::kClose: path.closeSubpath(); break;
        }
    }
    p.fillPath(path, ColourOf(text.color));
}

}  // namespace

void PaintVectorPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target) {
    if (picture.width <= 0 || picture.height <= 0) return;
    painter.save();
    // The clip is in the caller's coordinates, so it must be set before the translation and
    // scaling.
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / picture.width, target.height() / picture.height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Items are painted in their stored order, later ones over earlier ones. Every type the
    // variant can hold needs a Paint overload.
    for (const VectorItem& item : picture.items)
        std::visit([&](const auto& figure) { Paint(painter, figure); }, item);
    painter.restore();
}

poltrax::Result<std::string> EncodePdf(const VectorPicture& picture) {
    const auto failed = [](const char* reason) {
        return poltrax::Failure{TrEn("write the PDF"), reason};
    };
    if (picture.width <= 0 || picture.height <= 0) return failed(TrEn("the picture is empty"));
    // Qt's painting needs an application object; the command line has none and no display.
    struct QuietQt {  // its notes about a desktop that is not there are none of the user's
        QtMessageHandler previous = nullptr;
        // Set only once a handler was replaced; otherwise the destructor would install null and
        // drop the handler of an application already running.
        bool on = false;
        ~QuietQt() {
            if (on) qInstallMessageHandler(previous);
        }
    } quiet;
    std::unique_ptr<QGuiApplication> own;  // goes before the quiet does
    if (QCoreApplication::instance() == nullptr) {
        quiet.previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        quiet.on = true;
        // Static because QGuiApplication keeps references to argc and argv.
        static int argc = 3;
        static char name[] = "poltrax", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        own = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Declared outside the block, so the painter, writer and buffer are gone before the bytes are
    // read.
    QByteArray out;
    {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Poltrax"));
        writer.setResolution(kPdfResolution);
        // 96 pixels make 72 points, so a picture 960 wide gets a page of 720 points. Portrait
        // keeps width and height as given, even for a wide picture.
        const QSizeF points(picture.width * 72.0 / kPdfResolution,
                            picture.height * 72.0 / kPdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) return failed(TrEn("the PDF writer did not start"));
        PaintVectorPicture(painter, picture, QRectF(0, 0, picture.width, picture.height));
        if (!painter.end()) return failed(TrEn("the PDF writer did not finish"));
    }
    if (out.isEmpty()) return failed(TrEn("the PDF writer wrote nothing"));
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}
