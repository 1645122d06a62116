#include "desktop/app/entry.h"

int main(int argc, char** argv) { return runProgram(argc, argv, instances::Build::xelosoundB); }
