// The reads of one of the campaign's files by a test's loads: each open of
// it (any case, in any folder) is counted, then `then` runs when it is set,
// so that a test can change the files while a load reads them.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <strings.h>

#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "support/plan_fixture.h"

class LoadReads {
public:
    explicit LoadReads(std::string file) : file_(std::move(file))
    {
        plat::set_open_hook([this](const std::string& name) {
            if (strcasecmp(name.substr(name.find_last_of('/') + 1).c_str(), file_.c_str()) != 0)
                return;
            ++count;
            if (then)
                then();
        });
    }
    ~LoadReads() { plat::set_open_hook(nullptr); }
    LoadReads(const LoadReads&) = delete;
    LoadReads& operator=(const LoadReads&) = delete;

    // A load in campaign mode from an emptied plan, its messages caught
    // afresh and its reads counted from 0.
    int load()
    {
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        count = 0;
        return Read_Cmpn_Data();
    }

    int count = 0;
    std::function<void()> then;

private:
    std::string file_;
};
