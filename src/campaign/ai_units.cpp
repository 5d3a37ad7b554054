/*
 * Keeps one shared owned_units index alive while any scope is open, counting nested scopes in
 * open_index_scopes. current() hands out that index, or a fresh one when no scope holds one. enter
 * files each unit a walk reaches under its owning site, and forget_from drops the pool's tail and
 * rewinds the walk to it.
 */
#include "campaign/ai_units.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

std::unique_ptr<owned_units>& held()
{
    static std::unique_ptr<owned_units> index;
    return index;
}

int open_index_scopes = 0;

}  // namespace

owned_units::owned_units() = default;

owned_units& owned_units::current()
{
    std::unique_ptr<owned_units>& index = held();
    // Outside any scope, each call discards the previous index and builds a new one.
    if (open_index_scopes == 0 || index == nullptr)
        index.reset(new owned_units());
    return *index;
}

owned_units::scope::scope()
{
    if (open_index_scopes++ == 0)
        held().reset(new owned_units());
}

owned_units::scope::~scope()
{
    if (--open_index_scopes == 0)
        held().reset();
}

void owned_units::enter(FULL_MOBILE_TYPE* u)
{
    if (u->owning_site == nullptr)
        u->set_owning_site(grid_);
    if (u->owning_site != nullptr)
        by_site_[u->owning_site].push_back(u);
}

void owned_units::forget_from(int first)
{
    if (first < 0 || first >= walked_)
        return;
    std::unordered_set<const FULL_MOBILE_TYPE*> leaving;
    for (int i = first; i < walked_ && i < Num_Mobiles; ++i)
        leaving.insert(Mobile[i]);
    for (auto& [site, list] : by_site_)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&leaving](const FULL_MOBILE_TYPE* u) { return leaving.count(u) != 0; }),
                   list.end());
    walked_ = first;
}
