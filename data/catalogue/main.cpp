// Writes the starter catalogue into the program folder: the textures with
// their descriptions and previews, the plant images and descriptions, the
// presets of the drawing tools and the object library.
// Usage: make_catalogue PROGRAM_FOLDER [DEPFILE STAMP]
// With DEPFILE and STAMP it writes a make-style dependency file that makes
// every file of the catalogue an input of STAMP, so that the build writes the
// catalogue again when any of its files is gone.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/catalogue/objects.h"
#include "data/catalogue/plants.h"
#include "data/catalogue/presets.h"
#include "data/catalogue/raster.h"
#include "data/catalogue/textures.h"
#include "tools/tools.h"

namespace plat::runtime {
void Shutdown();
}  // namespace plat::runtime

namespace {

// Runs job(i) for i = 0 .. count - 1 on a few threads; each job writes its
// own files, so the bytes do not depend on the order.
template <class F>
void ForEach(size_t count, F job) {
    const size_t threads = std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    std::vector<std::exception_ptr> errors(threads);
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            try {
                for (size_t i = t; i < count; i += threads) job(i);
            } catch (...) {
                errors[t] = std::current_exception();
            }
        });
    }
    for (auto& th : pool) th.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
}

std::string Profile(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>&
        sections) {
    std::string out;
    for (const auto& [name, keys] : sections) {
        if (!out.empty()) out += "\r\n";
        out += "[" + name + "]\r\n";
        for (const auto& [k, v] : keys) out += k + "=" + v + "\r\n";
    }
    return out;
}

void WriteTexture(const std::string& app, const cat::TextureSpec& t) {
    cat::CheckRepeats(t);
    const std::string base = app + "/TEXTURES/" + t.folder + "/" + t.file;
    cat::WriteFile(base + ".VTX", cat::EncodeBmp(cat::RenderTexture(t)));
    cat::WriteFile(base + ".VPV", cat::EncodeBmp(cat::RenderTexturePreview(t)));
    cat::WriteText(
        base + ".VTI",
        Profile(
            {{"Size", {{"Width", std::to_string(t.width)}, {"Height", std::to_string(t.height)}}},
             {"Description", {{"Name", t.name}}}}));
}

void WritePlant(const std::string& app, const cat::PlantSpec& p) {
    const std::string base = app + "/TEXTURES/" + p.folder + "/" + p.file;
    const cat::Picture billboard = cat::DrawPlant(p);
    // Every other image carries a comment line after its magic word.
    cat::WriteFile(base + ".VTX",
                   cat::EncodeBillboard(billboard, (p.id & 1) ? p.common.c_str() : nullptr));
    if (p.preview) cat::WriteFile(base + ".VPV", cat::EncodeBmp(cat::PlantPreview(billboard)));
    std::vector<std::pair<std::string, std::string>> keys = {
        {"CommonName", p.common},
        {"BotanicalName", p.botanical},
        {"Type", std::to_string(p.type)},
        {"Propagation", std::to_string(p.propagation)},
        {"SunLight", std::to_string(p.sun)},
        {"Water", std::to_string(p.water)},
        {"SoilType", std::to_string(p.soil)},
        {"MaximumGrowthHeight", std::to_string(p.maxHeight)}};
    for (int z = 1; z <= 10; ++z)
        keys.push_back({"Zone" + std::to_string(z), z >= p.zoneLow && z <= p.zoneHigh ? "1" : "0"});
    keys.push_back({"AnnualGrowthRate", std::to_string(p.growthRate)});
    cat::WriteText(base + ".VTI", Profile({{"Description", keys}}));
}

// The plants (the longer jobs) and the textures, on a few threads.
void WritePictures(const std::string& app) {
    const std::vector<cat::PlantSpec> plants = cat::Plants();
    const std::vector<cat::TextureSpec> textures = cat::SurfaceTextures();
    ForEach(plants.size() + textures.size(), [&](size_t i) {
        if (i < plants.size())
            WritePlant(app, plants[i]);
        else
            WriteTexture(app, textures[i - plants.size()]);
    });
}

// A path as a make-style dependency file spells it.
std::string DependencyPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// The catalogue's files are the two folders it writes: the textures, plants
// and presets under TEXTURES and the object library under Objects.
void WriteDependencies(const std::string& app, const std::string& depfile,
                       const std::string& stamp) {
    std::vector<std::string> files;
    for (const char* tree : {"TEXTURES", "Objects"}) {
        const std::filesystem::path root = std::filesystem::path(app) / tree;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (e.is_regular_file()) files.push_back(e.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
    out << DependencyPath(stamp) << ":";
    for (const std::string& f : files) out << " \\\n  " << DependencyPath(f);
    out << "\n";
    out.close();
    if (!out) throw std::runtime_error("cannot write " + depfile);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make_catalogue PROGRAM_FOLDER [DEPFILE STAMP]\n");
        return 2;
    }
    int rc = 0;
    try {
        WritePictures(argv[1]);
        ConnectTools();
        cat::SketchWindow sketch;
        cat::WritePresets(argv[1]);
        cat::WriteObjects(argv[1]);
        if (argc == 4) WriteDependencies(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_catalogue: %s\n", e.what());
        rc = 1;
    }
    // Frees the platform's objects (stock pens, fonts, memory pictures), so
    // that leak checks of the sanitizer build see a clean heap.
    plat::runtime::Shutdown();
    return rc;
}
