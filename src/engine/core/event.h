/*
 * Calls listeners in the order they were added, and lets a listener add, remove or clear listeners
 * while it is being called. depth_ counts the raises under way: until the outermost one ends,
 * additions wait in pending_ and removals only clear a flag. Compact then settles both.
 */
#pragma once
// A multicast callback list. Listeners added or removed while it is being raised take effect for
// the next raise; raising allocates nothing.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = uint32_t;

    Id Add(Listener listener) {
        const Id id = ++lastId_;
        (depth_ == 0 ? entries_ : pending_).push_back({id, std::move(listener), true});
        return id;
    }
    void Remove(Id id) {
        for (auto& e : entries_) {
            if (e.id == id) e.live = false;
        }
        for (auto& e : pending_) {
            if (e.id == id) e.live = false;
        }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.live = false;
        for (auto& e : pending_) e.live = false;
        if (depth_ == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        // Nothing is appended to or erased from entries_ while depth_ is above 0, so the indices
        // stay good even through nested raises.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // The flag is read just before each call, so a listener removed earlier in this raise
            // is already skipped.
            if (entries_[i].live) entries_[i].fn(args...);
        }
        if (--depth_ == 0) Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.live ? 1 : 0;
        for (const auto& e : pending_) n += e.live ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        Id id;
        Listener fn;
        bool live;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        for (auto& e : pending_) {
            if (e.live) entries_.push_back(std::move(e));
        }
        pending_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  // added while raising
    Id lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
