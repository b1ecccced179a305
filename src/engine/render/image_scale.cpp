#include "engine/render/image_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qw {

namespace {

struct Tap {
    int first = 0;               // first source index
    std::vector<float> weights;  // normalised, one per source index from `first`
};

// For each output index, the source indices under a tent one source pixel wide
// when enlarging, one output pixel wide (in source units) when shrinking.
std::vector<Tap> taps(int srcSize, int dstSize) {
    std::vector<Tap> out(static_cast<size_t>(dstSize));
    const float scale = static_cast<float>(srcSize) / static_cast<float>(dstSize);
    // Never below one source pixel, so enlarging still blends neighbours. Going from 4 to 2 pixels
    // gives scale 2 and support 2; output 0 has its centre at 1 and raw weights 0.75, 0.75, 0.25,
    // 0.
    const float support = std::max(1.f, scale);
    for (int o = 0; o < dstSize; ++o) {
        const float centre = (o + 0.5f) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(srcSize - 1, static_cast<int>(std::ceil(centre + support)));
        Tap& t = out[static_cast<size_t>(o)];
        t.first = lo;
        float sum = 0;
        for (int i = lo; i <= hi; ++i) {
            const float w = std::max(0.f, 1.f - std::fabs(i + 0.5f - centre) / support);
            t.weights.push_back(w);
            sum += w;
        }
        if (sum <= 0) {  // a tent that fell between pixels: take the nearest
            t.first = std::clamp(static_cast<int>(centre), 0, srcSize - 1);
            t.weights.assign(1, 1.f);
        } else {
            // Dividing by the sum also makes up for taps cut off at the image border, which would
            // otherwise fade.
            for (float& w : t.weights) w /= sum;
        }
    }
    return out;
}

}  // namespace

void resizePixels(const PixelView& src, const PixelView& dst, int alphaIndex) {
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
    const std::vector<Tap> tx = taps(src.width, dst.width), ty = taps(src.height, dst.height);

    // Horizontal pass into premultiplied floats, dst.width x src.height. Each
    // source row is premultiplied once, not once for every tap that reads it.
    std::vector<float> rows(static_cast<size_t>(dst.width) * static_cast<size_t>(src.height) * 4);
    std::vector<float> pre(static_cast<size_t>(src.width) * 4);
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* line = src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch;
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* p = line + x * 4;
            const float a = p[alphaIndex] / 255.f;
            for (int c = 0; c < 4; ++c) pre[static_cast<size_t>(x) * 4 + c] = c == alphaIndex ? a : p[c] / 255.f * a;
        }
        for (int x = 0; x < dst.width; ++x) {
            const Tap& t = tx[static_cast<size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &pre[(static_cast<size_t>(t.first) + k) * 4];
                const float w = t.weights[k];
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
            }
            float* o = &rows[(static_cast<size_t>(y) * static_cast<size_t>(dst.width) + static_cast<size_t>(x)) * 4];
            std::copy(acc, acc + 4, o);
        }
    }
    // Vertical pass, then back to straight alpha.
    for (int y = 0; y < dst.height; ++y) {
        const Tap& t = ty[static_cast<size_t>(y)];
        uint8_t* line = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch;
        for (int x = 0; x < dst.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &rows[(static_cast<size_t>(t.first) + k) * static_cast<size_t>(dst.width) * 4 +
                                       static_cast<size_t>(x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * p[c];
            }
            const float a = acc[alphaIndex];
            uint8_t* o = line + x * 4;
            for (int c = 0; c < 4; ++c) {
                const float v = c == alphaIndex ? a : (a > 1e-6f ? acc[c] / a : 0.f);
                o[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            }
        }
    }
}

}  // namespace qw
