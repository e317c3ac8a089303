#include "tests/shell/shell_b_program.h"
