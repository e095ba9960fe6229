// PNG and JPEG decoding into RGBA with the header checked first, and PNG
// encoding. libpng's simplified API reports failures in the image record
// (no longjmp reaches this code); libjpeg reports them through an error
// manager that jumps back to the one function that set it up, whose locals
// are all plain C records.
#include "ofImageCodec.h"

// clang-format off
#include <cstdio>   // Required by jpeglib.h: FILE
#include <csetjmp>  // Required for: setjmp(), longjmp()
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <cstring>  // Required for: std::memcmp(), std::strncpy()

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[3] = {0xff, 0xd8, 0xff};

// A progressive JPEG may hold any number of scans, each a pass over the whole
// picture; past this many the file is refused, so time stays in proportion to
// the bytes (libjpeg-turbo's own tools use the same bound).
constexpr int kMaxJpegScans = 500;
// The JPEG decoder's own working memory (coefficient buffers of progressive
// files, row buffers), beside the pixels themselves.
constexpr long kMaxJpegWorkingBytes = 256L * 1024 * 1024;

// Deflate packs at most 1032 bytes into one, and a PNG at most 8 pixels into
// a byte (1 bit each); a JPEG needs at least one bit for each 8 x 8 block,
// far fewer pixels a byte. A header claiming more pixels than its file could
// hold is refused before its pixels are allocated, so what a file costs stays
// in proportion to its own size, not to what it claims.
constexpr unsigned long kMaxPixelsPerByte = 8 * 1032;

std::string checkSize(unsigned long width, unsigned long height, std::size_t fileBytes, const ofImageLimits& limits) {
    const unsigned long side = static_cast<unsigned long>(limits.maxSide);
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0) {
        return "the header says " + size;
    }
    if (width > side || height > side || width * height > limits.maxPixels) {
        return size + ", more than the limit of " + std::to_string(limits.maxSide) + " a side and " +
               std::to_string(limits.maxPixels) + " in all";
    }
    if (width * height / kMaxPixelsPerByte > fileBytes) {
        return size + " cannot come from a file of " + std::to_string(fileBytes) + " bytes";
    }
    return {};
}

std::string decodePng(const unsigned char* data, std::size_t size, const ofImageLimits& limits, ofPixels& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        std::string why = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return why;
    }
    std::string tooLarge = checkSize(image.width, image.height, size, limits);
    if (!tooLarge.empty()) {
        png_image_free(&image);
        return tooLarge;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels.allocate(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pixels.getData(), 0, nullptr)) {
        std::string why = std::string("PNG: ") + image.message;
        png_image_free(&image);
        pixels.clear();
        return why;
    }
    png_image_free(&image);
    return {};
}

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegProgress {
    jpeg_progress_mgr manager;  // first, as above
    j_decompress_ptr info;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void jpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    jumpBack(info);
}

// libjpeg only warns about corrupt or missing data and fills the rest with
// grey; such a file is refused like any other broken one. Trace messages
// (level above 0) are dropped: they would go to standard error.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) {
        jpegError(info);
    }
}

void jpegScanLimit(j_common_ptr info) {
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    if (progress->info->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        jumpBack(info);
    }
}

// Says in errors->message why the header's size is refused, if it is. The
// text is built in this frame, never in the one a jump returns to.
bool jpegSizeRefused(const jpeg_decompress_struct& info, std::size_t fileBytes, const ofImageLimits& limits,
                     JpegErrors* errors) {
    const std::string why = checkSize(info.image_width, info.image_height, fileBytes, limits);
    std::snprintf(errors->message, sizeof errors->message, "%s", why.c_str());
    return !why.empty();
}

// Fills pixels from a JPEG. Only plain C records live in this frame, so the
// jump back from libjpeg skips no destructor; pixels belongs to the caller.
// Returns false with the reason in errors->message.
bool decodeJpegInto(const unsigned char* data, std::size_t size, const ofImageLimits& limits, ofPixels& pixels,
                    JpegErrors* errors) {
    jpeg_decompress_struct info;
    JpegProgress progress;
    std::memset(&info, 0, sizeof info);
    std::memset(&progress, 0, sizeof progress);
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = jpegError;
    errors->manager.emit_message = jpegMessage;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        pixels.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkingBytes;
    progress.manager.progress_monitor = jpegScanLimit;
    progress.info = &info;
    info.progress = &progress.manager;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (jpegSizeRefused(info, size, limits, errors)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo converts grey, YCbCr and RGB files to RGBA itself (alpha
    // 255); CMYK files are refused by jpeg_start_decompress.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels.allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * ofPixels::kChannels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.getData() + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::string ofDecodeImage(const unsigned char* data, std::size_t size, const ofImageLimits& limits, ofPixels& pixels) {
    pixels.clear();
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        return decodePng(data, size, limits, pixels);
    }
    if (size >= sizeof kJpegSignature && std::memcmp(data, kJpegSignature, sizeof kJpegSignature) == 0) {
        JpegErrors errors;
        std::memset(&errors, 0, sizeof errors);
        if (!decodeJpegInto(data, size, limits, pixels, &errors)) {
            return std::string("JPEG: ") + errors.message;
        }
        return {};
    }
    if (size == 0) {
        return "empty file";
    }
    return "neither a PNG nor a JPEG file";
}

std::string ofEncodePng(const ofPixels& pixels, std::vector<unsigned char>& png) {
    png.clear();
    if (!pixels.isAllocated()) {
        return "no pixels to save";
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.getWidth());
    image.height = static_cast<png_uint_32>(pixels.getHeight());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First pass: the size the file needs; second: the file itself.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.getData(), 0, nullptr)) {
        std::string why = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return why;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.getData(), 0, nullptr)) {
        std::string why = std::string("PNG: ") + image.message;
        png_image_free(&image);
        png.clear();
        return why;
    }
    png.resize(size);
    return {};
}
