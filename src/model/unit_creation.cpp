/*
 * Makes new units at a site and enters them in the unit pool. The purpose overload of create_units
 * picks a type through type_for and hands it to the type overload, which builds each unit in
 * make_unit: it names the unit, sets its starting state, copies crew values from an existing unit,
 * then calls enter_mobile. Aircraft and ships are numbered from the shared counter hi_strt, which
 * set_hi_strt_number seeds once from the names in the unit list. add_cargo_units calls
 * create_units for each airfield and toggles the cargo bit of backdoor between calls.
 */
#include "model/unit_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/backdoor.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/random.h"

int hi_strt = -1;

namespace {

constexpr int TRANSPORT_CLASS = 4;
constexpr int AIR_DEFENCE = 6;
constexpr char NAME_PREFIX[] = "\"VARNK";
constexpr char GROUND_NAME[] = "\"varnkgles\"";
// Numbers read back from names stop growing here, far from overflow; the
// next name still fits the name field.
constexpr int MAX_READ_NUMBER = 999999999;

int medium_of_type(int type)
{
    if (type < FIRST_SHIP_TYPE)
        return MEDIUM_AIR;
    return type < FIRST_GROUND_TYPE ? MEDIUM_SEA : MEDIUM_GROUND;
}

// The unit type for a purpose, medium and side; -1 when none serves.
int type_for(int purpose, int medium, int side)
{
    const bool east = side == 1 || side == 4;
    // The cargo bit changes only purpose 4: for air units of sides other than 1 and 4 it gives 14
    // instead of 1, and for ships 37 instead of 36.
    const bool cargo = (backdoor & BACKDOOR_CARGO) != 0;
    if (medium == MEDIUM_AIR) {
        switch (purpose) {
        case 1: return east ? 22 : 17;
        case 2: return east ? 20 : 4;
        case 3: return east ? 20 : 15;
        case 4: return east ? 21 : cargo ? 14 : 1;
        case 5: return east ? 29 : side == 2 ? 16 : side == 3 ? 9 : 0;
        case 6:
        case 7: return east ? 33 : side == 2 ? 16 : side == 3 ? 9 : 5;
        default: return -1;
        }
    }
    if (medium == MEDIUM_SEA) {
        switch (purpose) {
        case 4: return cargo ? 37 : 36;
        case 6: return east ? 46 : 38;
        default: return -1;
        }
    }
    switch (purpose) {
    case 4: return east || side == 3 ? 63 : 49;
    case 6: return east || side == 3 ? 68 : 55;
    default: return -1;
    }
}

// Ground units all share one fixed name and leave hi_strt unchanged.
void name_unit(FULL_MOBILE_TYPE* u)
{
    if (u->medium == MEDIUM_GROUND) {
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", GROUND_NAME);
        return;
    }
    name_numbered_unit(u->pilot.name, sizeof u->pilot.name);
}

}  // namespace

void name_numbered_unit(char* name, size_t size)
{
    if (hi_strt == -1)
        set_hi_strt_number();
    const int n = ++hi_strt;
    // The whole field is written to the campaign file: zeros after the name.
    char text[32] = {};
    // Example: hi_strt 41 gives n 42 and VARNK042 between double quotes; n 7 gives VARNK007; n
    // 1234 keeps all four digits.
    std::snprintf(text, sizeof text, "%s%s%d\"", NAME_PREFIX, n < 10 ? "00" : n < 100 ? "0" : "", n);
    std::memset(name, 0, size);
    // At most size - 1 bytes are copied over the zeroed field, so its last byte stays zero.
    std::memcpy(name, text, std::min(size - 1, sizeof text - 1));
}

int random_pool_index(int n)
{
    return n - 1 <= 0 ? 0 : plat::rand_draw() % (n - 1);
}

void copy_crew(FULL_MOBILE_TYPE* u, int n)
{
    if (n < 1)
        return;
    const FULL_MOBILE_TYPE* donor = nullptr;
    for (int tries = 0; tries < n + 1 && donor == nullptr; ++tries) {
        const FULL_MOBILE_TYPE* m = Mobile[random_pool_index(n)];
        if (m != nullptr && m->medium == u->medium)
            donor = m;
    }
    if (donor == nullptr)
        donor = Mobile[0];
    if (donor == nullptr)
        return;
    std::memcpy(u->file_values, donor->file_values, sizeof u->file_values);
    std::memcpy(u->pilot.values, donor->pilot.values, sizeof u->pilot.values);
}

namespace {

void make_unit(Target_Site* site, int side, int type)
{
    // The constructor already links the unit into the unit list, and medium is set before
    // name_unit because name_unit branches on it.
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = static_cast<int8_t>(medium_of_type(type));
    name_unit(u);
    u->type = type;
    u->status = UNIT_OK;
    u->allegiance = side;
    u->owning_site = site;
    u->strength = 100;
    u->mission = -1;
    u->index = -1;
    u->seat = -1;
    u->home_site = static_cast<int8_t>(site->site_id);
    THR_POS_TYPE p;
    p.x = site->pos.x;
    p.y = site->pos.y;
    if (u->medium == MEDIUM_SEA) {
        p.x_off = 1024;
        p.y_off = 1024;
    }
    u->pilot.pos = p;
    u->purpose = unit_purpose(type);
    // Read before enter_mobile, so the donor comes only from units already in Mobile and is never
    // the new unit.
    const int n = Num_Mobiles;
    copy_crew(u, n);
    enter_mobile(u);
}

}  // namespace

int create_units(Target_Site* site, allegiances side, mobiletypes type, int count)
{
    // Seeding before the first constructor runs means the scan sees only units that existed before
    // this call.
    if (hi_strt == -1)
        set_hi_strt_number();
    if (Num_Mobiles >= MAX_MOBILES || site == nullptr || type < 0 || type >= NUM_UNIT_TYPES)
        return 0;
    for (int i = 0; i < count; ++i) {
        // No unit beyond the pool's last entry: those that fit are made.
        if (Num_Mobiles >= MAX_MOBILES)
            return 0;
        make_unit(site, side, type);
    }
    return 1;
}

int create_units(Target_Site* site, allegiances side, unit_purposes purpose, missmedium medium, int count)
{
    const int type = type_for(purpose, medium, side);
    if (type < 0)
        return 0;
    return create_units(site, side, static_cast<mobiletypes>(type), count);
}

void add_cargo_units()
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (s->kind != SITE_AIRFIELD)
            continue;
        const int side = s->allegiance;
        const bool east = side == 1 || side == 4;
        create_units(s, side, TRANSPORT_CLASS, MEDIUM_AIR, 2);
        // The bit makes the second purpose call pick the alternative transport. For sides 1 and 4
        // both calls give type 21, so the airfield gets 4 of it; other sides get 2 of type 1 and 3
        // of type 14.
        backdoor |= BACKDOOR_CARGO;
        create_units(s, side, TRANSPORT_CLASS, MEDIUM_AIR, east ? 2 : 3);
        // Cleared again so later purpose calls take the first type.
        backdoor &= static_cast<unsigned char>(~BACKDOOR_CARGO);
        // A type given directly: 1 of type 24 for sides 1 and 4, otherwise 3 of type 2.
        create_units(s, side, static_cast<mobiletypes>(east ? 24 : 2), east ? 1 : 3);
    }
}

void set_hi_strt_number()
{
    const size_t prefix = std::strlen(NAME_PREFIX);
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
        const char* name = u->pilot.name;
        const char* at = static_cast<const char*>(std::memchr(name, '"', sizeof u->pilot.name));
        // The name field need not be terminated: search within it only.
        while (at != nullptr) {
            const size_t off = static_cast<size_t>(at - name);
            if (off + prefix <= sizeof u->pilot.name && std::memcmp(at, NAME_PREFIX, prefix) == 0)
                break;
            // Resume after this quote; the length shrinks by off + 1, which keeps the search
            // inside the field.
            at = static_cast<const char*>(std::memchr(at + 1, '"', sizeof u->pilot.name - off - 1));
        }
        if (at == nullptr)
            continue;
        // Every digit counts, so that names numbered 1,000 and above are
        // read back whole and never repeated.
        int n = 0;
        for (size_t i = static_cast<size_t>(at - name) + prefix; i < sizeof u->pilot.name; ++i) {
            const char c = name[i];
            // Breaking once n passes 99999999 keeps n at most MAX_READ_NUMBER. Example: VARNK042
            // followed by a quote yields 42, and the quote ends the digits.
            if (c < '0' || c > '9' || n > MAX_READ_NUMBER / 10)
                break;
            n = n * 10 + (c - '0');
        }
        // This only raises hi_strt. Starting from -1, even a name numbered 0 counts, and with no
        // such name hi_strt stays -1.
        if (n > hi_strt)
            hi_strt = n;
    }
}

int is_capital_unit(mobiletypes)
{
    return 0;
}

int base::get_cptls_at_base()
{
    int n = 0;
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        // While is_capital_unit returns 0, every unit is skipped here before any owning-site
        // lookup.
        if (u->status != UNIT_OK || u->medium != MEDIUM_AIR || !is_capital_unit(u->type))
            continue;
        if (u->owning_site == nullptr)
            u->set_owning_site();
        if (u->owning_site == this)
            ++n;
    }
    return n;
}

void Set_Cptl_Units_Allwd() {}
