// The attack pattern that suits a flight's stores.
#pragma once

#include "model/attack_patterns.h"

// The pattern kind that suits the flight's store role, starting from `kind`
// (or the flight's own kind when `kind` is 0 and its pattern is specified).
// Changes nothing.
int get_appropriate_attk_pattern(flight* f, attk_pttrns kind);
