#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

// The pill-shaped button: a one-line label in the text colour on the background colour,
// 46 high. A disabled button ignores all input (pointer, hover and keyboard) and keeps
// its colours. Callers translate the label.
class SimpleButtonWidget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int height = 46;
    static constexpr int horizontalPadding = 10;
    static constexpr int cornerRadius = 50;
    static constexpr int borderWidth = 2;

    struct Args {
        QString label{};
        std::function<void()> onTap{};
        QColor color = Qt::black;
        QColor textColor = Qt::white;
        std::optional<int> width{};
        bool border = false;
        bool disabled = false;
        // Receives true when the pointer enters and false when it leaves.
        std::function<void(bool)> onHover{};
    };

    explicit SimpleButtonWidget(Args args, QWidget* parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString& label);
    void setColors(const QColor& color, const QColor& textColor);
    QColor color() const { return m_args.color; }
    QColor textColor() const { return m_args.textColor; }
    void setBorder(bool border);
    bool hasBorder() const { return m_args.border; }
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_args.disabled; }
    void setOnTap(std::function<void()> onTap) { m_args.onTap = std::move(onTap); }
    void setOnHover(std::function<void(bool)> onHover) { m_args.onHover = std::move(onHover); }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The keyboard focus arrived (true) or left (false).
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    Args m_args;
    bool m_hovered = false;
};
