/*
 * Opens a non-modal file or folder panel and hands its outcome to a callback. choose returns as
 * soon as the panel is showing; the answer comes later through Qt signals, as a path or as
 * nullopt. A new request first dismisses the panel still open, and the pointer to a panel clears
 * itself when that panel is deleted.
 */
#include "windows/kit/DialogFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMimeDatabase>

#include <memory>

namespace {

// "Images (*.png *.jpg ...)" from the MIME types, so files are offered by their suffixes even
// where the MIME database lacks a type (HEIC on older systems).
QString nameFilter(const QStringList& mimeTypes) {
    QMimeDatabase database;
    QStringList patterns;
    for (const QString& name : mimeTypes) {
        const QMimeType type = database.mimeTypeForName(name);
        if (type.isValid()) {
            patterns << type.globPatterns();
        } else if (name.startsWith(QLatin1String("image/"))) {
            // Drops the six characters of "image/" and takes the subtype as the suffix: image/heic
            // gives *.heic. Unknown types outside image/ add nothing.
            patterns << QStringLiteral("*.") + name.mid(6);
        }
    }
    patterns.removeDuplicates();
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

DialogFileChooser::DialogFileChooser(QWidget* window)
    : window(window) {}

void DialogFileChooser::choose(const FileChooserRequest& request,
                               std::function<void(std::optional<QString> path)> done) {
    // An earlier caller still waiting gets its nullopt here, before the new panel is created.
    if (dialog)
        dialog->reject();
    auto* panel = new QFileDialog(window, request.prompt);
    dialog = panel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::NonModal);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setDirectory(QDir::home());
    if (request.kind == FileChooserRequest::Kind::folder) {
        panel->setFileMode(QFileDialog::Directory);
        panel->setOption(QFileDialog::ShowDirsOnly);
    } else {
        panel->setFileMode(QFileDialog::ExistingFile);
        if (!request.mimeTypes.isEmpty())
            panel->setNameFilter(nameFilter(request.mimeTypes));
    }
    panel->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.message.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
            auto* message = new QLabel(request.message);
            message->setWordWrap(true);
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    // Exactly one answer, whichever way the panel ends.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    const auto reply = [answer](std::optional<QString> path) {
        if (!*answer)
            return;
        // Emptied before the call, so a signal arriving while the callback runs finds nothing left
        // to call.
        auto once = std::exchange(*answer, {});
        once(std::move(path));
    };
    QObject::connect(panel, &QFileDialog::fileSelected, panel,
                     [reply](const QString& path) { reply(path); });
    // finished also follows a successful choice; fileSelected has answered by then, so this
    // nullopt counts only for a cancelled panel.
    QObject::connect(panel, &QDialog::finished, panel, [reply](int) { reply(std::nullopt); });
    // Covers a panel deleted along with its window, without finishing.
    QObject::connect(panel, &QObject::destroyed, [reply] { reply(std::nullopt); });
    panel->show();
}
