// A quoted include that names no file of the tree is the system's.
#include "model/record_pool.h"
#include "sys/mman.h"
