#pragma once

#include "models/modules/checklist/checklist.h"
#include "presentation/views/home/home_section_page.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class AppbarWithSearch;
class ChecklistController;
class CompanyWidget;
class NoSearchPlaceholder;
class QScrollArea;
class QStackedWidget;
class ServiceRegistry;

// The products a checklist can be requested for, as picture tiles under the search bar. A tap
// on a tile asks for the details (ChecklistDetailsDialog), fetches the PDF while a spinner lies
// over the tile, and opens it with the desktop's PDF program; a failure is shown. A search that
// matches nothing shows the no-result placeholder. The page puts its own ChecklistController,
// which goes with it.
//
// Keyboard: Tab goes search field → refresh → the tiles; Enter or Space on a tile opens the
// dialog; the home screen's Ctrl+F and F5 reach focusSearch() and refreshList().
class ChecklistPage : public QWidget, public HomeSectionPage {
    Q_OBJECT
public:
    static constexpr int tileGap = 40;
    static constexpr int gridMargin = 40;

    // `services` holds the download use case; the application's by default.
    explicit ChecklistPage(QWidget* parent = nullptr, ServiceRegistry* services = nullptr);
    ~ChecklistPage() override;

    void focusSearch() override;
    void refreshList() override;

    ChecklistController* controller() const;
    AppbarWithSearch* appbar() const { return m_appbar; }
    // The tiles on show, in order.
    QList<CompanyWidget*> tiles() const { return m_tiles; }
    NoSearchPlaceholder* noSearchPlaceholder() const { return m_noSearch; }
    bool showsNoResult() const;
    // Indexes (into the controller's companies) whose checklist is on its way.
    const QList<int>& loadingIndexes() const { return m_loadingIndexes; }

    // What a tap on the tile of `companyIndex` does: ask, fetch, open or show the failure.
    // Completes when all of that is over (at once when the tile is already loading).
    QCoro::Task<> requestChecklist(int companyIndex);

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> download(int companyIndex, Checklist checklist);
    void rebuild();
    void setLoading(int companyIndex, bool loading);
    void retranslate();

    QPointer<ChecklistController> m_controller;
    AppbarWithSearch* m_appbar = nullptr;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    NoSearchPlaceholder* m_noSearch = nullptr;
    QList<CompanyWidget*> m_tiles;
    QList<int> m_loadingIndexes;
};
