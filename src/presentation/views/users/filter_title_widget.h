#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class RoundIconWidget;

// The title of a filter section: the translated text over a grey line, and while the
// section's filter is active a small cross at the top right that resets it.
class FilterTitleWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineHeight = 2;
    static constexpr int crossSize = 10;
    static const QColor lineColor;

    FilterTitleWidget(QString titleKey, std::function<void()> onReset, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    QLabel* titleLabel() const { return m_title; }
    RoundIconWidget* resetButton() const { return m_reset; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_titleKey;
    bool m_active = false;
    QLabel* m_title;
    RoundIconWidget* m_reset;
};
