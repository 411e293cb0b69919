#include "windows/settings/LanguagePicker.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <QSignalBlocker>

LanguagePicker::LanguagePicker(DozelModel& model, QWidget* parent)
    : QComboBox(parent)
    , model(model) {
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItem(L10n::text("跟随系统"));
    for (const AppLanguage language : allAppLanguages)
        addItem(endonym(language));
    setMaxVisibleItems(count());
    connect(this, &QComboBox::activated, this,
            [this](int index) { this->model.selectLanguage(languageAt(index)); });
    refresh();
}

int LanguagePicker::indexOf(std::optional<AppLanguage> language) {
    if (!language)
        return 0;
    for (std::size_t i = 0; i < allAppLanguages.size(); ++i) {
        if (allAppLanguages[i] == *language)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::optional<AppLanguage> LanguagePicker::languageAt(int index) {
    if (index <= 0 || index > static_cast<int>(allAppLanguages.size()))
        return std::nullopt;
    return allAppLanguages[static_cast<std::size_t>(index - 1)];
}

void LanguagePicker::refresh() {
    const QString system = L10n::text("跟随系统");
    if (itemText(0) != system)
        setItemText(0, system);
    const QString title = L10n::text("界面语言");
    if (accessibleName() != title)
        setAccessibleName(title);
    const int index = indexOf(model.languageOverride());
    if (currentIndex() != index) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}
