// Texture objects: each surface texture is loaded the first time a face needs
// it and stays in the context as the texture object named by its id; the
// billboard textures are made from their 256 x 256 images with black
// transparent, and their shadows are made anew under the id + 3000.
#include <bitset>
#include <cstdio>
#include <cstdlib>

#include "model/document.h"
#include "model/program.h"
#include "model/settings.h"
#include "view3d/face_batches.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

// The billboard images that could not be read, by texture id: a missing or
// damaged file is opened once, not at every frame.
std::bitset<2000> gUnreadableBillboards;

// Tightly packed rows go up with an unpack alignment of 1; the program's own
// alignment is put back afterwards.
void Upload(GLint components, GLsizei width, GLsizei height, GLenum format, const void* pixels) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

void UseTextureObject(GLuint id, GLint filter, GLint environment) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

bool GetTextureImagePath(uint32_t id, char* path, size_t size) {
    if (id < 1 || id >= 2000 || !gAppDirectory[0] || !path || size == 0) return false;
    char name[64] = "";
    GetTextureFileName(id, name, sizeof(name));
    if (!name[0]) return false;
    // A path cut short would name another file.
    const int n = std::snprintf(path, size, "%s\\TEXTURES\\%s", gAppDirectory, name);
    if (n >= 0 && size_t(n) < size) return true;
    path[0] = 0;
    return false;
}

void LoadTexture(uint32_t id) {
    if (!gGLContext) return;
    char path[MAX_PATH];
    if (!GetTextureImagePath(id, path, sizeof(path))) return;
    TextureImage* image = ReadBmpTexture(path);
    if (!image) return;  // no texture: the faces show their colours
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (image->width <= largest && image->height <= largest) {
        glBindTexture(GL_TEXTURE_2D, id);
        Upload(3, image->width, image->height, GL_RGB, image->pixels);
        NoteTextureLoaded();
    }
    FreeTextureImage(image);
}

void ForgetUnreadableBillboards() {
    gUnreadableBillboards.reset();
}

bool LoadBillboardTexture(uint32_t id, bool shadow) {
    DesignSettings* s = CurrentSettings();
    if (!gGLContext || !s) return false;
    char path[MAX_PATH];
    if (!GetTextureImagePath(id, path, sizeof(path)) || gUnreadableBillboards.test(id))
        return false;
    TextureImage* image = ReadPpmTexture(path);
    if (!image) {
        gUnreadableBillboards.set(id);
        return false;
    }
    const float alpha = shadow ? Get(s, DS_SHADOW_VALUE) : 1.0f;
    uint8_t* rgba = MakeAlphaImage(image->pixels, alpha);
    FreeTextureImage(image);
    if (!rgba) return false;
    SetBlackAlpha(rgba, 0.0f);
    if (shadow) PaintShadowImage(rgba, RGB16_BLACK);
    glBindTexture(GL_TEXTURE_2D, shadow ? id + SHADOW_TEXTURE_OFFSET : id);
    Upload(4, BILLBOARD_SIZE, BILLBOARD_SIZE, GL_RGBA, rgba);
    // A shadow's texture is made anew each time, the same each time.
    if (!shadow) NoteTextureLoaded();
    std::free(rgba);
    return true;
}
