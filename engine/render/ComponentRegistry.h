#pragma once
// ComponentRegistry<T>: the components of one kind that exist in an engine, in creation order,
// for the passes that visit all of them (draw lists, ray casts). A component joins when it is
// constructed and leaves when it is freed; leaving is O(1) and the list is compacted lazily.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    void Add(T& item) {
        item.registrySlot = items.size();
        items.push_back(&item);
        ++changes;
    }
    void Remove(T& item) {
        if (item.registrySlot >= items.size() || items[item.registrySlot] != &item) return;
        items[item.registrySlot] = nullptr;
        ++holes;
        ++changes;
    }
    /// Counts joins and leaves: a list picked from the registry holds while it stays the same.
    uint64_t membershipChanges() const { return changes; }
    /// Every registered component, oldest first. Valid until the next Add or Remove.
    const std::vector<T*>& all() {
        if (holes > 0) Compact();
        return items;
    }
    std::size_t size() const { return items.size() - holes; }
    /// The slots as they are, freed ones empty, before all() closes the gaps (keeping the order);
    /// for lists kept beside the registry that close theirs the same way.
    const std::vector<T*>& slotsWithGaps() const { return items; }

private:
    void Compact() {
        std::size_t kept = 0;
        for (T* item : items) {
            if (item == nullptr) continue;
            item->registrySlot = kept;
            items[kept++] = item;
        }
        items.resize(kept);
        holes = 0;
    }

    std::vector<T*> items;
    std::size_t holes = 0;
    uint64_t changes = 0;
};

}  // namespace engine
