#pragma once

#include <QScrollArea>
#include <QStringList>

class LocalPictureTileWidget;
class FlowLayout;

// The chosen local files, in the order chosen, as picture tiles wrapped 10 apart with 18
// between rows in a scrolling area. The same file chosen twice is listed twice. A tile's close
// button (or Delete on it) removes that one file; the keyboard focus then moves to a neighbour.
class MediaFileListWidget : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int tileSpacing = 10;
    static constexpr int rowSpacing = 18;

    explicit MediaFileListWidget(QWidget* parent = nullptr);

    const QStringList& files() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }
    QList<LocalPictureTileWidget*> tiles() const { return m_tiles; }

    void append(const QStringList& files);
    void removeAt(int index);
    void clear();

Q_SIGNALS:
    void filesChanged();

private:
    void remove(LocalPictureTileWidget* tile);

    QWidget* m_canvas;
    FlowLayout* m_flow;
    QStringList m_files;
    QList<LocalPictureTileWidget*> m_tiles;
};
