#pragma once
// InterfaceEvent<Args...>: the listener lists of an interface control's event (a button's click,
// a toggle's or slider's value change). Listeners wired by the scene configuration run first, in
// their configured order, then listeners added by code in the order added. RemoveAllListeners
// clears only the code-added ones, so scene wiring survives code that rewires a control.
// A raise runs the listeners present when it began; a listener that throws ends the raise and the
// failure reaches whoever raised the event.

#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// Names one code-added listener for RemoveListener.
struct ListenerId {
    uint64_t value = 0;
    friend bool operator==(const ListenerId&, const ListenerId&) = default;
};

template <class... Args>
class InterfaceEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// A listener wired by the scene configuration; never removed by code.
    void AddBoundListener(Listener listener) {
        Entry entry;
        entry.listener = std::move(listener);
        bound.push_back(std::move(entry));
    }

    ListenerId AddListener(Listener listener) {
        Entry entry;
        entry.listener = std::move(listener);
        entry.id = ++lastId;
        added.push_back(std::move(entry));
        return ListenerId{lastId};
    }
    /// A method of an engine object (or any receiver); skipped once the object is destroyed.
    template <class R>
    void AddListener(R* receiver, void (R::*method)(Args...)) {
        Entry entry;
        entry.listener = [receiver, method](Args... args) { (receiver->*method)(args...); };
        entry.receiver = receiver;
        std::memcpy(entry.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, R>) entry.life = receiver->lifeRecord();
        added.push_back(std::move(entry));
    }

    void RemoveListener(ListenerId id) {
        std::erase_if(added, [id](const Entry& e) { return e.id == id.value; });
    }
    /// Removes the last registration of this (receiver, method) pair.
    template <class R>
    void RemoveListener(R* receiver, void (R::*method)(Args...)) {
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(method));
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            if (it->receiver == receiver && it->method == bytes) {
                added.erase(std::next(it).base());
                return;
            }
        }
    }
    /// Takes over another event's scene-bound listeners (a cloned control keeps its wiring).
    void CopyBoundListenersFrom(const InterfaceEvent& other) { bound = other.bound; }
    /// Clears the code-added listeners; scene-bound ones stay.
    void RemoveAllListeners() { added.clear(); }

    void Invoke(Args... args) const {
        if (bound.empty() && added.empty()) return;
        std::vector<Entry> snapshot;
        snapshot.reserve(bound.size() + added.size());
        snapshot.insert(snapshot.end(), bound.begin(), bound.end());
        snapshot.insert(snapshot.end(), added.begin(), added.end());
        for (const Entry& entry : snapshot) {
            if (entry.life && entry.life->destroyed) continue;
            entry.listener(args...);
        }
    }

    std::size_t boundCount() const { return bound.size(); }
    std::size_t addedCount() const { return added.size(); }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Listener listener;
        uint64_t id = 0;
        const void* receiver = nullptr;
        MethodBytes method{};
        std::shared_ptr<detail::Life> life;
    };

    std::vector<Entry> bound;
    std::vector<Entry> added;
    uint64_t lastId = 0;
};

}  // namespace engine
