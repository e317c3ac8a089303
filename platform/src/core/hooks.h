// The registry of modal-loop answers that the test harness fills.
#pragma once

#include <vector>

#include "plat/harness.h"

namespace plat::hooks {

void AddModalHandler(harness::ModalHandler handler);
void ClearModalHandlers();
const std::vector<harness::ModalEvent>& ModalLog();

}  // namespace plat::hooks
