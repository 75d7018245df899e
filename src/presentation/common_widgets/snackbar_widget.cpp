#include "presentation/common_widgets/snackbar_widget.h"

#include "presentation/constants/app_constants/text_styles.h"

#include <QLabel>
#include <QVBoxLayout>

SnackbarWidget::SnackbarWidget(QWidget* host, const QString& message, const QColor& background,
                               const QColor& textColor, std::chrono::milliseconds duration)
    : HostOverlay(host, Layer::Snackbar) {
    setObjectName(QStringLiteral("snackbar"));
    if (host) {
        for (QObject* child : host->children())
            if (auto* shown = qobject_cast<SnackbarWidget*>(child); shown && shown != this)
                shown->dismiss();
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    m_label = new QLabel(message, this);
    m_label->setObjectName(QStringLiteral("snackbarMessage"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    TextStyles::apply(m_label, TextStyles::avenir16().withColor(textColor));
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackbarWidget::dismiss);
    m_timer.start(duration);
    attach();
}

QString SnackbarWidget::message() const {
    return m_label->text();
}

void SnackbarWidget::dismiss() {
    m_timer.stop();
    hide();
    deleteLater();
}

void SnackbarWidget::placeIn(const QRect& hostRect) {
    const int barHeight = hasHeightForWidth() ? heightForWidth(hostRect.width()) : sizeHint().height();
    setGeometry(hostRect.left(), hostRect.bottom() + 1 - barHeight, hostRect.width(), barHeight);
}
