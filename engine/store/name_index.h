// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace drovane {

// Where each name stands among a vector of records: open addressing over one array of 8-byte slots,
// the names themselves read from the records through `nameAt(position)`. A million names cost one
// block and 16 MB, built and freed at once, instead of a block per name and a second copy of each.
class NameIndex {
public:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    template <class NameAt> std::size_t Find(std::string_view name, const NameAt& nameAt) const {
        if (slots_.empty()) return kAbsent;
        const std::uint32_t hash = HashOf(name);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.position == 0) return kAbsent;
            if (slot.hash == hash && nameAt(slot.position - 1) == name) return slot.position - 1;
        }
    }

    // The position the name already has, or `position`, which it is given.
    template <class NameAt> std::size_t Insert(std::string_view name, std::size_t position, const NameAt& nameAt) {
        return Insert(name, HashOf(name), position, nameAt);
    }
    // The same with the name's HashOf, worked out ahead.
    template <class NameAt>
    std::size_t Insert(std::string_view name, std::uint32_t hash, std::size_t position, const NameAt& nameAt) {
        if ((count_ + 1) * 2 > slots_.size()) Grow(count_ + 1);
        std::size_t i = hash & mask_;
        for (;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.position == 0) break;
            if (slot.hash == hash && nameAt(slot.position - 1) == name) return slot.position - 1;
        }
        slots_[i] = {hash, static_cast<std::uint32_t>(position + 1)};
        ++count_;
        return position;
    }

    static std::uint32_t HashOf(std::string_view name) {
        const std::size_t h = std::hash<std::string_view>{}(name);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // The slots are far apart in memory: fetching a few ahead lets their cache misses overlap.
    void Prefetch(std::uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
    }

    // Room for `count` names without growing on the way.
    void Reserve(std::size_t count) {
        if (count * 2 > slots_.size()) Grow(count);
    }
    void Clear() noexcept {
        slots_ = {};
        mask_ = 0;
        count_ = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0; // the record's position + 1; 0 marks an empty slot
    };

    // At most half full, so that a probe for an absent name stops after a step or two.
    void Grow(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& slot : old) {
            if (slot.position == 0) continue;
            std::size_t i = slot.hash & mask_;
            while (slots_[i].position != 0) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

} // namespace drovane
