// The program's entry: the application's own main function does the rest.
#include "flight-scene/glidewave/app.h"

int main(int argc, char** argv) { return glidewaveApplicationMain(argc, argv); }
