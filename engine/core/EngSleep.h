#pragma once
// Sleeping the calling thread for a while.

// Sleeps for the given seconds (fractions included); nothing for zero or less.
void EngSleepSeconds(double seconds);
