#include "presentation/common_widgets/window_tab_widget.h"

#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kFieldHeight = 40;
constexpr int kButtonSize = 46;
constexpr int kCheckSize = 20;
constexpr int kButtonGap = 4;
constexpr int kFieldPadding = 12;
// The tab picture's straight right edge; the flare beyond it joins the frame below.
constexpr int kTabRightEdge = 392;
} // namespace

WindowTabWidget::WindowTabWidget(QString title, std::function<void()> onNameApply,
                                 TextEditingController* controller, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onNameApply(std::move(onNameApply)),
      m_controller(controller) {
    setObjectName(QStringLiteral("windowTab"));
    setFixedSize(tabSize);
    setAttribute(Qt::WA_Hover);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("tabTitle"));
    TextStyles::apply(m_label, TextStyles::avenir20());
    if (m_controller) {
        m_controller->setText(m_title);
        // A rename (or its failure putting the old name back) changes what the tab shows.
        connect(m_controller, &TextEditingController::textChanged, this, [this] { showTitle(); });
        m_checkButton = new RoundIconWidget(
            {AppSvg::checkIcon(Qt::black), [this] { finishEditing(); }, Qt::transparent}, kCheckSize, 0);
        m_checkButton->setObjectName(QStringLiteral("tabCheckButton"));
        m_field = new TextInputWidget({.controller = m_controller,
                                       .readOnly = true,
                                       .trailing = m_checkButton,
                                       .paddingLeft = kFieldPadding,
                                       .onEditingComplete =
                                           [this] {
                                               if (m_editing)
                                                   finishEditing();
                                           }},
                                      this);
        m_field->setObjectName(QStringLiteral("tabNameField"));
        m_editButton =
            new RoundIconWidget({AppSvg::edit(Qt::black), [this] { startEditing(); }, std::nullopt},
                                kButtonSize, std::nullopt, this);
        m_editButton->setObjectName(QStringLiteral("tabEditButton"));
    }
    m_close = new CloseButtonWidget(kButtonSize, {}, this);
    showTitle();
    refresh();
}

void WindowTabWidget::showTitle() {
    // A long name ends in "…"; a line edit would show its end and cut off its first letters.
    const QString title = m_field ? m_field->text() : m_title;
    m_label->setText(QFontMetrics(m_label->font()).elidedText(title, Qt::ElideRight, labelWidth()));
    m_label->setToolTip(title);
    m_label->adjustSize();
}

int WindowTabWidget::labelWidth() const {
    // In the field's place, the text where the field starts it.
    return m_field ? titleWidth - kFieldPadding : titleWidth;
}

void WindowTabWidget::startEditing() {
    if (!m_field || m_editing)
        return;
    m_editing = true;
    refresh();
    m_field->setFocus(Qt::OtherFocusReason);
}

void WindowTabWidget::finishEditing() {
    if (!m_field || !m_editing)
        return;
    m_editing = false;
    const bool hasName = !m_field->text().isEmpty();
    if (!hasName)
        m_field->setText(m_title);
    refresh();
    if (hasName && m_onNameApply)
        m_onNameApply();
}

void WindowTabWidget::refresh() {
    if (m_field) {
        // The field only while it is edited; otherwise the title stands where its text was.
        m_field->setVisible(m_editing);
        m_label->setVisible(!m_editing);
        if (!m_editing)
            showTitle();
        m_field->setReadOnly(!m_editing);
        m_field->setGrey(m_editing);
        m_checkButton->setVisible(m_editing);
        m_editButton->setVisible(m_hovered && !m_editing);
    }
    resizeEvent(nullptr);
    update();
}

void WindowTabWidget::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    refresh();
    QWidget::enterEvent(event);
}

void WindowTabWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    refresh();
    QWidget::leaveEvent(event);
}

void WindowTabWidget::resizeEvent(QResizeEvent*) {
    const int buttonTop = (height() - kButtonSize) / 2;
    m_close->move(kTabRightEdge - 10 - kButtonSize, buttonTop);
    m_label->setMaximumWidth(labelWidth());
    m_label->adjustSize();
    if (m_field) {
        m_field->setGeometry(titleOffset, (height() - kFieldHeight) / 2, titleWidth, kFieldHeight);
        m_label->move(titleOffset + kFieldPadding, (height() - m_label->height()) / 2);
        m_editButton->move(m_close->x() - kButtonGap - kButtonSize, buttonTop);
    } else {
        m_label->move(titleOffset, titleOffset);
    }
}

void WindowTabWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AppSvg::windowTab().paint(painter, QRectF(rect()));
}
