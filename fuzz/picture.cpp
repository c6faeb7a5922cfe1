// Fuzz target: the picture loader (header check, then SDL_image's decoders) on file bytes.
#include <algorithm>
#include <cstdlib>

#include <SDL_image.h>

#include "media_check.h"
#include "picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto picture = platform::DecodePicture({data, size}, "fuzz");
        // What decoded stays within what a header may claim.
        const long long w = picture->width(), h = picture->height();
        const long long most = std::max(platform::kPicturePixelsFloor,
                                        platform::kPicturePixelsPerByte * static_cast<long long>(size));
        if (w <= 0 || h <= 0 || w > platform::kMaxPictureSide || h > platform::kMaxPictureSide || w * h > most)
            std::abort();
    } catch (const platform::PictureError&) {
    }
    return 0;
}
