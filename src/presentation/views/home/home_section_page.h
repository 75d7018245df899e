#pragma once

// What the home screen's keys ask of the page shown in a section: Ctrl+F puts the keyboard
// in the page's search field, F5 reloads its list. Pages without either ignore them.
class HomeSectionPage {
public:
    virtual ~HomeSectionPage() = default;
    virtual void focusSearch() {}
    virtual void refreshList() {}
};
