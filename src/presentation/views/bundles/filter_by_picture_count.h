#pragma once

#include "presentation/views/bundles/bundle_filter_section.h"

class QLabel;
class TextInputWidget;

// The picture-count section of the bundle filter panel: "from" and "to" inputs of at most two
// digits, bound to the filter controller, under a title whose reset mark shows while either
// holds a count.
class FilterByPictureCount : public BundleFilterSection {
    Q_OBJECT
public:
    static constexpr int inputWidth = 56;
    static constexpr int inputHeight = 32;
    static constexpr int maxDigits = 2;

    FilterByPictureCount(FilterController& filter, BundleController& bundles, QWidget* parent = nullptr);

    TextInputWidget* fromInput() const { return m_from; }
    TextInputWidget* toInput() const { return m_to; }

protected:
    void changeEvent(QEvent* event) override;

private:
    TextInputWidget* makeInput(class TextEditingController* controller);
    void retranslate();

    QLabel* m_fromLabel;
    QLabel* m_toLabel;
    TextInputWidget* m_from;
    TextInputWidget* m_to;
};
