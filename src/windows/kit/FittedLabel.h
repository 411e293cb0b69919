#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// One line of text that shrinks its font, tracking included, down to a smallest scale to fit its
// width, and elides only below that: long translations stay whole where they can.
class FittedLabel final : public QWidget {
    Q_OBJECT

public:
    FittedLabel(double minimumScale, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // Wrap onto as many lines as the label's height holds when that shows the text larger than
    // one line can (a shrunken line, or an elided one below the smallest scale).
    void setWrapsWhenTight(bool wraps);
    // None draws in the palette's text colour.
    void setColor(std::optional<QColor> color);

    // The font that fits a text into a width: the given one, or smaller down to the scale.
    static QFont fittedFont(const QFont& font, const QString& text, double width,
                            double minimumScale);
    // The font at a scale of the given one, tracking included.
    static QFont scaledFont(const QFont& font, double scale);

    // Whether the whole text shows at the current size (on one line or, when allowed, wrapped),
    // rather than elided.
    bool showsWholeText() const;
    // The font the text shows in at the current size.
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QFont font;
        bool wrapped;
        bool whole;
    };
    Layout layout() const;

    QString text_;
    double minimumScale;
    bool wrapsWhenTight = false;
    std::optional<QColor> color;
};
