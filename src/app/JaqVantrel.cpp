#include <cstdio>

int main() {
    std::puts("JaqVantrel: the main window is not built yet.");
    return 0;
}
