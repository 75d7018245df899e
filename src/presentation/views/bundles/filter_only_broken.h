#pragma once

#include "presentation/views/bundles/bundle_filter_section.h"

class CheckBoxFilter;

// The broken-pictures section of the bundle filter panel: one box with the broken-picture
// icon, ticked while only bundles with broken pictures are asked for.
class FilterOnlyBroken : public BundleFilterSection {
    Q_OBJECT
public:
    static constexpr int iconSize = 25;

    FilterOnlyBroken(FilterController& filter, BundleController& bundles, QWidget* parent = nullptr);

    CheckBoxFilter* checkBox() const { return m_box; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void toggle();
    void retranslate();

    CheckBoxFilter* m_box;
};
