#include "presentation/views/home/home_sections.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/users/users_page.h"
#include "presentation/views/workflows/workflow_bundles_page.h"

namespace {
const QColor kWhite = Qt::white;
const QColor kLightGrey = AppColors::groundGrey;

// Both the pictures section and its reports entry show the bundles of kind "reports".
QWidget* reportsPage(QWidget* parent) { return new BundlesPage(BundleType::reports, parent); }
} // namespace

QList<ExpandableButtonViewModel> HomeSections::build(std::optional<UserRole> role) {
    const ExpandableButtonViewModel reportsChild({.title = translate("reports"),
                                                  .page = reportsPage,
                                                  .icon = AppSvg::upload(),
                                                  .selectedColor = kLightGrey,
                                                  .unselectedColor = kWhite,
                                                  .accentColor = AppColors::accentYellow});
    const ExpandableButtonViewModel workflowsChild(
        {.title = translate("workflows"),
         .page = [kind = showsCompletedWorkflows(role) ? WorkflowType::completed : WorkflowType::uncompleted](
                     QWidget* parent) -> QWidget* { return new WorkflowBundlesPage(kind, parent); },
         .icon = AppSvg::documentIcon(),
         .selectedColor = kLightGrey,
         .unselectedColor = kWhite,
         .accentColor = AppColors::darkGrey});
    return {
        ExpandableButtonViewModel({.title = translate("users"),
                                   .page = [](QWidget* parent) -> QWidget* { return new UsersPage(parent); },
                                   .icon = AppSvg::group(),
                                   .selectedColor = kWhite,
                                   .unselectedColor = kLightGrey}),
        ExpandableButtonViewModel({.title = translate("pictures"),
                                   .page = reportsPage,
                                   .icon = AppSvg::galleryIcon(),
                                   .selectedColor = kWhite,
                                   .unselectedColor = kLightGrey,
                                   .children = {reportsChild, workflowsChild}}),
        ExpandableButtonViewModel({.title = translate("generate_serial_number"),
                                   .page = [](QWidget* parent) -> QWidget* { return new ChecklistPage(parent); },
                                   .icon = AppSvg::filter(),
                                   .selectedColor = kWhite,
                                   .unselectedColor = kLightGrey}),
    };
}
