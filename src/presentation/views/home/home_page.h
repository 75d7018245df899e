#pragma once

#include "presentation/common_widgets/expandable_button_view_model.h"
#include "presentation/views/base/base_page.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class MainExpandedButtonWidget;
class MyProfileWidget;
class QVBoxLayout;

// The administrators' workspace: on the left (3/10) the signed-in user's card and the
// sections, on the right (7/10) the page of the chosen section. The window may grow while
// it is open; two seconds after it opens the update check runs.
class HomePage : public BasePage {
    Q_OBJECT
public:
    // How large the window may grow while the workspace is open.
    static const QSize maximumWindowSize;
    // The pause before the update check; tests shorten it.
    static std::chrono::milliseconds updateCheckDelay;
    // What the update check does; nothing until the updater supplies it.
    static void setUpdateCheck(std::function<void()> check);

    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    MyProfileWidget* profile() const { return m_profile; }
    QList<MainExpandedButtonWidget*> sectionButtons() const { return m_buttons; }
    int selectedIndex() const { return m_selectedIndex; }
    // The page shown on the right.
    QWidget* currentPage() const { return m_page; }

    // Choosing a section, or a sub-section of it (which selects the section first).
    void selectSection(int index);
    void selectChild(int index, int childIndex);
    void openShortcutSheet();


protected:
    void changeEvent(QEvent* event) override;

private:
    void buildContent(QWidget* content);
    void applySections(const QList<ExpandableButtonViewModel>& sections);
    void rebuildSections();
    void showPage(const ExpandableButtonViewModel& model);
    void installShortcuts();
    bool keysBelongHere() const;

    MyProfileWidget* m_profile = nullptr;
    QVBoxLayout* m_buttonColumn = nullptr;
    QVBoxLayout* m_pageSlot = nullptr;
    QList<MainExpandedButtonWidget*> m_buttons;
    QPointer<QWidget> m_page;
    int m_selectedIndex = 0;
    QTimer m_updateTimer;
};
