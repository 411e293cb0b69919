#pragma once

#include "model/FileChooser.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

// The open panel of the windows: Qt's own file dialog (never the desktop's native one, which
// nests an event loop and hangs without a desktop portal), shown without blocking and tied to
// the window that asked, with the request's message above the file list and its prompt on the
// accept button.
class DialogFileChooser final : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* window);

    void choose(const FileChooserRequest& request,
                std::function<void(std::optional<QString> path)> done) override;

    // The panel open now, if any.
    QFileDialog* openDialog() const { return dialog; }

private:
    QPointer<QWidget> window;
    QPointer<QFileDialog> dialog;
};
