/*
 * Decodes a GIF held in memory with giflib and copies out what the tests check. That covers the
 * screen size, the global palette, whether any frame carries an endless-loop block, and each
 * frame's rectangle, timing, disposal, transparent index and raw palette indices. readFromSource
 * feeds giflib from a Source cursor over the byte array; readGif opens the file, reads every frame
 * at once, copies the data and closes it. If opening or reading fails, the result keeps valid
 * false and no other fields are set.
 */
#include "GifStructure.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// The cursor for giflib's read callback; offset advances with each read.
struct Source {
    const QByteArray* bytes;
    qsizetype offset = 0;
};

// Copies at most length bytes and returns how many were copied; with 3 bytes left, a request for
// 10 returns 3.
int readFromSource(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(length, source->bytes->size() - source->offset);
    std::memcpy(out, source->bytes->constData() + source->offset, size_t(n));
    source->offset += n;
    return int(n);
}

// Matches a NETSCAPE2.0 application block followed by the 3-byte sub-block 1, 0, 0, meaning
// sub-block 1 with a repeat count of 0.
bool isLoopBlock(const SavedImage& image, int index) {
    const ExtensionBlock& block = image.ExtensionBlocks[index];
    if (block.Function != APPLICATION_EXT_FUNC_CODE || block.ByteCount != 11) return false;
    if (std::memcmp(block.Bytes, "NETSCAPE2.0", 11) != 0) return false;
    // The data sub-block is the next extension entry, so the last entry cannot start a loop block.
    if (index + 1 >= image.ExtensionBlockCount) return false;
    const ExtensionBlock& data = image.ExtensionBlocks[index + 1];
    return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
}

}  // namespace

GifInfo readGif(const QByteArray& bytes) {
    GifInfo info;
    Source source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromSource, &error);
    if (!gif) return info;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return info;
    }
    info.valid = true;
    info.width = gif->SWidth;
    info.height = gif->SHeight;
    // Palette entries become opaque QRgb values in index order.
    if (gif->SColorMap) {
        info.globalPaletteSize = gif->SColorMap->ColorCount;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            info.palette.append(qRgb(c.Red, c.Green, c.Blue));
        }
    }
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        for (int e = 0; e < image.ExtensionBlockCount; ++e)
            info.loopsForever = info.loopsForever || isLoopBlock(image, e);
        GifFrameInfo frame;
        const GifImageDesc& d = image.ImageDesc;
        frame.rect = QRect(d.Left, d.Top, d.Width, d.Height);
        GraphicsControlBlock gcb;
        // Frames without a graphics control block keep the defaults: no delay, disposal 0 and no
        // transparent index.
        if (DGifSavedExtensionToGCB(gif, f, &gcb) == GIF_OK) {
            frame.hasControlBlock = true;
            frame.delayCentiseconds = gcb.DelayTime;
            frame.disposal = gcb.DisposalMode;
            frame.transparentIndex = gcb.TransparentColor;
        }
        // One index per pixel, row by row within the frame rectangle.
        for (int i = 0; i < d.Width * d.Height; ++i) frame.indices.append(image.RasterBits[i]);
        info.frames.append(frame);
    }
    DGifCloseFile(gif, &error);
    return info;
}
