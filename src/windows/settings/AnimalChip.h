#pragma once

#include "model/AnimalSource.h"

#include <QAbstractButton>
#include <QImage>

// One animal choice: its picture fitted into a 40 by 26 tile on a small rounded chip, sun-yellow
// and tilted one way when it is the chosen animal, pale and tilted the other way otherwise. A
// chip without a picture keeps its tile, empty inside.
class AnimalChip final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QSize chipSize{46, 32};

    AnimalChip(AnimalSource source, QImage picture, QWidget* parent = nullptr);

    const AnimalSource& source() const { return source_; }
    bool isSelected() const { return selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    AnimalSource source_;
    QImage picture;
    bool selected = false;
};
