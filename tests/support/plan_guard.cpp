// Fails every test that leaves plan objects behind (missions, flights,
// groups, sites, units, list rows and what the plan's counts count), and
// empties the plan afterwards so the next test starts clean. Linked into
// every test program.
#include <gtest/gtest.h>

#include <string>

#include "model/alleg_array.h"
#include "model/lists.h"
#include "model/sim_conditions.h"
#include "support/plan_fixture.h"

namespace {

int linked(const dblink* head)
{
    int n = 0;
    for (; head != nullptr; head = head->next)
        ++n;
    return n;
}

template <class T, int N>
int entries(T* const (&table)[N])
{
    int n = 0;
    for (T* p : table)
        if (p != nullptr)
            ++n;
    return n;
}

// What the plan still holds, as "name count" items; empty when nothing.
std::string leftovers()
{
    std::string s;
    auto note = [&s](const char* what, long n) {
        if (n != 0)
            s += std::string(s.empty() ? "" : ", ") + what + " " + std::to_string(n);
    };
    note("missions", linked(mis_start));
    note("flights", linked(flts_start));
    note("groups", linked(grps_start));
    note("sites", linked(tgts_start));
    note("units", linked(mob_start));
    note("Qty_Pl_Ms", Qty_Pl_Ms);
    note("Qty_Sh_Ms", Qty_Sh_Ms);
    note("Qty_Gr_Ms", Qty_Gr_Ms);
    note("Num_Missions", Num_Missions);
    note("airbase_qty", airbase_qty);
    note("port_qty", port_qty);
    note("other_tgt_qty", other_tgt_qty);
    note("Num_Mobiles", Num_Mobiles);
    note("Total_Air_Flights", Total_Air_Flights);
    note("Total_Sea_Groups", Total_Sea_Groups);
    note("Total_Grd_Groups", Total_Grd_Groups);
    note("mission-list rows", entries(air_mssns) + entries(sea_mssns) + entries(grd_mssns));
    note("base records", entries(base_ref));
    note("site descriptions", entries(tgt_des));
    note("victory conditions", entries(sim_cond));
    note("alliance rows", entries(Alleg_Array));
    return s;
}

class plan_guard : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::string left = leftovers();
        if (left.empty())
            return;
        ADD_FAILURE() << "The test left plan objects behind: " << left;
        plan_test::clear_test_plan();
    }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new plan_guard);
    return true;
}();

}  // namespace
