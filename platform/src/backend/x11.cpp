#include "backend.h"

namespace plat {

std::unique_ptr<Backend> MakeX11Backend() { return nullptr; }

}  // namespace plat
