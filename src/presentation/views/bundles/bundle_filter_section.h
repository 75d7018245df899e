#pragma once

#include <QPointer>
#include <QWidget>

class BundleController;
class FilterController;
class FilterTitleWidget;
class QVBoxLayout;

// What every section of the bundle filter panel shares: the title with its reset mark, which
// resets the section through the filter controller (reloading the list), and a column for
// the section's controls below the title.
class BundleFilterSection : public QWidget {
    Q_OBJECT
public:
    using Reset = void (FilterController::*)(BundleController&);

    FilterTitleWidget* title() const { return m_title; }

protected:
    BundleFilterSection(FilterController& filter, BundleController& bundles, const QString& titleKey, Reset reset,
                        QWidget* parent);

    QVBoxLayout* column() const { return m_column; }

    QPointer<FilterController> m_filter;
    QPointer<BundleController> m_bundles;

private:
    FilterTitleWidget* m_title;
    QVBoxLayout* m_column;
};
