// Hand-off files built by hand for the tests: the header, entries tagged
// TAG_OBJECT with their 124-byte bodies, and the end tag.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct Handoff {
    std::vector<uint8_t> bytes;

    explicit Handoff(int32_t version = 10351, int16_t word = 2) { Long(version).Short(word); }

    Handoff& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Handoff& Short(int32_t v) { return Byte(uint8_t(v >> 8)).Byte(uint8_t(v)); }
    Handoff& Long(int64_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        return Short(int32_t(u >> 16)).Short(int32_t(u & 0xFFFF));
    }
    Handoff& Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return Long(bits);
    }
    // One entry: kind, value, f5, l2 and the label; the other fields 0. The
    // label's 64 bytes are given whole (zero-padded).
    Handoff& Entry(int32_t kind, int32_t value, const std::string& label, float f5 = 0,
                   int32_t l2 = 0) {
        Short(200).Long(kind).Long(value).Float(0).Float(0).Float(0).Long(0);
        Float(0).Float(f5).Float(0).Float(0).Long(l2);
        std::vector<uint8_t> field(64, 0);
        std::memcpy(field.data(), label.data(), label.size() < 64 ? label.size() : 64);
        bytes.insert(bytes.end(), field.begin(), field.end());
        return Long(0).Long(0).Long(0).Long(0);
    }
    Handoff& Plant(const std::string& name, int32_t age) { return Entry(4, 0, name, 0, age); }
    Handoff& End() { return Short(400); }

    // The deck rows, a lot of 5000 square feet and two plants, as the design
    // program writes them.
    static Handoff Example() {
        Handoff h;
        h.Entry(11, 24, "Total Baluster Count:")
            .Entry(9, 6, "Total Post Count:")
            .Entry(8, 3, "Total Handrail Length:")
            .Entry(7, 0, "Lot Square Footage (\xB1)", 5000)
            .Plant("Red Maple", 2)
            .Plant("Boxwood", 0)
            .End();
        return h;
    }

    bool Write(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }
};
