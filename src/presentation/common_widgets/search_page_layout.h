#pragma once

class QWidget;

// The frame the list screens share (users, bundles, workflows): a white page with the search
// bar over the list on the left and, when there is one, the filter panel down the right side.
class SearchPageLayout {
public:
    // Lays out `page`; `side` may be null.
    static void arrange(QWidget* page, QWidget* searchBar, QWidget* list, QWidget* side);
};
