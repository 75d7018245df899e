#pragma once

#include "core/controller.h"
#include "core/failure.h"
#include "core/observable.h"
#include "core/result.h"
#include "models/modules/checklist/checklist.h"
#include "models/modules/checklist/serial_number_company.h"

#include <QCoroTask>
#include <QList>
#include <memory>

class DownloadChecklistUseCase;
class ServiceRegistry;
class TextEditingController;

// The checklist screen's state: the products, the search over their labels and the download
// of a checklist. The screen puts one when it opens; it goes with the screen.
class ChecklistController : public Controller {
    Q_OBJECT
public:
    explicit ChecklistController(ServiceRegistry& services, QObject* parent = nullptr);
    ~ChecklistController() override;

    const QList<SerialNumberCompany>& companies() const { return m_companies; }
    TextEditingController* searchController() const { return m_searchController; }

    // A non-empty text searches: the products whose label holds it, case ignored. An empty
    // one changes nothing (the search bar does not send it).
    void search(const QString& text);
    // Leaves the search and empties the field.
    void refresh();
    // An emptied field ends the search; the screen passes every change of the field.
    void onSearchFieldChanged(const QString& text);

    // The PDF's path, or the failure (the screen shows FailureMessage::keyOf it).
    QCoro::Task<Result<QString>> getChecklistPdf(Checklist checklist);

    Observable<bool> isSearching{false};
    Observable<QList<SerialNumberCompany>> searchedCompanies;
    // The text of the search in force.
    QString searchText;

private:
    std::shared_ptr<DownloadChecklistUseCase> m_download;
    QList<SerialNumberCompany> m_companies = SerialNumberCompany::all();
    TextEditingController* m_searchController;
};
