#pragma once

#include <QPointer>
#include <QWidget>

class CustomSliderWidget;
class FilterTitleWidget;
class UsersController;

// The last-activity section of the users filter panel: its title (with a reset mark once the
// range was changed) and, indented, the range slider over the activity steps.
class ActivityFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int sliderIndent = 8;

    explicit ActivityFilter(UsersController& controller, QWidget* parent = nullptr);

    FilterTitleWidget* title() const { return m_title; }
    CustomSliderWidget* slider() const { return m_slider; }

private:
    void refresh();

    QPointer<UsersController> m_controller;
    FilterTitleWidget* m_title;
    CustomSliderWidget* m_slider;
};
