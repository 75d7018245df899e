#pragma once

#include <QString>

class AddAndDropMediaWidget;
class BundlesPage;

namespace test_support {
// What a user does to start a new bundle on a loaded bundles page: the create tile, the name typed
// into its dialog, Return. The intake window that opens, or nullptr if any step is missing.
AddAndDropMediaWidget* openBundleIntake(BundlesPage* page, const QString& name);
} // namespace test_support
