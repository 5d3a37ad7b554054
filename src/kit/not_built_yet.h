// The note of a service that is not built yet. Each such service is declared
// with its own name in the header of its owner and defined in the
// not_built_yet.cpp of the owner's folder, where it calls this note and gives
// its caller the answer for "nothing done". Landing the service deletes its
// definition there; no caller changes.
#pragma once

// Writes "PLACEHOLDER: <service> is not built yet" to standard error, once
// for each service text.
void not_built_yet(const char* service);
