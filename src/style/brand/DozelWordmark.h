#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// The product word "Dozel" as one line in the heavy display face, tracked −0.02 × its size. It
// has no colour of its own: it takes the foreground (WindowText) of the palette it is given.
class DozelWordmark : public QLabel {
    Q_OBJECT

public:
    explicit DozelWordmark(double titleSize, QWidget* parent = nullptr);

    double titleSize() const { return titleSize_; }

    // The product word, never translated.
    static QString productWord();
    // Its font at a title size, tracking included.
    static QFont titleFont(double titleSize);

private:
    double titleSize_;
};
