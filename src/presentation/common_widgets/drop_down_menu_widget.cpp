#include "presentation/common_widgets/drop_down_menu_widget.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/utils/size_adapter.h"

#include <QMenu>
#include <QPainter>

const QColor DropDownMenuWidget::menuBorder = QColor(0x65, 0x65, 0x65, 102);

namespace {
QString menuSheet() {
    const QColor border = DropDownMenuWidget::menuBorder;
    return QStringLiteral(
               "QMenu { background: white; border: 1px solid rgba(%1, %2, %3, %4); border-radius: %5px;"
               " padding: 8px 0px; }"
               "QMenu::item { height: %6px; padding: 0px 24px 0px 16px; background: transparent;"
               " color: black; }"
               "QMenu::item:selected { background: rgba(0, 0, 0, 20); }"
               "QMenu::icon { padding-left: 16px; }")
        .arg(border.red())
        .arg(border.green())
        .arg(border.blue())
        .arg(border.alpha())
        .arg(DropDownMenuWidget::menuRadius)
        .arg(DropDownMenuWidget::rowHeight);
}

QIcon iconOf(const SvgPicture& picture) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(
            picture.render(QSize(DropDownMenuWidget::iconSize, DropDownMenuWidget::iconSize), ratio)));
    return icon;
}
} // namespace

DropDownMenuWidget::DropDownMenuWidget(QList<DropDownMenuElement> elements, std::optional<SvgPicture> icon,
                                       QWidget* parent)
    : QAbstractButton(parent), m_elements(std::move(elements)),
      m_icon(icon.value_or(AppSvg::threeDotIcon())) {
    setObjectName(QStringLiteral("dropDownMenu"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &DropDownMenuWidget::openMenu);
}

void DropDownMenuWidget::setElements(QList<DropDownMenuElement> elements) {
    m_elements = std::move(elements);
}

void DropDownMenuWidget::setQuarterTurns(int turns) {
    m_quarterTurns = ((turns % 4) + 4) % 4;
    update();
}

void DropDownMenuWidget::openMenu() {
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dropDownMenuPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setWindowFlag(Qt::FramelessWindowHint);
    menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    menu->setToolTipsVisible(false);
    menu->setFont(TextStyles::avenir16().font);
    menu->setStyleSheet(menuSheet());
    for (const DropDownMenuElement& element : std::as_const(m_elements)) {
        QAction* action = element.icon ? menu->addAction(iconOf(*element.icon), element.title)
                                       : menu->addAction(element.title);
        const auto run = element.action;
        connect(action, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
    }
    m_menu = menu;
    menu->popup(mapToGlobal(QPoint(0, SizeAdapter::scaled(menuOffset))));
}

void DropDownMenuWidget::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DropDownMenuWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DropDownMenuWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (m_hovered || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RoundIconWidget::hoverHighlight);
        painter.drawEllipse(area);
    }
    painter.translate(area.center());
    painter.rotate(90.0 * m_quarterTurns);
    painter.translate(-area.center());
    const qreal side = std::min(area.width(), area.height()) * 0.6;
    QRectF box(0, 0, side, side);
    box.moveCenter(area.center());
    m_icon.paint(painter, box);
}
