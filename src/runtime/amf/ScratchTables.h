// The tables a codec fills while it works, handed on to the next codec of the same thread. Codecs are
// made for each message; growing their tables anew each time, and handing the large blocks back to
// the heap after (which then shrinks and grows its top over and over), would cost a large message
// more than the coding itself. A thread keeps a few sets of tables, each emptied when handed back and
// dropped when it holds more than `Tables::MAX_KEPT_BYTES`.
//
// `Tables` gives `clear()` (empties, keeps the room) and `bytes()` (the room it holds).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

template <class Tables>
class ScratchTables {
public:
    ScratchTables() : _tables(take()) {}
    ~ScratchTables() { give(std::move(_tables)); }
    ScratchTables(const ScratchTables&) = delete;
    ScratchTables& operator=(const ScratchTables&) = delete;

    Tables& operator*() const { return *_tables; }
    Tables* operator->() const { return _tables.get(); }

private:
    static constexpr size_t KEPT = 4;  // sets kept by one thread (codecs may nest)

    struct Kept {
        std::vector<std::unique_ptr<Tables>> sets;
        ~Kept() { closed() = true; }
    };
    static Kept& kept() {
        thread_local Kept k;
        return k;
    }
    // Set once the thread's kept sets are gone, so that a codec that outlives them frees its own.
    static bool& closed() {
        static constinit thread_local bool c = false;
        return c;
    }

    static std::unique_ptr<Tables> take() {
        if (!closed()) {
            auto& sets = kept().sets;
            if (!sets.empty()) {
                auto t = std::move(sets.back());
                sets.pop_back();
                return t;
            }
        }
        return std::make_unique<Tables>();
    }
    static void give(std::unique_ptr<Tables> t) noexcept {
        t->clear();
        if (closed() || t->bytes() > Tables::MAX_KEPT_BYTES) return;
        auto& sets = kept().sets;
        if (sets.size() >= KEPT) return;
        try {
            sets.push_back(std::move(t));
        } catch (...) {  // no room to keep it: it is freed
        }
    }

    std::unique_ptr<Tables> _tables;
};

}  // namespace rt
