#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QUrl>

class FakeNetworkAccessManager;

// Server pictures for tests of the grids: small JPEGs served as the picture server would.
namespace test_support {

// A JPEG of one colour.
QByteArray jpegOf(QColor colour, QSize size = QSize(160, 100));
// Serves `bytes` as a JPEG at the path of `url` on `network`.
void servePicture(FakeNetworkAccessManager& network, const QUrl& url, const QByteArray& bytes);

} // namespace test_support
