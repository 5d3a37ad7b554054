// Services that the window system calls but that no part of the program
// builds yet. Each stands for exactly one named service, says on standard
// error that it is a PLACEHOLDER, and never fakes a result: it does nothing
// and returns what tells its caller "nothing was done". Replace each call by
// the real service when it lands, then delete its placeholder here.
#pragma once
