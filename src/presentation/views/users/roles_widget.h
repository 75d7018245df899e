#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

// The role rows of the role filter ("all", then the three roles), each label in capitals:
// black for the marked row, light grey for the others. Clicking a row, or Enter/Space on the
// row the arrow keys point at, calls back with the row number; the caller marks the row.
class RolesWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowGap = 8;
    static const QColor unmarkedColor;

    explicit RolesWidget(std::function<void(int row)> onChoose, QWidget* parent = nullptr);

    void setMarkedRow(int row);
    int markedRow() const { return m_marked; }
    // The row the keyboard points at while the list has the focus.
    int cursorRow() const { return m_cursor; }
    QLabel* rowLabel(int row) const { return m_rows.value(row); }
    QRect rowRect(int row) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();
    void choose(int row);

    std::function<void(int)> m_onChoose;
    QList<QLabel*> m_rows;
    int m_marked = 0;
    int m_cursor = 0;
};
