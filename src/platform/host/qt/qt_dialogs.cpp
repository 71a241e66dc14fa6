// The modal boxes and the file dialogs.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>

#include "base/i18n.h"
#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

// ---------------------------------------------------------------------------------------------
// Boxes and dialogs

int QtHost::message_box(const std::string& text, const std::string& caption, UINT style) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & 0xF0u) {
        case MB_ICONHAND: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
    }
    QMessageBox box(icon, FromUtf8(caption), FromUtf8(text), QMessageBox::NoButton, window_);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    int first_id = IDOK;
    int second_id = IDOK;
    switch (style & 0x0Fu) {
        case MB_YESNO:
            // With their access letters, as a desktop's own question boxes have them.
            first = box.addButton(FromUtf8(Tr("&Tak")), QMessageBox::YesRole);
            second = box.addButton(FromUtf8(Tr("&Nie")), QMessageBox::NoRole);
            first_id = IDYES;
            second_id = IDNO;
            break;
        case MB_OKCANCEL:
            first = box.addButton(FromUtf8(Tr("OK")), QMessageBox::AcceptRole);
            second = box.addButton(FromUtf8(Tr("Anuluj")), QMessageBox::RejectRole);
            first_id = IDOK;
            second_id = IDCANCEL;
            break;
        default:
            first = box.addButton(FromUtf8(Tr("OK")), QMessageBox::AcceptRole);
            first_id = IDOK;
            break;
    }
    box.setDefaultButton(first);
    box.setEscapeButton(second != nullptr ? second : first);
    const OwnLoop loop(own_loops_);
    box.exec();
    if (box.clickedButton() == first) return first_id;
    if (second != nullptr) return second_id;
    return first_id;
}

namespace {

QString QtPattern(const std::string& pattern) {
    // Qt separates patterns by spaces and takes "*.*" literally (names with a dot only).
    QStringList parts = FromUtf8(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
        if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

bool QtHost::file_dialog(FileDialogRequest& request) {
    // Every dialog makes its icons anew, and the style keeps the pixmaps drawn for them in the
    // pixmap cache under each new icon's key, never to be asked for again: some 20 KB a dialog,
    // up to the cache's limit of 10 MB. They go when the dialog does; what the style draws
    // later it draws again.
    struct DropDrawnPixmaps {
        ~DropDrawnPixmaps() { QPixmapCache::clear(); }
    } drop_drawn_pixmaps;
    QFileDialog dialog(window_);
    dialog.setWindowModality(Qt::ApplicationModal);
    QStringList filters;
    for (const auto& [description, pattern] : request.filters)
        filters << FromUtf8(description) + QStringLiteral(" (") + QtPattern(pattern) +
                       QLatin1Char(')');
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filter_index;
        dialog.selectNameFilter(filters[(index >= 1 && index <= filters.size()) ? index - 1 : 0]);
    }
    dialog.setDirectory(request.initial_dir.empty() ? QDir::currentPath()
                                                    : FromUtf8(request.initial_dir));
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.file_must_exist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    }
    if (!request.default_extension.empty()) {
        dialog.setDefaultSuffix(FromUtf8(request.default_extension));
        // A name typed without an extension takes the chosen type's, where the type has one.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request, filters](const QString& shown) {
                             QString suffix = FromUtf8(request.default_extension);
                             for (std::size_t i = 0; i < request.filters.size(); ++i) {
                                 if (shown != FromUtf8(request.filters[i].first) &&
                                     shown != filters[static_cast<qsizetype>(i)])
                                     continue;
                                 const QString pattern = FromUtf8(request.filters[i].second);
                                 if (pattern.startsWith(QLatin1String("*.")) &&
                                     pattern.indexOf(QLatin1Char('*'), 1) < 0 &&
                                     !pattern.contains(QLatin1Char(';')))
                                     suffix = pattern.mid(2);
                             }
                             dialog.setDefaultSuffix(suffix);
                         });
    }
    // Offered before the dialog is shown: once it is visible Qt no longer takes a name.
    if (!request.proposed_name.empty()) dialog.selectFile(FromUtf8(request.proposed_name));
    const OwnLoop loop(own_loops_);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    const QFileInfo file(chosen.first());
    if (request.path_must_exist && !file.absoluteDir().exists()) return false;
    request.chosen_path = file.absoluteFilePath().toStdString();
    // The dialog names the chosen filter by what it shows, the description alone.
    const QString shown = dialog.selectedNameFilter();
    for (std::size_t i = 0; i < request.filters.size(); ++i)
        if (shown == FromUtf8(request.filters[i].first) ||
            shown == filters[static_cast<qsizetype>(i)])
            request.filter_index = static_cast<int>(i) + 1;
    return true;
}

}  // namespace qt_detail
