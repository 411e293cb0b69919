#pragma once

#include "style/symbols/DozelSymbols.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A plain button that is only a symbol, optionally on a small rounded tile with a hairline
// border. Without a colour of its own the symbol takes the palette's text colour.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Tile {
        QColor fill;
        QColor border;
        double radius;
    };

    SymbolButton(DozelSymbol symbol, QSize size, double symbolSize, QWidget* parent = nullptr);

    void setSymbolColor(std::optional<QColor> color);
    void setTile(std::optional<Tile> tile);

    QSize sizeHint() const override { return fixedSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DozelSymbol symbol;
    QSize fixedSize;
    double symbolSize;
    std::optional<QColor> symbolColor;
    std::optional<Tile> tile;
};
