#include "presentation/views/home/shortcut_sheet.h"

#include "core/log_sink.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/keyboard_shortcuts.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 32;
const QColor kGrey = AppColors::darkGrey;
} // namespace

ShortcutSheet::ShortcutSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shortcutSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("shortcutTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("shortcutScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // The sheet's white card shows through.
    QPalette white = m_scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    m_scroll->setPalette(white);
    column->addWidget(m_scroll, 1);
    rebuild();
}

QSize ShortcutSheet::sizeHint() const {
    const QSize body = m_body->sizeHint();
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    return {body.width() + bar + 2 * kPadding,
            m_title->sizeHint().height() + layout()->spacing() + body.height() + 2 * kPadding};
}

void ShortcutSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_scroll->setFocus(Qt::OtherFocusReason);
}

void ShortcutSheet::rebuild() {
    m_title->setText(translate("keyboard_shortcuts"));
    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    auto* grid = new QGridLayout(m_body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const auto& group : KeyboardShortcuts::groups()) {
        auto* heading = new QLabel(group.title, m_body);
        TextStyles::apply(heading, TextStyles::avenir16().bold());
        if (row > 0)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(heading, row++, 0, 1, 2);
        for (const auto& entry : group.rows) {
            auto* keys = new QLabel(entry.keys, m_body);
            keys->setObjectName(QStringLiteral("shortcutKeys"));
            TextStyles::apply(keys, TextStyles::avenir14().bold());
            auto* text = new QLabel(entry.description, m_body);
            text->setObjectName(QStringLiteral("shortcutText"));
            TextStyles::apply(text, TextStyles::avenir14().withColor(kGrey));
            grid->addWidget(keys, row, 0);
            grid->addWidget(text, row, 1);
            ++row;
        }
    }
    // Where support finds the log, when there is one.
    if (const QString logFile = LogSink::filePath(); !logFile.isEmpty()) {
        grid->setRowMinimumHeight(row++, 12);
        auto* location = new QLabel(translate("log_file_location").arg(QDir::toNativeSeparators(logFile)), m_body);
        location->setObjectName(QStringLiteral("logFileLocation"));
        location->setTextInteractionFlags(Qt::TextSelectableByMouse);
        location->setWordWrap(true);
        TextStyles::apply(location, TextStyles::avenir12().withColor(kGrey));
        grid->addWidget(location, row++, 0, 1, 2);
    }
    m_scroll->setWidget(m_body); // the earlier body goes
}

QStringList ShortcutSheet::rowTexts() const {
    QStringList rows;
    const auto keys = m_body->findChildren<QLabel*>(QStringLiteral("shortcutKeys"));
    const auto texts = m_body->findChildren<QLabel*>(QStringLiteral("shortcutText"));
    for (qsizetype i = 0; i < keys.size() && i < texts.size(); ++i)
        rows.append(keys[i]->text() + QLatin1Char('\t') + texts[i]->text());
    return rows;
}

void ShortcutSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}
