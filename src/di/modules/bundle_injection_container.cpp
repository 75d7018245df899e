#include "di/modules/bundle_injection_container.h"

#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "data/modules/bundle/repositories/bundle_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/bundle/usecases/delete_api_picture_use_case.h"
#include "domain/modules/bundle/usecases/delete_bundle_use_case.h"
#include "domain/modules/bundle/usecases/download_bundle_pdf_use_case.h"
#include "domain/modules/bundle/usecases/get_bundles_use_case.h"
#include "domain/modules/bundle/usecases/get_saved_pictures_use_case.h"
#include "domain/modules/bundle/usecases/rename_bundle_use_case.h"
#include "domain/modules/bundle/usecases/restore_trash_api_pictures_use_case.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_picture_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_use_case.h"
#include "domain/modules/bundle/usecases/trash_api_pictures_use_case.h"

void bundleInjectionContainer(ServiceRegistry& registry) {
    registerLazy<BundleApiDataSource, BundleApiService>(registry);
    registerLazyAs<BundleRepository, BundleRepositoryImpl, BundleApiDataSource>(registry);
    registerLazy<DeleteApiPictureUseCase, BundleRepository>(registry);
    registerLazy<RestoreTrashApiPicturesUseCase, BundleRepository>(registry);
    registerLazy<TrashApiPicturesUseCase, BundleRepository>(registry);
    registerLazy<GetSavedPicturesUseCase, BundleRepository>(registry);
    registerLazy<GetBundlesUseCase, BundleRepository>(registry);
    registerLazy<DeleteBundleUseCase, BundleRepository>(registry);
    registerLazy<DownloadBundlePdfUseCase, BundleRepository>(registry);
    registerLazy<SaveBundleUseCase, BundleRepository>(registry);
    registerLazy<SolveBundlePictureUseCase, BundleRepository>(registry);
    registerLazy<SolveBundleUseCase, BundleRepository>(registry);
    registerLazy<RenameBundleUseCase, BundleRepository>(registry);
}
