#pragma once

#include "model/AnimalSource.h"

#include <QWidget>

#include <functional>
#include <vector>

class AnimalChip;
class DozelModel;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QScrollArea;
class SymbolButton;

// The animal choices of the session column: one chip per choice in a row that scrolls sideways
// when they do not fit, then the button that opens the catalog. Chips are built again only when
// the choices or their pictures change; a refresh only moves the selection and the enabled
// state.
class AnimalChipRow final : public QWidget {
    Q_OBJECT

public:
    // Room around the chips for their tilt and the focus ring.
    static constexpr int stripMargin = 4;

    AnimalChipRow(DozelModel& model, std::function<void()> showCatCatalog,
                  QWidget* parent = nullptr);

    void refresh();
    // The chosen animal may have changed: look up which chip shows as selected again.
    void selectionMayHaveChanged();
    // Builds the chips again from the model's choices and pictures.
    void rebuild();

    const std::vector<AnimalChip*>& chips() const { return chips_; }
    SymbolButton* moreCatsButton() const { return moreCats; }
    // Whether the row is cut at its start or its end, and fades out there to say it goes on.
    bool fadesAtStart() const;
    bool fadesAtEnd() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The chips were made anew.
    void rebuilt();

private:
    QImage pictureOf(const AnimalSource& source) const;
    void choose(const AnimalSource& source);
    void updateFade();

    DozelModel& model;
    QScrollArea* scroll;
    QWidget* strip;
    QHBoxLayout* stripLayout;
    SymbolButton* moreCats;
    QGraphicsOpacityEffect* fade;
    std::vector<AnimalChip*> chips_;
    std::optional<AnimalSource> focused;
};
