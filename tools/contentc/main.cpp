#include <cstdio>

int main() {
    std::puts("quillmere-contentc");
    return 0;
}
