// fakeout: the game's entry point.
#include <cstdio>

int main() {
    std::fprintf(stderr, "fakeout: not playable yet\n");
    return 1;
}
