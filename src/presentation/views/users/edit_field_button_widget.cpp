#include "presentation/views/users/edit_field_button_widget.h"

#include "presentation/constants/app_constants/app_svg.h"

#include <QKeyEvent>

namespace {
constexpr int kInnerMargin = 5;

IconButtonViewModel modelFor(bool editing, std::function<void()> onTap) {
    return {editing ? AppSvg::checkIcon(Qt::black) : AppSvg::edit(Qt::black), std::move(onTap), Qt::transparent};
}
} // namespace

EditFieldButtonWidget::EditFieldButtonWidget(std::function<void()> onTap, bool isEditing, QWidget* parent)
    : RoundIconWidget(modelFor(isEditing, onTap), size, kInnerMargin, parent), m_onTap(std::move(onTap)),
      m_editing(isEditing) {
    setObjectName(QStringLiteral("editFieldButton"));
}

void EditFieldButtonWidget::setEditing(bool editing) {
    if (m_editing == editing)
        return;
    m_editing = editing;
    setModel(modelFor(editing, m_onTap));
}

void EditFieldButtonWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    RoundIconWidget::keyPressEvent(event);
}
