#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// One expandable button: a home-screen section or an entry of the role chooser. An
// immutable value; the page is a builder, so every choice of the section gets a fresh page.
class ExpandableButtonViewModel {
public:
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;

    struct Fields {
        std::optional<QString> title{};
        PageBuilder page{};
        std::optional<SvgPicture> icon{};
        std::optional<QColor> selectedColor{};
        std::optional<QColor> unselectedColor{};
        std::optional<QColor> accentColor{};
        QList<ExpandableButtonViewModel> children{};
    };

    ExpandableButtonViewModel() = default;
    explicit ExpandableButtonViewModel(Fields fields) : m_fields(std::move(fields)) {}

    const std::optional<QString>& title() const { return m_fields.title; }
    const PageBuilder& page() const { return m_fields.page; }
    const std::optional<SvgPicture>& icon() const { return m_fields.icon; }
    const std::optional<QColor>& selectedColor() const { return m_fields.selectedColor; }
    const std::optional<QColor>& unselectedColor() const { return m_fields.unselectedColor; }
    const std::optional<QColor>& accentColor() const { return m_fields.accentColor; }
    const QList<ExpandableButtonViewModel>& children() const { return m_fields.children; }

    // The same button with another title.
    ExpandableButtonViewModel copyWith(std::optional<QString> title) const;

    // Builds the page, or nothing when the button has none.
    QWidget* buildPage(QWidget* parent) const { return m_fields.page ? m_fields.page(parent) : nullptr; }

    // "ExpandableButtonViewModel(title: …, icon: …, …)"; the page is shown only as present or absent.
    QString toString() const;

private:
    Fields m_fields;
};
