#pragma once

#include "core/transfer_control.h"
#include "models/modules/bundle/picture_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

// Saves a bundle's pictures, as the server holds them, into one new ZIP file in a folder.
//
// The pictures are fetched one after the other (AuthorizedImageLoader::fetchOriginal) into a
// private temporary folder; each becomes an entry named after the last segment of its address
// (SafeFileName::fromAddress), numbered when two names meet ("a.jpg", "a (2).jpg"). The ZIP is
// written next to its final place under a temporary name and then renamed to
// "<bundle name>.zip" -- or "<bundle name> (2).zip" and so on: an existing file is never replaced.
//
// Progress goes to the TransferControl as pictures fetched of all pictures; cancel() stops
// before the next step. A failure or a cancel leaves nothing behind, in the folder nor in the
// temporary one. An empty list writes nothing and fails with "no_pictures_to_save".
class BundleZipDownload {
public:
    struct Outcome {
        QString path;           // the written ZIP file; empty when nothing was written
        QString error;          // a message key when it failed ("something_went_wrong" when no better one)
        bool cancelled = false; // stopped through the TransferControl: no error to show

        bool succeeded() const { return !path.isEmpty(); }
    };

    // `transfer` may be null (nobody watches, nobody cancels). Runs on the GUI thread.
    static QCoro::Task<Outcome> run(QString folder, QString bundleName, QList<PictureEntity> pictures,
                                    std::shared_ptr<TransferControl> transfer);
};
