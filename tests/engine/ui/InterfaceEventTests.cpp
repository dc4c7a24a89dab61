/*
 * Checks the order in which an event calls its listeners, and that adding or removing listeners
 * from inside a call takes effect on the next raise, not the current one. Each listener appends
 * its name and argument to a shared log, which is compared in full after each raise.
 */
#include "engine/ui/InterfaceEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

struct Listener {
    void Heard(int v) { log->push_back("member " + std::to_string(v)); }
    std::vector<std::string>* log;
};

TEST(InterfaceEventTest, BoundListenersRunFirstAndRaisesUseASnapshot) {
    engine::InterfaceEvent<int> event;
    std::vector<std::string> log;
    Listener member{&log};
    // Captured by reference, so the first listener reads the id that is assigned below, after its
    // own registration.
    engine::ListenerId removed{};
    event.AddListener([&](int v) {
        log.push_back("first " + std::to_string(v));
        event.AddListener([&](int w) { log.push_back("late " + std::to_string(w)); });
        event.RemoveListener(removed);
    });
    removed = event.AddListener([&](int v) { log.push_back("removed " + std::to_string(v)); });
    event.AddListener(&member, &Listener::Heard);
    event.AddBoundListener([&](int v) { log.push_back("bound " + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"bound 1", "first 1", "removed 1", "member 1"}));

    log.clear();
    event.RemoveListener(&member, &Listener::Heard);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"bound 2", "first 2", "late 2"}));

    log.clear();
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"bound 3"}));
}

}  // namespace
}  // namespace ui_test
