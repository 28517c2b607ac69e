#pragma once
// The game keeps a few flags and caches in statics that outlive a world (the
// tutorial hand shown once per process, the menu's first start, the event
// uploader's queue, object pools, a session's play count). A process that
// plays many attempts in turn puts them back to their starting values before
// each one, so that an attempt gives the same result whatever ran before it
// in the same process, as it would in a fresh one. Call it with no world alive.
void resetRunState();

// Before a fork: waits for the threads a run may have left working (the event
// queue file's writer) and drops what owns them, so that a forked worker does
// not inherit a thread caught in the middle of its work (its locks, the
// allocator's). The worker resets the rest before each attempt.
void settleBeforeFork();
