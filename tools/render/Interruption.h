// Ctrl-C and termination requests stop a render between blocks, so that the
// partial output can be removed instead of being left behind.
#pragma once

void watchForInterruption();
bool interruptionRequested();
