#pragma once

#include "presentation/common_widgets/image_fit.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Turns downloaded picture bytes into an image no larger than it is shown. The bytes come from
// the network, so the dimensions are checked before any pixel is decoded and the decoder's
// allocation is capped. Reentrant: runs on worker threads.
class AuthorizedImageDecoder {
public:
    // A side beyond this, or more pixels than maxPixels, is refused unread.
    static constexpr int maxSide = 20000;
    static constexpr qint64 maxPixels = 100'000'000;
    // Megabytes the image reader may allocate for one picture.
    static constexpr int allocationLimitMb = 512;

    // The picture scaled so that it fits `target` (device pixels) as `fit` says, never enlarged.
    // A null image for bytes that are no picture or one of refused dimensions. An empty target
    // decodes at the picture's own size.
    static QImage decode(const QByteArray& bytes, QSize target, ImageFit fit);

    // The size `source` is decoded at for `target` and `fit`.
    static QSize scaledSize(QSize source, QSize target, ImageFit fit);

    static bool acceptable(QSize size);
};
