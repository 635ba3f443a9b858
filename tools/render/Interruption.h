// Signals that end a render (Ctrl-C, termination, hang-up, quit, a reader
// gone from the pipe) stop it between blocks or in a write they interrupt,
// so that every temporary and partial file is removed before the renderer
// dies of the same signal, as shells and pipelines expect.
#pragma once

#include <string>

void watchForInterruption();
bool interruptionRequested();
// Notes that a write found its pipe closed (EPIPE): the render ends as if
// the pipe's signal had come.
void notePipeClosed();
// What stopped the render, for its last message ("interrupted (SIGINT)").
std::string interruptionMessage();
// Dies of the signal that stopped the render, with the shell's status
// 128 + signal; returns only when none did.
void dieOfInterruption();
