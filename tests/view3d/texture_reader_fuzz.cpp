// Fuzz targets of the readers of texture images (libFuzzer): built once for
// BMP textures and once (VDECK_FUZZ_BILLBOARD) for billboard images with
// their pixel passes. Besides crashes, hangs and leaks a target stops when a
// picture holds other than width x height x 3 bytes, or a billboard other than
// 256 x 256 x 3: every byte is read back.
#include <cstdint>
#include <cstdlib>

#include "view3d/view3d_internal.h"

namespace {

unsigned Sum(const uint8_t* p, size_t n) {
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p[i];
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile unsigned sink = 0;
#ifndef VDECK_FUZZ_BILLBOARD
    if (TextureImage* image = ReadBmpTextureData(data, size)) {
        if (image->width <= 0 || image->height <= 0) std::abort();
        sink = sink + Sum(image->pixels, size_t(image->width) * size_t(image->height) * 3);
        FreeTextureImage(image);
    }
#else
    if (TextureImage* billboard = ReadPpmTextureData(data, size)) {
        sink = sink + Sum(billboard->pixels, BILLBOARD_RGB_BYTES);
        uint8_t* rgba = MakeAlphaImage(billboard->pixels, 0.25f);
        SetBlackAlpha(rgba, 0.0f);
        PaintShadowImage(rgba, RGB16_BLACK);
        sink = sink + Sum(rgba, BILLBOARD_RGBA_BYTES);
        std::free(rgba);
        FreeTextureImage(billboard);
    }
#endif
    return 0;
}
