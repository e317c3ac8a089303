// Compiled, not run: reads the modified mark as READ_AS. The mark is stored as
// a u32, so this compiles with READ_AS=uint32_t and is refused with any other
// width (the compiler finds no Get that reads it so).
#include "model/settings.h"

READ_AS ReadModifiedMark(const DesignSettings* s) {
    return Get<READ_AS>(s, DS_MODIFIED);
}
