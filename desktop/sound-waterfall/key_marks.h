#pragma once
// The sound waterfall's key marks: a key pressed in a sound waterfall view is stored as
// modifier code x 1000 + key code (0 none, 1 shift, 2 command, 3 control, 4 option) and the
// character it stands for is sent to the acquisition device's port. Any thread.

// Hardware key code of the last key pressed in a sound waterfall view [0]; main thread.
extern int cIntSound;

// Character of a mark code: 1000..1999 the shifted character of key code - 1000, any other
// code the unshifted character of its low 16 bits; the digit '0' where a key has none (so
// command, control and option marks always send '0').
int convertIntToASCIISound(int code);
