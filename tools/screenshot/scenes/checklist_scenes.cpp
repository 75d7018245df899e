// The checklist screen: the product tile, a search without result, a tile while its checklist
// is on its way, and the details dialog in both modes with refused inputs.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/checklists/checklist_controller.h"
#include "presentation/views/checklists/checklist_details_dialog.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/checklists/company_widget.h"
#include "presentation/views/checklists/toggle_switch_widget.h"
#include "scene_registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>

namespace {
constexpr QSize kPageSize{1008, 1024};

QWidget* scene(const std::function<void(QWidget* root, ChecklistPage* page)>& then = {}) {
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kPageSize);
    auto* page = new ChecklistPage(root);
    page->setGeometry(QRect(QPoint(0, 0), kPageSize));
    if (then)
        then(root, page);
    return root;
}

// Opens the details dialog over `root` and lets `fill` type into it before "submit" is pressed.
void submitDialog(QWidget* root, ChecklistPage* page, const std::function<void(ChecklistDetailsDialog*)>& fill) {
    AppDialogs::setHost(root);
    // The dialog stays open for the capture; nobody waits for its answer.
    page->requestChecklist(0);
    const QList<DialogRoute*> dialogs = AppDialogs::openDialogs();
    auto* dialog = dialogs.isEmpty() ? nullptr : qobject_cast<ChecklistDetailsDialog*>(dialogs.last()->content());
    if (dialog) {
        fill(dialog);
        dialog->submit();
    }
    AppDialogs::setHost(nullptr);
}

void jobWithErrors(QWidget* root, ChecklistPage* page) {
    submitDialog(root, page, [](ChecklistDetailsDialog* dialog) {
        dialog->jobField()->setText(QStringLiteral("A7"));
        dialog->quantityField()->setText(QStringLiteral("250"));
        dialog->usedBox()->setChecked(true);
    });
}

void lostWithErrors(QWidget* root, ChecklistPage* page) {
    submitDialog(root, page, [](ChecklistDetailsDialog* dialog) {
        dialog->lostSwitch()->setChecked(true);
        dialog->serialField()->setText(QStringLiteral("S1"));
    });
}

void searchFor(ChecklistPage* page, const QString& text) {
    page->appbar()->searchField()->lineEdit()->setText(text);
    page->controller()->search(text);
}

static const bool registered =
    SceneRegistry::add({QStringLiteral("checklists"), [] { return scene(); }, 400}) &&
    SceneRegistry::add({QStringLiteral("checklists_search"),
                        [] { return scene([](QWidget*, ChecklistPage* page) { searchFor(page, QStringLiteral("disk")); }); },
                        400}) &&
    SceneRegistry::add({QStringLiteral("checklists_no_result"),
                        [] {
                            return scene([](QWidget*, ChecklistPage* page) { searchFor(page, QStringLiteral("Zahnrad")); });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("checklists_tile_loading"),
                        [] {
                            return scene([](QWidget*, ChecklistPage* page) {
                                if (!page->tiles().isEmpty())
                                    page->tiles().first()->setLoading(true);
                            });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("checklists_dialog_job_errors"), [] { return scene(jobWithErrors); }, 600}) &&
    SceneRegistry::add({QStringLiteral("checklists_dialog_lost_errors"), [] { return scene(lostWithErrors); }, 600});
} // namespace
