#include "support/bundle_intake.h"

#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/create_bundle_name_dialog.h"
#include "support/tile_grid_probe.h"
#include "support/top_dialog_content.h"

#include <QLineEdit>
#include <QTest>

namespace test_support {
AddAndDropMediaWidget* openBundleIntake(BundlesPage* page, const QString& name) {
    if (!page || !clickTile(page->list(), tileOfKey(page->list(), QStringLiteral("add"))))
        return nullptr;
    auto* dialog = topDialogContent<CreateBundleNameDialog>();
    if (!dialog)
        return nullptr;
    dialog->nameField()->lineEdit()->setFocus();
    QTest::keyClicks(dialog->nameField()->lineEdit(), name);
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    return topDialogContent<AddAndDropMediaWidget>();
}
} // namespace test_support
