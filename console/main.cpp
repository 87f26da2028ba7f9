// ZQConsole, the control console.
#include "mdlZQControl.h"

int main(int argc, char** argv) {
    return zq::console::Main(argc, argv);
}
