#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <future>
#include <utility>

// The ground of the sign-in page: on the right a yellow panel 450 wide, 35 in from the right
// and bottom edges, whose bottom corners are rounded with radius 450 (so far that they meet
// in a half circle); on the left the sign-in picture over the full height. The child fills
// the panel.
class AuthBackgroundWidget : public QWidget {
    Q_OBJECT
public:
    static const QColor panelColor;
    static constexpr int panelWidth = 450;
    static constexpr int panelInset = 35;
    static constexpr qreal bottomRadius = 450;

    explicit AuthBackgroundWidget(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // Replaces the child (the old one is deleted later, it may be busy).
    void setChild(QWidget* child);

    QRect panelRect() const;
    QRect pictureRect() const;
    // The panel's outline, with the corner radii fitted to its size.
    QPainterPath panelPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture as drawn: the source scaled to the picture's rectangle at the screen's pixel
    // ratio, made once per size.
    const QPixmap& fittedPicture() const;
    // The decoded source, waiting for the worker the first time.
    const QImage& source() const;

    QWidget* m_child = nullptr;
    // Decoding the picture and scaling it to the sign-in height are the largest single pieces of
    // work before the sign-in page's first frame; they run on a worker thread while the rest of
    // the window is built. The first value is the source, the second the scaled picture.
    mutable std::future<std::pair<QImage, QImage>> m_decoding;
    mutable QImage m_source;
    mutable QPixmap m_fitted;
};
