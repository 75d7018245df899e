/*
 * Lays out the text field above its button and reports the entered text through one signal, for a
 * click and for Return alike. The widget does not close itself or check the text, so both are left
 * to the receiver.
 */
#include "presentation/views/annotation/text_entry_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TextEntryWidget::TextEntryWidget(const QColor& color, double pixelSize, QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_done(new QPushButton(QStringLiteral("Done"), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(520);

    QFont font = m_field->font();
    // Rounds to whole pixels and keeps the field usable at extreme sizes: 8.4 becomes 12 and 300
    // becomes 160.
    font.setPixelSize(std::clamp(qRound(pixelSize), 12, 160));
    font.setBold(true);
    m_field->setFont(font);
    m_field->setFrame(false);
    m_field->setAlignment(Qt::AlignCenter);
    // HexArgb keeps the colour's alpha, which the default name format would drop.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(color.name(QColor::HexArgb)));

    QFont doneFont = m_done->font();
    doneFont.setBold(true);
    doneFont.setPixelSize(18);
    m_done->setFont(doneFont);
    m_done->setFlat(true);
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: none; padding: 8px 12px; }"
        "QPushButton:focus { text-decoration: underline; }"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_done);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(m_field);
    layout->addLayout(buttons);

    connect(m_done, &QPushButton::clicked, this, [this] { emit submitted(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { emit submitted(m_field->text()); });
}

void TextEntryWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is set on the next turn of the event loop, once the show event has been handled. With
    // the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}
