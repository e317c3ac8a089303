#include "plat/modal.h"

namespace plat {
namespace {
ModalListener* gListener = nullptr;
}  // namespace

ModalListener* SetModalListener(ModalListener* listener) {
    ModalListener* old = gListener;
    gListener = listener;
    return old;
}

ModalListener* CurrentModalListener() {
    return gListener;
}

}  // namespace plat
