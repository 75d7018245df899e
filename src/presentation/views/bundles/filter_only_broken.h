#pragma once

#include "presentation/views/bundles/bundle_filter_section.h"

class CheckBoxFilter;

// The broken-pictures section of the bundle filter panel: one box with the broken-picture
// icon, ticked while only bundles with broken pictures are asked for. The box takes the
// keyboard focus; Space or Enter ticks and unticks it.
class FilterOnlyBroken : public BundleFilterSection {
    Q_OBJECT
public:
    static constexpr int iconSize = 25;

    FilterOnlyBroken(FilterController& filter, BundleController& bundles, QWidget* parent = nullptr);

    CheckBoxFilter* checkBox() const { return m_box; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void retranslate();

    CheckBoxFilter* m_box;
};
