// The surface textures of the catalogue: every file the texture map names
// outside the plants, with its name, the real size of one repeat and the
// pattern it is drawn from.
#pragma once

#include <string>
#include <vector>

#include "data/catalogue/patterns.h"

namespace cat {

struct TextureSpec {
    std::string folder;  // "BRICK"
    std::string file;    // "BRICK1"
    std::string name;    // "Red Running Bond"
    int width;           // inches of one repeat across
    int height;          // inches of one repeat up
    int pixels;          // side of the square image
    Sampler sample;      // colour at (x, y) inches, y down from the top
};

std::vector<TextureSpec> SurfaceTextures();

// Throws when the pattern does not repeat every width by height inches (the
// sky: across only), as GL_REPEAT shows it.
void CheckRepeats(const TextureSpec& t);
// The image of one repeat (pixels x pixels, 2 x 2 samples a pixel) and the
// 51 x 51 preview, which shows a square of the larger side at its true
// proportions.
Picture RenderTexture(const TextureSpec& t);
Picture RenderTexturePreview(const TextureSpec& t);

}  // namespace cat
