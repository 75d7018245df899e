#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class FlowLayout;
class FolderWidget;
class QLabel;

// One day of a folder list: the day as a heading, then its tiles wrapped left to right, an
// optional leading tile (such as the create tile) first.
class DayGroupWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowGap = 5;
    static constexpr int headingGap = 10;

    explicit DayGroupWidget(QDate date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    QLabel* headingLabel() const { return m_heading; }

    // The leading tile goes first; call before adding tiles.
    void setLeadingTile(QWidget* tile);
    QWidget* leadingTile() const { return m_leadingTile; }
    void addTile(FolderWidget* tile);
    // Removes the tiles from `index` on.
    void truncate(qsizetype index);
    const QList<FolderWidget*>& tiles() const { return m_tiles; }
    // Every tile, the leading tile first.
    QList<QWidget*> allTiles() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDate m_date;
    QLabel* m_heading;
    QWidget* m_tileArea;
    FlowLayout* m_flow;
    QWidget* m_leadingTile = nullptr;
    QList<FolderWidget*> m_tiles;
};
