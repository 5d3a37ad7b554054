#include "model/aa_range.h"

float get_AA_range(int unit_type)
{
    switch (unit_type) {
    case 38:  // Type42 Class
    case 39:  // Leander Class
    case 43:  // Udaloy Class
    case 44:  // Kirov Class
    case 45:  // Slava Class
    case 46:  // Neutrashimy Class
    case 47:  // Kuznetsov Class
        return 50.0f;
    case 52:  // Roland SAM
        return 2.75f;
    case 53:  // M-163 Vulcan AAA
        return 0.7f;
    case 54:  // Patriot SAM
        return 31.0f;
    case 55:  // Rapier SAM
        return 1.5f;
    case 62:  // ZSU-23-4 Shilka
        return 2.25f;
    case 68:  // SA-11 SAM
        return 45.0f;
    case 69:  // SA-6 SAM
        return 11.0f;
    default:
        return 0.0f;
    }
}
