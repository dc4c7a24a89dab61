#pragma once
// Probe: a component that writes each lifecycle step it receives into a shared journal as
// "<label>.<step>", so tests can compare the exact order of steps.

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(Journal& journalRef, std::string probeLabel) : journal(&journalRef), label(std::move(probeLabel)) {}

    void OnCreate() override { Write("create"); }
    void OnEnable() override { Write("enable"); }
    void OnStart() override { Write("start"); }
    void OnUpdate() override {
        if (recordUpdates) Write("update");
    }
    void OnLateUpdate() override {
        if (recordUpdates) Write("late");
    }
    void OnDisable() override { Write("disable"); }
    void OnDestroy() override { Write("destroy"); }

    bool recordUpdates = true;

protected:
    void Write(const std::string& step) { journal->push_back(label + "." + step); }

private:
    Journal* journal;
    std::string label;
};

/// Entries of the journal that start with the prefix, in order.
inline Journal Only(const Journal& journal, const std::string& prefix) {
    Journal picked;
    for (const std::string& entry : journal)
        if (entry.rfind(prefix, 0) == 0) picked.push_back(entry);
    return picked;
}

}  // namespace testing_support
