#include <cstdio>

int main() {
    std::fputs("Dozel: the application is not there yet; this build has its libraries only.\n",
               stderr);
    return 1;
}
