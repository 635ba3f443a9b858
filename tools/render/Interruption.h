// Ctrl-C and termination requests stop a render between blocks, so that the
// partial output can be removed instead of being left behind.
#pragma once

#include "ExitCode.h"

void watchForInterruption();
bool interruptionRequested();
// What the shell reports for the signal: 130 for Ctrl-C, 143 for SIGTERM.
ExitCode interruptionExitCode();
