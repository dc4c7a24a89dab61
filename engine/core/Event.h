#pragma once
// Event<Args...>: a multicast notification. Handlers are identified by (receiver, method), so the
// same pair added twice runs twice and Remove takes out the last occurrence. A raise runs the
// handlers present when it began, in the order they were added; a throwing handler stops the raise
// and the failure reaches the raiser. Handlers on engine objects that were destroyed are skipped.

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <class R>
    void Add(R* receiver, void (R::*method)(Args...)) {
        entries.push_back(MakeEntry(receiver, method));
    }
    template <class R>
    void Remove(R* receiver, void (R::*method)(Args...)) {
        RemoveLast(MakeEntry(receiver, method));
    }

    /// A lambda handler needs a token that names it for removal (usually the subscribing object).
    void Add(const void* token, Function handler) { entries.push_back(Entry{token, {}, std::move(handler), nullptr}); }
    void Remove(const void* token) { RemoveLast(Entry{token, {}, {}, nullptr}); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot) {
            if (entry.life && entry.life->destroyed) continue;
            entry.handler(args...);
        }
    }

    void Clear() { entries.clear(); }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    /// Number of registrations of this exact (receiver, method) pair.
    template <class R>
    int Count(R* receiver, void (R::*method)(Args...)) const {
        const Entry probe = MakeEntry(receiver, method);
        int count = 0;
        for (const Entry& entry : entries) count += Same(entry, probe) ? 1 : 0;
        return count;
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        const void* receiver;
        MethodBytes method;
        Function handler;
        std::shared_ptr<detail::Life> life;
    };

    template <class R>
    static Entry MakeEntry(R* receiver, void (R::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member function pointer too large");
        Entry entry{receiver, {}, [receiver, method](Args... args) { (receiver->*method)(args...); }, nullptr};
        std::memcpy(entry.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, R>) entry.life = receiver->lifeRecord();
        return entry;
    }

    static bool Same(const Entry& a, const Entry& b) { return a.receiver == b.receiver && a.method == b.method; }

    void RemoveLast(const Entry& probe) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (Same(*it, probe)) {
                entries.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> entries;
};

}  // namespace engine
