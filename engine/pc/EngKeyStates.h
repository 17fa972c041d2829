#pragma once
// The key table's side of the window's key messages (the table itself is EngKeyStates in
// EngWindow.h). A key tapped between two ticks (down and up before any tick ran) stays 2 until the
// end of the next tick, so that the keys read at the tick see the press.

// A key down and a key up of a virtual-key code.
void EngKeyStatesDown(int key);
void EngKeyStatesUp(int key);
// After each tick: the releases held back for the tick are applied, and every press has been seen.
void EngKeyStatesTickDone();
