#pragma once

#include <QWidget>

// A card of the application's type at the sizes and weights the windows use, with fixed texts in
// every interface language: where a reviewer sees at once whether the staged fonts were found.
class TypeSpecimen final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{460, 420};

    explicit TypeSpecimen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
