#include "windows/fake_shell.inc"
