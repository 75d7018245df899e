#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

// A vertical range slider with one label per step beside the track, step 0 at the top. The
// two thumbs move continuously between 0 and the last step; `start` never passes `end`. Only
// the labels of the steps the thumbs are on (whole-number parts) are shown in black, the last
// step's label in grey unless the end thumb is on it; the others take the panel's colour.
// The mouse drags the nearer thumb; with the keyboard, Tab moves between the thumbs and the
// arrow keys move the focused one a whole step. Every movement is reported at once.
class CustomSliderWidget : public QWidget {
    Q_OBJECT
public:
    enum class Thumb { start, end };

    static constexpr int trackColumnWidth = 20;
    static constexpr int trackWidth = 4;
    static constexpr int thumbRadius = 8;
    static constexpr int labelGap = 8;
    static constexpr int preferredHeight = 280;
    static const QColor markedLabelColor;
    static const QColor lastLabelColor;
    static const QColor hiddenLabelColor;
    static const QColor trackColor;

    CustomSliderWidget(QStringList labelKeys, std::function<void(double start, double end)> onChanged,
                       QWidget* parent = nullptr);

    // Shows other values without reporting them.
    void setValues(double start, double end);
    double start() const { return m_start; }
    double end() const { return m_end; }
    double maximum() const { return std::max(0, int(m_labels.size()) - 1); }
    Thumb focusedThumb() const { return m_focused; }

    QLabel* label(int step) const { return m_labels.value(step); }
    QColor labelColor(int step) const;
    // Where on the track a value lies, in the widget's coordinates.
    QPointF pointOf(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    double valueAt(qreal y) const;
    double valueOf(Thumb thumb) const { return thumb == Thumb::start ? m_start : m_end; }
    // Moves one thumb (kept on its side of the other) and reports a change.
    void moveThumb(Thumb thumb, double value);
    void retranslate();
    void placeLabels();
    void restyleLabels();

    QStringList m_keys;
    std::function<void(double, double)> m_onChanged;
    QList<QLabel*> m_labels;
    double m_start = 0;
    double m_end;
    Thumb m_focused = Thumb::start;
    bool m_dragging = false;
};
