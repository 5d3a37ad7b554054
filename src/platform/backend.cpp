/*
 * Keeps the backend in force, falling back to a null backend that shows nothing and whose clock
 * moves only through sleep_ms. It also paces the presents that drawing triggers.
 */
#include "platform/backend.h"

namespace plat {
namespace {

class NullBackend final : public Backend {
public:
    void present() override {}
    void pump() override {}
    uint64_t now_ms() override { return clock_ms_; }
    void sleep_ms(uint32_t ms) override { clock_ms_ += ms; }

private:
    uint64_t clock_ms_ = 0;
};

NullBackend null_backend;
Backend* current = &null_backend;
uint64_t last_present_ms = 0;
uint64_t visual_changes = 0;

constexpr uint64_t kPresentIntervalMs = 20;

}  // namespace

Backend& backend() { return *current; }

void set_backend(Backend* b)
{
    // A null pointer brings back the null backend; the pacing restarts from 0 to match the new
    // backend's clock.
    current = b ? b : &null_backend;
    last_present_ms = 0;
}

uint64_t visual_serial() { return visual_changes; }

void visual_touched()
{
    ++visual_changes;
    uint64_t now = current->now_ms();
    // With the 20 ms interval, drawing at 100 ms after a present at 85 shows nothing, while
    // drawing at 105 ms presents.
    if (now - last_present_ms >= kPresentIntervalMs) {
        last_present_ms = now;
        current->keep_alive();
        current->present_drawing();
    }
}

void present_now()
{
    ++visual_changes;
    // Resetting the pacing time here holds off the next drawing-triggered present for 20 ms.
    last_present_ms = current->now_ms();
    current->present();
}

void note_event(const char* name)
{
    current->event(name);
}

}  // namespace plat
