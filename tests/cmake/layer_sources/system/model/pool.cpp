#include <vector>
#include <sys/mman.h>
