// The plants of the catalogue: shrubs, flowers and trees (with a second look
// of the first fourteen trees), each a billboard image drawn on pure black,
// a description file and, but for the second looks, a preview.
#pragma once

#include <string>
#include <vector>

#include "data/catalogue/raster.h"

namespace cat {

enum class PlantShape {
    Round,      // broad deciduous crown
    Oval,       // upright oval crown
    Spreading,  // wide flat crown on a short trunk
    Vase,       // branches fanning up from a short trunk
    Weeping,    // hanging curtains of leaves
    Pyramid,    // spruce and fir
    Column,     // arborvitae and cypress
    Pine,       // tufts at the ends of open branches
    Palm,       // a feather palm
    FanPalm,    // a fan palm
    Mound,      // a rounded shrub
    Fountain,   // arching canes
    Upright,    // an upright shrub
    Creeping,   // a low spreading shrub
    Grass,      // an ornamental grass clump
    FlowerMound,
    Spikes,  // flowers in upright spikes
    Tall,    // a sunflower
    Carpet,  // a low carpet of tiny flowers
};

struct PlantSpec {
    int id;
    std::string folder;  // "TREES"
    std::string file;    // "TREE1"
    bool preview;
    std::string common;
    std::string botanical;
    int type;         // 1 flower, 2 shrub, 3 tree
    int propagation;  // planting season: 1 winter, 2 spring, 3 summer, 4 autumn
    int sun;          // 1 to 4
    int water;        // 1 to 4
    int soil;         // 1 to 8
    int maxHeight;    // inches
    int zoneLow, zoneHigh;
    int growthRate;  // percent a step
    PlantShape shape;
    std::vector<Rgb> leaves;
    std::vector<Rgb> flowers;  // none for plants shown without flowers
    double bloom;              // share of flowers among the leaves
    Rgb bark;
    bool whiteBark;
    bool snow;
    uint32_t seed;
};

std::vector<PlantSpec> Plants();

// The billboard picture: 256 x 256, the plant standing on the bottom edge,
// pure black around it and no pure black pixel in it.
Picture DrawPlant(const PlantSpec& p);
// The 51 x 51 preview of the billboard on a light ground.
Picture PlantPreview(const Picture& billboard);

}  // namespace cat
