#pragma once

#include "presentation/common_widgets/sorry_placeholder.h"

// The message of an empty list: the picture, "SORRY" and the given (translated) text.
class NoElementsPlaceholder : public SorryPlaceholder {
    Q_OBJECT
public:
    static constexpr int sideMargin = 80;

    NoElementsPlaceholder(SvgPicture picture, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_text;
};
