#pragma once
// The one program entry: chooses the build's edition, reads the command line, runs the
// program. Each program's main() is this call with its build.
#include "desktop/instances/profile.h"

int runProgram(int argc, char** argv, instances::Build build);
