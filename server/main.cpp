#include <cstdio>

int main() {
    std::puts("quillmere-server");
    return 0;
}
