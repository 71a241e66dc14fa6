// What the host shows around the client surface at the program's request: the status line
// below the client area, the mark over the surface, and the form dialog.

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "base/i18n.h"
#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

namespace {

constexpr int kColourBarWidth = 64;
constexpr int kColourBarHeight = 12;
// Drawn wider than the cross's arm so that its dark edge is wiped with it.
constexpr int kMarkMargin = 2;
// The cross: orange, a colour nothing of the field uses, over a dark edge so that it shows on
// white, on the grid, on the charges and on every shade of the map.
const QColor kMarkColour(255, 140, 0);
const QColor kMarkEdge(0, 0, 0);

QColor ColourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

ColourBar::ColourBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(kColourBarWidth, kColourBarHeight);
}

void ColourBar::SetColours(QColor low, QColor high) {
    low_ = low;
    high_ = high;
    update();
}

void ColourBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Inside a grey edge, one column per step, as the map's levels run evenly between its two
    // ends, the first and last columns the ends themselves.
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const int inside = width() - 2;
    for (int i = 0; i < inside; ++i) {
        const double t = inside > 1 ? static_cast<double>(i) / (inside - 1) : 0.0;
        const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
        painter.fillRect(1 + i, 1, 1, height() - 2,
                         QColor(mix(low_.red(), high_.red()), mix(low_.green(), high_.green()),
                                mix(low_.blue(), high_.blue())));
    }
}

// ---------------------------------------------------------------------------------------------
// The status line

void QtHost::MakeStatusBar() {
    QStatusBar* bar = window_->statusBar();
    bar->setSizeGripEnabled(true);
    status_text_ = new QLabel(bar);
    // Long figures are cut at the window's edge rather than widening the window.
    status_text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_text_->setTextFormat(Qt::PlainText);
    bar->addWidget(status_text_, 1);

    status_scale_ = new QWidget(bar);
    auto* row = new QHBoxLayout(status_scale_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    status_scale_label_ = new QLabel(status_scale_);
    status_scale_low_ = new QLabel(status_scale_);
    status_bar_colours_ = new ColourBar(status_scale_);
    status_scale_high_ = new QLabel(status_scale_);
    for (QLabel* label :
         {status_scale_label_.data(), status_scale_low_.data(), status_scale_high_.data()})
        label->setTextFormat(Qt::PlainText);
    row->addWidget(status_scale_label_);
    row->addWidget(status_scale_low_);
    row->addWidget(status_bar_colours_);
    row->addWidget(status_scale_high_);
    bar->addPermanentWidget(status_scale_);
    status_scale_->hide();

    // The window grows by the line, so that the client area keeps its size: FitFrame counts
    // the line in once the window manager has given the window its frame. A window not shown
    // yet is not resized here: the desktop would then take its place for the client area's
    // and put the frame above the screen's edge.
    status_height_ = bar->sizeHint().height();
    if (window_->isVisible()) GrowByStatusLine();
}

void QtHost::GrowByStatusLine() {
    if (status_grown_ || status_height_ == 0 || window_ == nullptr) return;
    status_grown_ = true;
    window_->resize(window_->width(), window_->height() + status_height_);
}

void QtHost::set_status_line(const StatusLine& line) {
    if (window_ == nullptr) return;
    if (status_text_ == nullptr)
        MakeStatusBar();
    else if (line == status_line_)
        return;
    status_line_ = line;
    QString text;
    for (const std::string& part : line.parts) {
        if (part.empty()) continue;
        if (!text.isEmpty()) text += QStringLiteral("  |  ");
        text += FromUtf8(part);
    }
    status_text_->setText(text);
    if (line.bar) {
        status_scale_label_->setText(FromUtf8(line.bar_label));
        status_scale_low_->setText(FromUtf8(line.bar_low));
        status_scale_high_->setText(FromUtf8(line.bar_high));
        status_bar_colours_->SetColours(ColourOf(line.bar_low_colour),
                                        ColourOf(line.bar_high_colour));
        status_scale_->show();
    } else {
        status_scale_->hide();
    }
}

// ---------------------------------------------------------------------------------------------
// The mark

QRect QtHost::MarkRect(const ClientMark& mark) const {
    const int reach = CLIENT_MARK_ARM + kMarkMargin;
    return QRect(mark.at.x - reach, mark.at.y - reach, 2 * reach + 1, 2 * reach + 1);
}

void QtHost::set_client_mark(const ClientMark& mark) {
    if (mark == mark_) return;
    if (client_ != nullptr && mark_.shown) client_->update(Zoomed(MarkRect(mark_)));
    mark_ = mark;
    if (client_ != nullptr && mark_.shown) client_->update(Zoomed(MarkRect(mark_)));
}

void QtHost::PaintMark(QPainter& painter, const QRect& area) const {
    if (!mark_.shown) return;
    const QRect clip = QRect(QPoint(mark_.clip.left, mark_.clip.top),
                             QPoint(mark_.clip.right - 1, mark_.clip.bottom - 1)) &
                       area;
    if (clip.isEmpty() || !clip.intersects(MarkRect(mark_))) return;
    painter.save();
    painter.setClipRect(clip);
    const int x = mark_.at.x, y = mark_.at.y, arm = CLIENT_MARK_ARM;
    // A diagonal cross, unlike the grid's and the axes' straight lines.
    const QLine strokes[2] = {QLine(x - arm, y - arm, x + arm, y + arm),
                              QLine(x - arm, y + arm, x + arm, y - arm)};
    painter.setPen(QPen(kMarkEdge, 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(strokes, 2);
    painter.setPen(QPen(kMarkColour, 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(strokes, 2);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// The form dialog

bool QtHost::form_dialog(FormDialogRequest& request) {
    QDialog dialog(window_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(FromUtf8(request.caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    std::vector<QLineEdit*> edits;
    for (const FormField& field : request.fields) {
        auto* edit = new QLineEdit(FromUtf8(field.text), &dialog);
        form->addRow(FromUtf8(field.label), edit);
        edits.push_back(edit);
    }
    QButtonGroup choices(&dialog);
    if (!request.choices.empty()) {
        auto* column = new QVBoxLayout();
        for (std::size_t i = 0; i < request.choices.size(); ++i) {
            auto* button = new QRadioButton(FromUtf8(request.choices[i]), &dialog);
            button->setChecked(static_cast<int>(i) == request.choice);
            choices.addButton(button, static_cast<int>(i));
            column->addWidget(button);
        }
        form->addRow(FromUtf8(request.choice_label), column);
    }
    auto* problems = new QLabel(&dialog);
    problems->setTextFormat(Qt::PlainText);
    problems->setWordWrap(true);
    problems->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problems);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(FromUtf8(Tr("OK")), QDialogButtonBox::AcceptRole);
    buttons->addButton(FromUtf8(Tr("Anuluj")), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const auto take_fields = [&] {
        for (std::size_t i = 0; i < edits.size(); ++i)
            request.fields[i].text = edits[i]->text().toStdString();
    };
    const auto recheck = [&] {
        take_fields();
        const std::vector<std::string> found =
            request.check ? request.check(request) : std::vector<std::string>{};
        QStringList lines;
        for (const std::string& line : found) lines << FromUtf8(line);
        problems->setText(lines.join(QLatin1Char('\n')));
        ok->setEnabled(found.empty());
    };
    for (QLineEdit* edit : edits) QObject::connect(edit, &QLineEdit::textEdited, &dialog, recheck);
    QObject::connect(&choices, &QButtonGroup::idToggled, &dialog, [&](int id, bool checked) {
        if (!checked || id == request.choice) return;
        take_fields();
        const int previous = request.choice;
        request.choice = id;
        if (request.choice_changed) request.choice_changed(request, previous);
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(FromUtf8(request.fields[i].text));
        recheck();
    });
    recheck();
    if (!edits.empty()) edits.front()->selectAll();

    const OwnLoop loop(own_loops_);
    if (dialog.exec() != QDialog::Accepted) return false;
    take_fields();
    return !request.check || request.check(request).empty();
}

}  // namespace qt_detail
