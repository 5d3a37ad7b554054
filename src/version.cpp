// Program name shown in diagnostics.
extern const char* const varnok_program_name = "Varnok Command";
