// The benchmarks may drive the system.
#include <unistd.h>
