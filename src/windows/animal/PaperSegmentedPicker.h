#pragma once

#include "style/buttons/PaperChipButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// One option of a segmented picker: what it stands for (also its identity in the row), its
// already translated title and whether it may be chosen.
template <class Value>
struct PaperSegment {
    Value value;
    QString title;
    bool enabled = true;

    bool operator==(const PaperSegment&) const = default;
};

// The single-choice row of the animal window: one paper chip per option, the chip of the
// current value pressed in. It keeps no choice of its own: the selected chip is read from
// `selection` at every refresh, and a press (or an arrow key) writes through `choose`, which
// may refuse; the next refresh then shows what the model says.
template <class Value>
class PaperSegmentedPicker final : public QWidget {
public:
    PaperSegmentedPicker(std::function<Value()> selection, std::function<void(Value)> choose,
                         QWidget* parent = nullptr)
        : QWidget(parent)
        , selection(std::move(selection))
        , choose(std::move(choose)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The chips' own margins already keep them apart (a negative spacing means the style's).
        layout->setSpacing(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The options from left to right; the chips are made again only when they changed.
    void setOptions(std::vector<PaperSegment<Value>> newOptions) {
        if (newOptions == options)
            return refresh();
        const bool sameValues = sameValuesAs(newOptions);
        options = std::move(newOptions);
        if (!sameValues)
            rebuild();
        refresh();
    }

    // The master switch of the whole row.
    void setRowEnabled(bool enabled) {
        rowEnabled = enabled;
        refresh();
    }

    // Brings the chips' looks and enabled states up to date with `selection`.
    void refresh() {
        const Value current = selection();
        for (std::size_t i = 0; i < chips.size(); ++i) {
            PaperChipButton* chip = chips[i];
            const auto& option = options[i];
            chip->setText(option.title);
            chip->setAccessibleName(option.title);
            chip->setSelected(option.value == current);
            chip->setAccessibleDescription(option.value == current ? QStringLiteral("selected")
                                                                   : QString());
            chip->setEnabled(rowEnabled && option.enabled);
        }
    }

    const std::vector<PaperChipButton*>& chipButtons() const { return chips; }

protected:
    // Left and Right move the choice to the next option that may be chosen, as in any
    // segmented control; the focus follows the choice.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return QWidget::eventFilter(watched, event);
        const int step = key == Qt::Key_Right ? 1 : -1;
        int index = indexOfFocusedChip();
        for (int i = index + step; i >= 0 && i < static_cast<int>(chips.size()); i += step) {
            if (chips[i]->isEnabled()) {
                chips[i]->setFocus(Qt::TabFocusReason);
                choose(options[i].value);
                break;
            }
        }
        return true;
    }

private:
    bool sameValuesAs(const std::vector<PaperSegment<Value>>& other) const {
        if (other.size() != options.size())
            return false;
        for (std::size_t i = 0; i < other.size(); ++i) {
            if (!(other[i].value == options[i].value))
                return false;
        }
        return true;
    }

    int indexOfFocusedChip() const {
        for (std::size_t i = 0; i < chips.size(); ++i) {
            if (chips[i]->hasFocus())
                return static_cast<int>(i);
        }
        return -1;
    }

    void rebuild() {
        // A chip may be the one whose click led here: let it finish first.
        for (PaperChipButton* chip : chips) {
            chip->hide();
            chip->deleteLater();
        }
        chips.clear();
        for (std::size_t i = 0; i < options.size(); ++i) {
            auto* chip = new PaperChipButton(options[i].title, false, this);
            chip->installEventFilter(this);
            // Pressing writes the option's value every time, also when it is already chosen:
            // the model decides whether anything changes.
            QObject::connect(chip, &QAbstractButton::clicked, this, [this, i] {
                if (i < options.size())
                    choose(options[i].value);
            });
            static_cast<QHBoxLayout*>(layout())->addWidget(chip);
            chips.push_back(chip);
        }
        updateGeometry();
    }

    std::function<Value()> selection;
    std::function<void(Value)> choose;
    std::vector<PaperSegment<Value>> options;
    std::vector<PaperChipButton*> chips;
    bool rowEnabled = true;
};
