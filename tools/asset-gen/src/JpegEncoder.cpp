/*
 * Compresses an image to JPEG with libjpeg. The pixels are fed one RGB888 scanline at a time into
 * a memory buffer that libjpeg allocates, which is then copied into a QByteArray and freed.
 */
#include "JpegEncoder.h"

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

QByteArray encodeJpeg(const QImage& image, int quality) {
    // RGB888 rows hold three bytes per pixel in R, G, B order, matching input_components and
    // JCS_RGB below.
    const QImage src = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);  // errors here are programming errors: it exits
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(src.width());
    cinfo.image_height = JDIMENSION(src.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space and overwrites quality and sampling, so it must come
    // after the former and before the latter.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // A factor of 1 × 1 on every component keeps full chroma resolution.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    // The exact integer transform gives the same bytes on every machine and run.
    cinfo.dct_method = JDCT_ISLOW;
    // Optimised Huffman tables shrink the file without changing the decoded pixels.
    cinfo.optimize_coding = TRUE;
    // Density unit 1 means dots per inch.
    cinfo.density_unit = 1;
    cinfo.X_density = 96;
    cinfo.Y_density = 96;

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(src.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    // jpeg_mem_dest allocates the buffer with malloc, and the caller must release it.
    std::free(buffer);
    return out;
}
