#include "app/DozelApplication.h"

int main(int argc, char** argv) {
    return DozelApplication::main(argc, argv);
}
