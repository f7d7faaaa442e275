// EncodePng through libpng's progressive writer. The simplified writer
// (png_image) would need no setjmp here, but it always adds an sRGB or gAMA
// chunk, which browsers colour-correct by, and it takes no compression level.
// libpng reports errors by longjmp: the one setjmp lives in EncodeRows, a
// C-style function whose locals are all trivial, and the callbacks it hands
// to libpng never let a C++ exception cross libpng's frames.
#include <png.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "tools/png/png_writer.h"

namespace trufflo {
namespace {

// Level 3 with the Up filter: a frame of the stand-in game (848 x 600) in
// about 5 ms at 2 % of its raw size, a full-HD screenshot in under 20 ms.
// Level 6 takes nearly twice as long (for files a tenth to a third smaller),
// libpng's adaptive filter choice three times as long for nothing smaller
// here; bench/png measures the encoder.
constexpr int kCompressionLevel = 3;
constexpr int kFilters = PNG_FILTER_UP;

struct Job {
  int width = 0;
  int height = 0;
  bool opaque = true;                  ///< written as RGB, the alpha bytes dropped
  const std::uint8_t* rgba = nullptr;  ///< width * height * 4 bytes
  std::vector<std::uint8_t>* out = nullptr;
  char message[256] = {};  ///< libpng's reason when it gives up
};

Job& JobOf(png_structp png) { return *static_cast<Job*>(png_get_error_ptr(png)); }

extern "C" void OnError(png_structp png, png_const_charp message) {
  std::snprintf(JobOf(png).message, sizeof JobOf(png).message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (a chunk libpng would rather not write, say) change nothing in the
// pixels we hand over.
extern "C" void OnWarning(png_structp, png_const_charp) {}

extern "C" void OnWrite(png_structp png, png_bytep data, png_size_t size) {
  bool full = false;
  try {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  if (full) png_error(png, "out of memory for the PNG bytes");
}

extern "C" void OnFlush(png_structp) {}

/// Encodes job's picture into *job->out; false with job->message set when
/// libpng gives up. No object with a destructor may live here: libpng's
/// errors longjmp back to the setjmp below.
bool EncodeRows(Job* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
  if (png == nullptr) {
    std::snprintf(job->message, sizeof job->message, "libpng cannot start a writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(job->message, sizeof job->message, "libpng cannot start a writer");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job->out, OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height), 8,
               job->opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
  png_write_info(png, info);
  // On writing, a filler tells libpng to drop the fourth byte of each pixel.
  if (job->opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const std::size_t stride = static_cast<std::size_t>(job->width) * 4;
  for (int y = 0; y < job->height; ++y) {
    png_write_row(png, job->rgba + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width < 1 || height < 1 ||
      rgba.size() / 4 / static_cast<std::size_t>(width) != static_cast<std::size_t>(height) ||
      rgba.size() % (static_cast<std::size_t>(width) * 4) != 0) {
    throw std::invalid_argument("PNG: " + std::to_string(rgba.size()) + " bytes are no " + std::to_string(width) +
                                " x " + std::to_string(height) + " RGBA picture");
  }
  std::vector<std::uint8_t> out;
  out.reserve(rgba.size() / 8 + 1024);
  Job job;
  job.width = width;
  job.height = height;
  job.rgba = rgba.data();
  job.out = &out;
  for (std::size_t i = 3; i < rgba.size() && job.opaque; i += 4) job.opaque = rgba[i] == 0xFF;
  if (!EncodeRows(&job)) throw std::runtime_error(std::string("PNG: libpng: ") + job.message);
  return out;
}

}  // namespace trufflo
