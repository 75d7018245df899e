#include "files/png_check.h"

#include <QByteArray>
#include <QIODevice>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace zserver {

namespace {

void readFromDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

void quietWarning(png_structp, png_const_charp) {}

// A broken upload is answered, not logged.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_size_t rowBytes = 0;
    int passes = 1;
    bool hasProfile = false;
    bool hasSrgb = false;
    double gamma = 0;
    QByteArray profile;
};

// Everything that libpng may leave by longjmp lives outside this frame (the row buffer, the
// header), so nothing with a destructor is skipped.
bool decode(png_structp png, png_infop info, Header& header, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile && profileLength > 0) {
        header.hasProfile = true;
        header.profile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength));
    }
    int intent = 0;
    header.hasSrgb = png_get_sRGB(png, info, &intent) != 0;
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma))
        header.gamma = gamma;
    row.resize(header.rowBytes);
    for (int pass = 0; pass < header.passes; ++pass)
        for (png_uint_32 y = 0; y < header.height; ++y)
            png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

PngCheck::Outcome PngCheck::read(QIODevice& device) {
    Outcome outcome;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png)
        return outcome;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return outcome;
    }
    png_set_read_fn(png, &device, readFromDevice);
    // Within the allocation limits the picture passed already; no extra cap on chunk sizes here.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    Header header;
    std::vector<png_byte> row;
    outcome.readable = decode(png, info, header, row);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!outcome.readable)
        return outcome;
    if (header.hasProfile)
        outcome.colourSpace = QColorSpace::fromIccProfile(header.profile);
    else if (header.hasSrgb)
        outcome.colourSpace = QColorSpace(QColorSpace::SRgb);
    else if (header.gamma > 0)
        outcome.colourSpace = QColorSpace(QColorSpace::Primaries::SRgb, float(1.0 / header.gamma));
    return outcome;
}

} // namespace zserver
