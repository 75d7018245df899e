#pragma once

#include "presentation/common_widgets/sorry_placeholder.h"

// The message of a search without results: the picture, the translated "sorry", the main
// line ending in the searched text (in yellow, between double quotes) and a full stop,
// and the hint line. Callers translate the two lines.
class NoSearchPlaceholder : public SorryPlaceholder {
    Q_OBJECT
public:
    static constexpr int hintSideMargin = 120;
    static const QColor searchedColor;

    NoSearchPlaceholder(QString searchedText, QString mainLine, QString hintLine, SvgPicture picture,
                        QWidget* parent = nullptr);

    void setTexts(const QString& searchedText, const QString& mainLine, const QString& hintLine);
    QLabel* mainLabel() const { return m_main; }
    QLabel* hintLabel() const { return m_hint; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_main;
    QLabel* m_hint;
};
