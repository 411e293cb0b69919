#include "windows/settings/LanguagePicker.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <QSignalBlocker>

#include <algorithm>

LanguagePicker::LanguagePicker(DozelModel& model, QWidget* parent)
    : QComboBox(parent)
    , model(model) {
    setFocusPolicy(Qt::StrongFocus);
    // Sized by counting characters rather than by measuring every entry: measuring the Chinese,
    // Japanese and Korean names would load their large fallback face for the closed menu.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // That policy keeps room for an icon, and the entries have none.
    setIconSize(QSize(0, 0));
    addItem(L10n::text("跟随系统"));
    for (const AppLanguage language : allAppLanguages)
        addItem(endonym(language));
    fitContents();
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

int LanguagePicker::columns(const QString& text) {
    int count = 0;
    for (const QChar character : text)
        count += character.unicode() >= 0x1100 ? 2 : 1;
    return count;
}

void LanguagePicker::fitContents() {
    // The menu's face is monospaced in every script but the wide ones, whose letters take about
    // two columns: the widest entry's columns give the width its measure would.
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, columns(itemText(index)));
    setMinimumContentsLength(widest);
}

void LanguagePicker::refresh() {
    const QString system = L10n::text("跟随系统");
    if (itemText(0) != system) {
        setItemText(0, system);
        fitContents();
    }
    const QString title = L10n::text("界面语言");
    if (accessibleName() != title)
        setAccessibleName(title);
    const int index = indexOf(model.languageOverride());
    if (currentIndex() != index) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}
