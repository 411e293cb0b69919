#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A short note on a scrap of torn pale paper, turned a little: the animal window's error or
// break notice, the settings window's word that the settings can't be saved. The text wraps
// onto as many lines as it needs.
class NoticeNote final : public QWidget {
    Q_OBJECT

public:
    explicit NoticeNote(QWidget* parent = nullptr);

    void show(const QString& text, QColor tone);
    QString text() const { return text_; }
    QColor tone() const { return tone_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(int width) const;

    QString text_;
    QColor tone_;
};
