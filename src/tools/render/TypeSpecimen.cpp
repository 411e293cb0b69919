#include "tools/render/TypeSpecimen.h"

#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* line(const QString& text, const QFont& font, QColor colour = DozelPalette::ink) {
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFrame* divider() {
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, DozelPalette::withOpacity(DozelPalette::ink, 0.2));
    rule->setPalette(palette);
    return rule;
}

} // namespace

TypeSpecimen::TypeSpecimen(QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(26, 26, 26, 26);
    stack->setSpacing(15);
    stack->addWidget(line(QStringLiteral("中文字体样张"), dozelType(13, FontWeight::semibold),
                          DozelPalette::secondary));
    stack->addWidget(divider());
    stack->addWidget(line(QStringLiteral("换成你的休息伙伴"), dozelType(22, FontWeight::semibold)));
    stack->addWidget(line(QStringLiteral("按你的节奏"), dozelType(17, FontWeight::semibold)));
    stack->addWidget(line(QStringLiteral("专注时长  25 分钟"), dozelType(13, FontWeight::medium)));
    stack->addWidget(
        line(QStringLiteral("到时间，猫咪会来提醒你休息。"), dozelType(12, FontWeight::regular)));
    stack->addWidget(line(QStringLiteral("鼠标来回抚摸 · 点击播放互动动画"),
                          dozelType(11, FontWeight::regular)));
    stack->addWidget(divider());
    auto* weights = new QHBoxLayout;
    weights->setSpacing(14);
    const std::pair<const char*, FontWeight> samples[] = {
        {"轻", FontWeight::light}, {"常规", FontWeight::regular}, {"粗", FontWeight::bold}};
    for (const auto& [text, weight] : samples)
        weights->addWidget(
            line(QString::fromUtf8(text), DozelType::font(13, weight, false, DozelFace::mono)));
    weights->addStretch();
    stack->addLayout(weights);
    // The one line outside the app's faces shows how Latin and digits look without them; the CJK
    // sans installed with the app stands in for the desktop's own font, which differs between
    // machines and would make the specimen differ too.
    QFont system(QStringLiteral("Noto Sans CJK SC"));
    DozelType::setSize(system, 13);
    stack->addWidget(line(QStringLiteral("Dozel 25:00 — Latin and digits stay on SF"), system,
                          DozelPalette::secondary));
    stack->addStretch();
}

// On the cream of the cards, where the app's texts sit: ink on the dark window ground would
// leave the specimen unreadable.
void TypeSpecimen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), DozelPalette::cream);
}
