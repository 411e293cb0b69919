#pragma once

#include "style/buttons/PaperTabButton.h"
#include "windows/kit/DozelSymbols.h"

#include <QColor>

// A paper tab whose label starts with a symbol: the symbol is drawn in the room of a few
// leading spaces of the label, on the same tilt, so it moves and shrinks with the label.
class SymbolTabButton final : public PaperTabButton {
    Q_OBJECT

public:
    SymbolTabButton(DozelSymbol symbol, QColor symbolColor, PaperTone tone, bool expands,
                    QWidget* parent = nullptr);

    // The title without the symbol's room; the accessible name follows it.
    void setTitle(const QString& title);
    QString title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DozelSymbol symbol;
    QColor symbolColor;
    QString title_;
};
