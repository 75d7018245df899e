#pragma once

#include "models/modules/bundle/bundle_entity.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class BundleController;
class DeleteConfirmFlow;
class DeleteConfirmWidget;

// What the tiles of the bundles screen do: open a bundle in its window (renaming from its title
// and dropping files there), ask before deleting one, and start a new bundle. Failures the user caused are
// shown in the warning dialog; the list reloads with every condition in force after a change.
class BundleTileActions : public QObject {
    Q_OBJECT
public:
    explicit BundleTileActions(BundleController& controller, QObject* parent = nullptr);

    void open(const BundleEntity& bundle);
    void askToDelete(const BundleEntity& bundle);
    void createBundle();

    // The confirmation on screen, if any.
    DeleteConfirmWidget* confirmation() const;

private:
    QPointer<BundleController> m_controller;
    DeleteConfirmFlow* m_delete;
};
