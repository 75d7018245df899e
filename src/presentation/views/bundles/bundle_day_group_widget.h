#pragma once

#include "models/modules/bundle/bundle_entity.h"

#include <QDate>
#include <QList>
#include <QWidget>

class CreateBundleFolderWidget;
class FlowLayout;
class FolderWidget;
class QLabel;

// One day of the bundles screen: the day as a heading, then its tiles wrapped left to right.
class BundleDayGroupWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowGap = 5;
    static constexpr int headingGap = 10;

    explicit BundleDayGroupWidget(QDate date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    QLabel* headingLabel() const { return m_heading; }

    // The create tile goes first; call before adding bundles.
    void setCreateTile(CreateBundleFolderWidget* tile);
    CreateBundleFolderWidget* createTile() const { return m_createTile; }
    void addBundle(const BundleEntity& bundle, FolderWidget* tile);
    // Removes the bundle tiles from `index` on.
    void truncate(qsizetype index);
    const QList<BundleEntity>& bundles() const { return m_bundles; }
    const QList<FolderWidget*>& tiles() const { return m_tiles; }
    // Every tile, create tile first.
    QList<QWidget*> allTiles() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDate m_date;
    QLabel* m_heading;
    QWidget* m_tileArea;
    FlowLayout* m_flow;
    CreateBundleFolderWidget* m_createTile = nullptr;
    QList<BundleEntity> m_bundles;
    QList<FolderWidget*> m_tiles;
};
