#pragma once

#include "core/local_failure.h"
#include "core/result.h"
#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/delete_api_picture_params.h"

#include <QCoroTask>
#include <memory>

// The server offers no request that deletes a single picture: pictures leave a bundle by being
// archived (TrashApiPicturesUseCase). Kept so the bundle module's registrations stay complete;
// it sends nothing and answers with a failure, so a caller can never mistake it for a deletion.
class DeleteApiPictureUseCase {
public:
    explicit DeleteApiPictureUseCase(std::shared_ptr<BundleRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(DeleteApiPictureParams params) {
        Q_UNUSED(params);
        co_return VoidResult(std::make_shared<LocalFailure>(
            QStringLiteral("deleting a single picture is not offered by the server; archive it instead")));
    }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
