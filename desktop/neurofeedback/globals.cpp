#include "desktop/neurofeedback/globals.h"

int openEEGneurofeedbackWindow = 0;
