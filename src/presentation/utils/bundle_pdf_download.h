#pragma once

#include "core/transfer_control.h"

#include <QCoroTask>
#include <QString>
#include <memory>

// Saves a bundle's report into a folder the user chose.
//
// The report is fetched (DownloadBundlePdfUseCase) into a private temporary folder, copied next to
// its final place under a hidden temporary name and then renamed to "<bundle name>_REPORT.pdf"
// (SafeFileName) -- or "... (2).pdf" and so on: an existing file is never replaced. A failure or a
// cancel leaves nothing in the folder.
class BundlePdfDownload {
public:
    struct Outcome {
        QString path;           // the written report; empty when nothing was written
        QString error;          // a message key when it failed ("something_went_wrong" when no better one)
        bool cancelled = false; // stopped through the TransferControl: no error to show

        bool succeeded() const { return !path.isEmpty(); }
    };

    // The name the report gets in the folder, before numbering.
    static QString reportFileName(const QString& bundleName);

    // `transfer` may be null. Progress is the report's bytes received of its size. Runs on the
    // GUI thread.
    static QCoro::Task<Outcome> run(QString folder, QString bundleName,
                                    std::shared_ptr<TransferControl> transfer);

private:
    // Copies `source` into `folder` as a new file named like `fileName` (numbered when taken);
    // the written path, empty when it failed.
    static QString placeInto(const QString& source, const QString& folder, const QString& fileName);
};
