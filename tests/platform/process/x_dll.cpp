// The library that the library tests load as "X.DLL".
extern "C" {

int gXLoads = 0;

__attribute__((constructor)) static void xLoaded() {
    ++gXLoads;
}

int XAdd(int a, int b) {
    return a + b;
}

int XLoads() {
    return gXLoads;
}
}
