#pragma once

// Invented bundles for screenshot scenes (no server): a repository that searches them the way
// the server does, and a registry holding the use cases of the bundle controller.
#include "domain/modules/bundle/repositories/bundle_repository.h"

class ServiceRegistry;

enum class BundleAnswer { bundles, nothing, failure };

class InventedBundles final : public BundleRepository {
public:
    explicit InventedBundles(BundleAnswer answer) : m_answer(answer) {}

    QCoro::Task<Result<QList<BundleEntity>>> getBundles(GetBundlesParams filter,
                                                        InfinitePaginationParams paging) override;
    QCoro::Task<Result<QList<PictureEntity>>> getBundlePictures(QString, std::optional<bool>) override;
    QCoro::Task<VoidResult> saveBundle(BundleModel, std::shared_ptr<TransferControl>) override;
    QCoro::Task<VoidResult> trashBundlePictures(QString, QStringList) override;
    QCoro::Task<VoidResult> restoreTrashedBundlePictures(QString, QStringList) override;
    QCoro::Task<VoidResult> renameBundle(QString, QString) override;
    QCoro::Task<VoidResult> solveBundle(QString) override;
    QCoro::Task<VoidResult> solveBundlePicture(QString, QString) override;
    QCoro::Task<VoidResult> deleteBundle(QString) override;
    QCoro::Task<Result<QString>> downloadBundlePdf(QString, QString, std::shared_ptr<TransferControl>) override;

private:
    static QList<BundleEntity> everything();

    BundleAnswer m_answer;
};

// The registry a scene's bundle controller looks its use cases up in: the invented bundles only.
ServiceRegistry& inventedBundlesServices(BundleAnswer answer);
