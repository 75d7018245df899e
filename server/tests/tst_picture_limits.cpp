// Picture limits: what may be decoded follows max_image_pixels (not Qt's default allocation
// limit), a batch names every file it left out with the reason, and too many parts are 413.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <png.h>

namespace {

// A 16-bit RGBA PNG of one colour, written row by row so the test never holds the picture:
// 6000 x 4000 of them take 192 MB decoded, more than Qt decodes by default (128 MB).
std::string sixteenBitPng(int width, int height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 8, 0x7f);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Noise does not compress: a BMP of this is large for its few pixels.
std::string noisyBmp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

} // namespace

class PictureLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void pictureWithinThePixelLimitIsTakenWhateverItsDepth() {
        TestServer server;
        QVERIFY(server.isRunning());
        ApiClient user = server.clientWithRole("USER");
        const std::string png = sixteenBitPng(6000, 4000);
        QVERIFY(!png.empty());
        const auto reply = BundleHelpers::upload(user, "Tief", {{"tief.png", png}});
        QVERIFY2(reply.status == 201, reply.body.c_str());
        QCOMPARE(reply.json()["stored"].get<int>(), 1);
        // Its scaled copy is drawn from it as well.
        const std::string address = BundleHelpers::pictures(user, "Tief")[0]["imageUrl"];
        const QImage small = TestImages::decode(user.get(ApiClient::pathOf(address) + "?quality=ld").body);
        QVERIFY(!small.isNull());
        QVERIFY(small.width() < 6000);
    }

    void batchNamesEveryFileLeftOutWithItsReason() {
        TestServer server(nlohmann::json{{"max_image_pixels", 1000000}, {"max_file_bytes", 256 * 1024}});
        QVERIFY(server.isRunning());
        ApiClient user = server.clientWithRole("USER");
        const std::string png = TestImages::encoded(300, 200, "PNG");
        const auto reply = BundleHelpers::upload(user, "Gemischt",
                                                 {{"a.png", png},
                                                  {"notes.txt", "just text"},
                                                  {"wide.png", TestImages::encoded(1200, 1000, "PNG")},
                                                  {"scan/heavy.bmp", noisyBmp(400, 400)},
                                                  {"broken.png", png.substr(0, png.size() / 2)},
                                                  {"b.jpg", TestImages::encoded(120, 90, "JPEG")}});
        QCOMPARE(reply.status, 201);
        const auto body = reply.json();
        QCOMPARE(body["stored"].get<int>(), 2);
        const std::vector<std::string> names{"notes.txt", "wide.png", "heavy.bmp", "broken.png"};
        const std::vector<std::string> reasons{"unsupported_file_type", "image_too_large", "payload_too_large",
                                               "unsupported_file_type"};
        QCOMPARE(body["skipped"].get<std::vector<std::string>>(), names);
        QCOMPARE(body["refused"].size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            QCOMPARE(body["refused"][i]["name"].get<std::string>(), names[i]);
            QCOMPARE(body["refused"][i]["reason"].get<std::string>(), reasons[i]);
            QVERIFY(!body["refused"][i]["message"].get<std::string>().empty());
        }
        QCOMPARE(BundleHelpers::namesOf(BundleHelpers::pictures(user, "Gemischt")),
                 (std::vector<std::string>{"a.png", "b.jpg"}));
    }

    void morePartsThanAllowedAre413() {
        TestServer server;
        QVERIFY(server.isRunning());
        ApiClient user = server.clientWithRole("USER");
        // Beyond the default of 200, and beyond the thousand parts where reading used to give up.
        BundleHelpers::Files files(1200, {"x.txt", "x"});
        const auto reply = BundleHelpers::upload(user, "Viele", files);
        QCOMPARE(reply.status, 413);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "too_many_files");
        QVERIFY(BundleHelpers::listed(user, "Viele").is_null());
    }
};

QTEST_GUILESS_MAIN(PictureLimitsTest)
#include "tst_picture_limits.moc"
