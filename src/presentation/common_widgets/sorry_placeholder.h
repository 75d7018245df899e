#pragma once

#include "presentation/constants/app_constants/svg_picture.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

// What the two empty-state placeholders share: a gap of 107 scaled units, the picture, a
// large light-grey "sorry" heading clear of the picture, then the lines the subclass adds.
class SorryPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr int topGapScaled = 107;
    static const QColor headingColor;

    QLabel* heading() const { return m_heading; }

protected:
    SorryPlaceholder(SvgPicture picture, QWidget* parent);

    // A centred, wrapping line with side margins, added below what is there.
    QLabel* addLine(const TextStyle& style, int sideMargin, const QString& objectName);
    void setHeadingText(const QString& text);

private:
    QVBoxLayout* m_column = nullptr;
    QLabel* m_heading = nullptr;
};
