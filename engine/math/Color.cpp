/*
 * Converts between RGB and HSV and formats colours as text. Hue is a fraction of a full turn split
 * into six sectors, and alpha plays no part in either conversion: HSVToRGB returns 1.
 */
#include "engine/math/Color.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float maxc = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    float minc = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float delta = maxc - minc;
    v = maxc;
    // Black has no maximum to divide by, so its saturation is 0.
    s = maxc > 0.0f ? delta / maxc : 0.0f;
    // Greys have no hue; returning here also avoids dividing by zero below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (maxc == c.r) {
        hue = (c.g - c.b) / delta;
    } else if (maxc == c.g) {
        hue = 2.0f + (c.b - c.r) / delta;
    } else {
        hue = 4.0f + (c.r - c.g) / delta;
    }
    hue /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // becomes 0.917.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // With h 0.5 and s and v 1, hh is 3, so sector 3 with f 0 returns (0, 1, 1), cyan.
    float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    int sector = static_cast<int>(std::floor(hh));
    float f = hh - static_cast<float>(sector);
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

std::string Color::ToString() const {
    std::string s = "RGBA(";
    const float parts[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        std::array<char, 64> buf{};
        auto [end, ec] =
            std::to_chars(buf.data(), buf.data() + buf.size(), parts[i], std::chars_format::fixed, 3);
        if (ec == std::errc()) s.append(buf.data(), end);
        s += i < 3 ? ", " : ")";
    }
    return s;
}

}  // namespace engine
