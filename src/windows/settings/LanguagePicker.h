#pragma once

#include "localization/AppLanguage.h"

#include <QComboBox>

#include <optional>

class DozelModel;

// The interface language menu: "System language" first, then every language by its own name in
// its own script. A choice goes to the model, which switches the language at once.
class LanguagePicker final : public QComboBox {
    Q_OBJECT

public:
    explicit LanguagePicker(DozelModel& model, QWidget* parent = nullptr);

    void refresh();

    // The menu entry of a choice and back; entry 0 follows the system.
    static int indexOf(std::optional<AppLanguage> language);
    static std::optional<AppLanguage> languageAt(int index);

    // How many columns of the monospaced face `text` takes (two for a wide letter).
    static int columns(const QString& text);

private:
    void fitContents();

    DozelModel& model;
};
