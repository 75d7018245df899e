#pragma once

#include <QObject>
#include <QSize>

// Adapts design units of the 1440 × 1024 design to the window's current size. The root
// window reports its size; widgets that use scaled sizes re-lay themselves out on `changed`.
class SizeAdapter : public QObject {
    Q_OBJECT
public:
    static SizeAdapter& instance();
    static constexpr QSize designSize{1440, 1024};

    void setWindowSize(const QSize& size);
    QSize windowSize() const { return m_window; }

    // A horizontal length, a vertical length, and a length that keeps its proportions.
    qreal w(qreal designUnits) const { return designUnits * m_window.width() / designSize.width(); }
    qreal h(qreal designUnits) const { return designUnits * m_window.height() / designSize.height(); }
    qreal r(qreal designUnits) const { return std::min(w(designUnits), h(designUnits)); }

    // Shorthands rounding to whole pixels.
    static int scaledW(qreal designUnits) { return qRound(instance().w(designUnits)); }
    static int scaledH(qreal designUnits) { return qRound(instance().h(designUnits)); }
    static int scaled(qreal designUnits) { return qRound(instance().r(designUnits)); }

Q_SIGNALS:
    void changed();

private:
    SizeAdapter() = default;
    QSize m_window = designSize;
};
