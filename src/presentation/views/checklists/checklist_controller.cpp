#include "presentation/views/checklists/checklist_controller.h"

#include "core/api_failure.h"
#include "core/service_registry.h"
#include "domain/modules/checklist/usecases/download_checklist_use_case.h"
#include "presentation/common_widgets/text_editing_controller.h"

ChecklistController::ChecklistController(ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_download(services.get<DownloadChecklistUseCase>()),
      m_searchController(new TextEditingController({}, this)) {}

ChecklistController::~ChecklistController() = default;

void ChecklistController::search(const QString& text) {
    if (text.isEmpty())
        return;
    QList<SerialNumberCompany> found;
    for (const SerialNumberCompany& company : m_companies)
        if (company.name.toLower().contains(text.toLower()))
            found.append(company);
    searchText = text;
    searchedCompanies.set(found);
    isSearching.set(true);
    // A second search with the same result still shows its own text.
    searchedCompanies.refresh();
}

void ChecklistController::refresh() {
    isSearching.set(false);
    m_searchController->clear();
}

void ChecklistController::onSearchFieldChanged(const QString& text) {
    if (!text.isEmpty())
        return;
    searchText.clear();
    searchedCompanies.set({});
    isSearching.set(false);
}

QCoro::Task<Result<QString>> ChecklistController::getChecklistPdf(Checklist checklist) {
    return m_download->call(std::move(checklist));
}
