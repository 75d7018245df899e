#include "presentation/common_widgets/search_page_layout.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

void SearchPageLayout::arrange(QWidget* page, QWidget* searchBar, QWidget* list, QWidget* side) {
    page->setAutoFillBackground(true);
    QPalette ground = page->palette();
    ground.setColor(QPalette::Window, Qt::white);
    page->setPalette(ground);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(searchBar);
    column->addWidget(list, 1);
    row->addLayout(column, 1);
    if (side)
        row->addWidget(side);
}
