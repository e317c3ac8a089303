// Texture files made by the tests: BMP images of 1, 4, 8 and 24 bits with
// info or core headers, billboard images with their text header, and
// description files with a texture's size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace texfiles {

struct Rgb {
    uint8_t r, g, b;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A BMP of width x height pixels, colour(x, y) with y = 0 the top row. With
// bits below 24 the palette is the colours' indices into `palette`
// (index(x, y)); core selects the 12-byte header.
struct BmpPicture {
    int32_t width = 4;
    int32_t height = 4;
    uint16_t bits = 24;
    bool core = false;
    bool topDown = false;
    std::vector<Rgb> palette;
    std::function<Rgb(int, int)> color = [](int, int) { return Rgb{255, 0, 0}; };
    std::function<uint32_t(int, int)> index = [](int, int) { return 0u; };
};

inline std::vector<uint8_t> MakeBmp(const BmpPicture& s) {
    const uint32_t header = s.core ? 12 : 40;
    const uint32_t entry = s.core ? 3 : 4;
    // A core header has no colour count: its table always holds every colour
    // the bits can index.
    const uint32_t colors = s.bits >= 24 ? 0 : s.core ? (1u << s.bits) : uint32_t(s.palette.size());
    const uint32_t stride = ((uint32_t(s.width) * s.bits + 31) & ~31u) / 8;
    const uint32_t image = stride * uint32_t(s.height);
    const uint32_t bitsAt = 14 + header + entry * colors;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, bitsAt + image);
    Put32(out, 0);
    Put32(out, bitsAt);
    Put32(out, header);
    if (s.core) {
        Put16(out, uint32_t(s.width));
        Put16(out, uint32_t(s.height));
        Put16(out, 1);
        Put16(out, s.bits);
    } else {
        Put32(out, uint32_t(s.width));
        Put32(out, uint32_t(s.topDown ? -s.height : s.height));
        Put16(out, 1);
        Put16(out, s.bits);
        Put32(out, 0);  // BI_RGB
        Put32(out, image);
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, colors);
        Put32(out, 0);
    }
    for (uint32_t i = 0; i < colors; ++i) {
        const Rgb c = i < s.palette.size() ? s.palette[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        if (!s.core) out.push_back(0);
    }
    for (int32_t row = 0; row < s.height; ++row) {
        // Bottom-up files store the bottom row first.
        const int y = s.topDown ? row : s.height - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            if (s.bits == 24) {
                const Rgb c = s.color(x, y);
                line[size_t(x) * 3] = c.b;
                line[size_t(x) * 3 + 1] = c.g;
                line[size_t(x) * 3 + 2] = c.r;
            } else {
                const uint32_t bit = uint32_t(x) * s.bits;
                line[bit / 8] |= uint8_t(s.index(x, y) << (8 - s.bits - bit % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// A billboard image: its header lines, then 256 x 256 pixels of pixel(x, y)
// (y = 0 the top).
inline std::vector<uint8_t> MakeBillboard(const std::function<Rgb(int, int)>& pixel,
                                          const std::string& header = "P6\n256 256\n255\n") {
    std::vector<uint8_t> out(header.begin(), header.end());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Rgb c = pixel(x, y);
            out.push_back(c.r);
            out.push_back(c.g);
            out.push_back(c.b);
        }
    return out;
}

inline void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A texture's description with its real size in the design's unit.
inline void WriteSize(const std::filesystem::path& path, int width, int height,
                      const std::string& more = "") {
    WriteText(path, "[Size]\r\nWidth=" + std::to_string(width) +
                        "\r\nHeight=" + std::to_string(height) + "\r\n" + more);
}

}  // namespace texfiles
