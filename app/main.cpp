// The desktop game's entry point; the window and scenes are wired in as they land.
#include <cstdio>

int main() {
    std::puts("Larkmeadow: the window is not wired in yet.");
    return 0;
}
