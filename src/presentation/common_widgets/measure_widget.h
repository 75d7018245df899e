#pragma once

#include <QSize>
#include <functional>

class QWidget;

// The size a widget takes when nothing constrains it: its size hint after its layout has
// run, never below its minimum size (hint) and never above its maximum size.
QSize measureWidget(QWidget* content);

// Builds a content in a detached, parentless tree, measures it and tears it down again,
// also when building or laying it out throws.
QSize measureWidget(const std::function<QWidget*()>& build);
