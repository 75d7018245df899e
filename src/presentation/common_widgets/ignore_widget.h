#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

// Wraps a part of a screen that can be switched off: while disabled, a veil of white at
// 70 % opacity lies over the part and swallows every pointer event meant for it, and the
// keyboard cannot reach the part either (Tab passes it by, a focus inside it moves on).
class IgnoreWidget : public QWidget {
    Q_OBJECT
public:
    static const QColor washColor;

    explicit IgnoreWidget(QWidget* child, bool disabled = false, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    bool isIgnoring() const { return m_disabled; }
    void setIgnoring(bool disabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepFocusOut();
    void letFocusIn();

    QWidget* m_child;
    // The focus policies the part's widgets had before it was switched off.
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> m_savedPolicies;
    QWidget* m_veil;
    bool m_disabled = false;
};
