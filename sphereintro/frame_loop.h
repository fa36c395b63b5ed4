// The frame loop: one iteration a display frame, from the end of the set-up to
// the start of the tear-down. Its state is loop_state.h's.
#pragma once

// Runs frames until the last frame of the fly-out has waited for its retrace.
void FrameLoop();

// One iteration of the loop; false when the fly-out is over and the loop ends.
bool RunFrame();

// The steps of an iteration that a benchmark takes apart.
void TurnSphere();  // the angles' step (1, 2 and 3 units a frame, 1024 to a turn), then the lists rebuilt
bool PhaseStep();   // the fly-in, the fly-out or one text step; false once the fly-out is over
