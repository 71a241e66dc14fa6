// Printing the canvas: the desktop's print dialog with a preview, the picture as large as the
// page allows, square, with a thin line of caption under it. Qt's own dialog offers printing
// to a PDF file, so a desktop without a printer prints too.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

#include "base/i18n.h"
#include "platform/host/qt/qt_host_internal.h"
#include "platform/host/qt/qt_picture.h"

namespace qt_detail {

namespace {

constexpr qreal kCaptionPoints = 9;

void PaintPage(QPrinter& printer, const VectorPicture& picture, const QString& caption) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRectF page(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    QFont font = QGuiApplication::font();
    font.setPointSizeF(kCaptionPoints);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const qreal line = metrics.height();
    const qreal gap = line / 2;
    const qreal side = std::max<qreal>(0, std::min(page.width(), page.height() - line - gap));
    const QRectF target((page.width() - side) / 2, 0, side, side);
    PaintVectorPicture(painter, picture, target);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(target.left(), target.bottom() + gap, side, line),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption, Qt::ElideMiddle, side));
    painter.end();
}

}  // namespace

bool QtHost::print_picture(const VectorPicture& picture, const std::string& caption) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Poltrax"));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setWindowTitle(QString::fromUtf8(Tr("Drukuj rysunek")));
    dialog.setWindowModality(Qt::ApplicationModal);
    const QString text = FromUtf8(caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&picture, &text](QPrinter* to) { PaintPage(*to, picture, text); });
    const OwnLoop loop(own_loops_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qt_detail
