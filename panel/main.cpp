// ZQPanel, the wall-panel programmer.
#include "mdlPanel.h"

int main(int argc, char** argv) {
    return zq::panel::Main(argc, argv);
}
