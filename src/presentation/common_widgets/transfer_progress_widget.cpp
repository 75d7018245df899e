#include "presentation/common_widgets/transfer_progress_widget.h"

#include "core/transfer_control.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;
constexpr int kBarHeight = 8;
const QColor kAmountColor = AppColors::darkGrey;
const QColor kCancelColor = AppColors::darkGrey;

QString barSheet() {
    return QStringLiteral("QProgressBar { border: none; border-radius: %1px; background: #E3E3E3; }"
                          "QProgressBar::chunk { border-radius: %1px; background: black; }")
        .arg(kBarHeight / 2);
}

QString sizeText(qint64 bytes) {
    // Decimal units with one decimal place: "1.2 MB", in the current language's number format.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}
} // namespace

TransferProgressWidget::TransferProgressWidget(QString titleKey, std::shared_ptr<TransferControl> transfer,
                                               Unit unit, QWidget* parent)
    : QWidget(parent), m_titleKey(std::move(titleKey)), m_transfer(std::move(transfer)), m_unit(unit) {
    setObjectName(QStringLiteral("transferProgress"));
    setFixedWidth(panelWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("transferTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    TextStyles::apply(m_title, TextStyles::avenir20());
    column->addWidget(m_title);

    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("transferAmount"));
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_amount, TextStyles::avenir14().withColor(kAmountColor));
    column->addWidget(m_amount);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("transferBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(kBarHeight);
    m_bar->setStyleSheet(barSheet());
    column->addWidget(m_bar);

    m_cancel = new SimpleButtonWidget(
        {.onTap = [this] { cancel(); }, .color = kCancelColor, .textColor = Qt::white, .width = buttonWidth},
        this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    column->addSpacing(8);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);

    if (m_transfer) {
        connect(m_transfer.get(), &TransferControl::progressed, this, &TransferProgressWidget::showProgress);
        connect(m_transfer.get(), &TransferControl::cancelled, this, [this] { m_cancel->setDisabled(true); });
        if (m_transfer->isCancelled())
            m_cancel->setDisabled(true);
    }
    showProgress();
    retranslate();
}

QString TransferProgressWidget::amountText(qint64 done, qint64 total, Unit unit) {
    const auto format = [unit](qint64 value) {
        return unit == Unit::Bytes ? sizeText(value) : QLocale().toString(value);
    };
    if (total < 0)
        return format(done);
    return format(done) + QStringLiteral(" / ") + format(total);
}

void TransferProgressWidget::showProgress() {
    const qint64 done = m_transfer ? m_transfer->done() : 0;
    const qint64 total = m_transfer ? m_transfer->total() : -1;
    m_amount->setText(amountText(done, total, m_unit));
    if (total < 0) {
        m_bar->setRange(0, 0); // busy
        return;
    }
    m_bar->setRange(0, barRange);
    // An empty transfer (total 0) is complete; the scale keeps large byte counts inside int.
    const qint64 clamped = std::clamp<qint64>(done, 0, total);
    m_bar->setValue(total == 0 ? barRange : static_cast<int>(clamped * barRange / total));
}

void TransferProgressWidget::cancel() {
    if (m_transfer)
        m_transfer->cancel();
    m_cancel->setDisabled(true);
}

void TransferProgressWidget::retranslate() {
    m_title->setText(translate(m_titleKey));
    m_cancel->setLabel(translate("cancel"));
    // Sizes and counts follow the language's number format.
    showProgress();
}

void TransferProgressWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(panel, Qt::white);
}

void TransferProgressWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keyboard lands on the one thing there is to do here.
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void TransferProgressWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TransferProgressWidget::eventFilter(QObject* watched, QEvent* event) {
    // The dialog around the panel takes the focus when its barrier is clicked; Escape there
    // cancels as well instead of being swallowed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TransferProgressWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

TransferProgressWidget::Presentation
TransferProgressWidget::present(QString titleKey, std::shared_ptr<TransferControl> transfer, Unit unit) {
    auto* panel = new TransferProgressWidget(std::move(titleKey), std::move(transfer), unit);
    QPointer<DialogRoute> route =
        AppDialogs::present(panel, {.barrierDismissible = false, .sizing = DialogRoute::Sizing::Natural});
    if (route)
        route->installEventFilter(panel);
    return Presentation(std::move(route));
}

TransferProgressWidget::Presentation&
TransferProgressWidget::Presentation::operator=(Presentation&& other) noexcept {
    if (this != &other) {
        close();
        m_route = std::exchange(other.m_route, {});
    }
    return *this;
}

TransferProgressWidget* TransferProgressWidget::Presentation::widget() const {
    if (!m_route || m_route->isFinished())
        return nullptr;
    return qobject_cast<TransferProgressWidget*>(m_route->content());
}

void TransferProgressWidget::Presentation::close() {
    if (m_route)
        m_route->finish();
    m_route = nullptr;
}
