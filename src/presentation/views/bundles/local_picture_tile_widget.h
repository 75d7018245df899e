#pragma once

#include <QImage>
#include <QWidget>

class CloseButtonWidget;

// One chosen local file before its upload: its picture in a rounded area, its name below and a
// small close button that asks for its removal. The picture is decoded off the interface
// thread at the size it is shown; until then (or when the file cannot be decoded) the
// no-picture placeholder shows. Delete, on the tile or its close button, asks for removal too.
class LocalPictureTileWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tileSize{165, 160};
    static constexpr QSize pictureSize{153, 110};
    static constexpr int deleteButtonSize = 23;
    static constexpr int pictureRadius = 12;

    explicit LocalPictureTileWidget(QString path, QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    QString name() const;
    CloseButtonWidget* deleteButton() const { return m_delete; }
    // The decoded picture; null while decoding or when the file could not be decoded.
    const QImage& thumbnail() const { return m_thumbnail; }

    QSize sizeHint() const override { return tileSize; }

Q_SIGNALS:
    void deleteRequested();
    void thumbnailReady();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startDecoding();
    QRect pictureRect() const;

    QString m_path;
    QImage m_thumbnail;
    CloseButtonWidget* m_delete;
};
