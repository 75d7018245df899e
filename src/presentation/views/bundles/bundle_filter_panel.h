#pragma once

#include <QPointer>
#include <QWidget>

class BundleController;
class FilterByModifiedDate;
class FilterByPictureCount;
class FilterController;
class FilterMenu;
class FilterOnlyBroken;

// The filter panel of the bundles screen: picture count, broken pictures and modified date,
// then "apply", which hands the panel's values to the bundle list. The screen that places it
// shows it while the filter is open and hides it otherwise. Tab walks the sections.
class BundleFilterPanel : public QWidget {
    Q_OBJECT
public:
    BundleFilterPanel(FilterController& filter, BundleController& bundles, QWidget* parent = nullptr);

    FilterMenu* menu() const { return m_menu; }
    FilterByPictureCount* countSection() const { return m_count; }
    FilterOnlyBroken* brokenSection() const { return m_broken; }
    FilterByModifiedDate* dateSection() const { return m_date; }

    QSize sizeHint() const override;

private:
    void apply();

    QPointer<FilterController> m_filter;
    QPointer<BundleController> m_bundles;
    FilterByPictureCount* m_count;
    FilterOnlyBroken* m_broken;
    FilterByModifiedDate* m_date;
    FilterMenu* m_menu;
};
