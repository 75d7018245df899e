#include "presentation/common_widgets/expandable_button_view_model.h"

#include <QStringList>

ExpandableButtonViewModel ExpandableButtonViewModel::copyWith(std::optional<QString> title) const {
    Fields fields = m_fields;
    fields.title = std::move(title);
    return ExpandableButtonViewModel(std::move(fields));
}

QString ExpandableButtonViewModel::toString() const {
    const auto colour = [](const std::optional<QColor>& c) {
        return c ? QStringLiteral("0x") + QString::number(c->rgba(), 16).toUpper().rightJustified(8, u'0')
                 : QStringLiteral("null");
    };
    QStringList children;
    for (const auto& child : m_fields.children)
        children.append(child.toString());
    return QStringLiteral("ExpandableButtonViewModel(title: %1, page: %2, icon: %3, selectedColor: %4, "
                          "unselectedColor: %5, accentColor: %6, children: [%7])")
        .arg(m_fields.title.value_or(QStringLiteral("null")),
             m_fields.page ? QStringLiteral("present") : QStringLiteral("null"),
             m_fields.icon ? m_fields.icon->resource() : QStringLiteral("null"),
             colour(m_fields.selectedColor), colour(m_fields.unselectedColor), colour(m_fields.accentColor),
             children.join(QStringLiteral(", ")));
}
