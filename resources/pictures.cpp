// Registers the pictures of the table with the platform's resource tables.
#include "plat/resource_registry.h"

#include "resources/picture_table.h"
#include "resources/resources.h"

// Walks the four picture tables and registers each row under its number or name. Just a pointer to
// the picture data is passed, with no length beside it; cursors add their hot spot.
void RegisterPictures() {
    for (const pictures::Bitmap& b : pictures::kBitmaps) {
        plat::res::AddBitmap(b.id, {b.xpm.data()});
    }
    for (const pictures::NamedBitmap& b : pictures::kNamedBitmaps) {
        plat::res::AddBitmap(b.name, {b.xpm.data()});
    }
    for (const pictures::Cursor& c : pictures::kCursors) {
        plat::res::AddCursor(c.name, {c.xpm.data(), c.hotX, c.hotY});
    }
    for (const pictures::Bitmap& i : pictures::kIcons) {
        plat::res::AddIcon(i.id, {i.xpm.data()});
    }
}
