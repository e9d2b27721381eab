#include <cstdio>

int main() {
    std::puts("quillmere");
    return 0;
}
