// ZQMaker, the control-interface designer.
#include "mdlMain.h"

int main(int argc, char** argv) { return zq::designer::Main(argc, argv); }
