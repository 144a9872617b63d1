#pragma once
// A document that is read once and thrown away: its values, members and texts are taken from
// the calling thread's scratch arena, one bump of a pointer each, and dropped all at once when
// the outermost ScratchScope ends, without visiting them. Only a scope's own documents may be
// built in it, and none may outlive it; what a reader keeps is copied out into ordinary strings
// and lists.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json::detail {

class ScratchArena {
  public:
    struct Mark {
        size_t block = 0;
        size_t used = 0;
    };

    static ScratchArena& Current() {
        thread_local ScratchArena arena;
        return arena;
    }

    void* Allocate(size_t bytes, size_t align) {
        for (;;) {
            if (block_ < blocks_.size()) {
                size_t at = (used_ + align - 1) & ~(align - 1);
                if (at + bytes <= blocks_[block_].size) {
                    used_ = at + bytes;
                    return blocks_[block_].data.get() + at;
                }
                if (block_ + 1 < blocks_.size()) {
                    ++block_;
                    used_ = 0;
                    continue;
                }
            }
            size_t size = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
            if (size < bytes + align) size = bytes + align;
            blocks_.push_back({std::unique_ptr<std::byte[]>(new std::byte[size]), size});
            block_ = blocks_.size() - 1;
            used_ = 0;
        }
    }

    Mark Here() const { return {block_, used_}; }

    // Gives back everything allocated since `mark`; at the outermost mark, blocks beyond what a
    // usual document needs are freed too.
    void Release(Mark mark) {
        block_ = mark.block;
        used_ = mark.used;
        if (mark.block == 0 && mark.used == 0) {
            size_t kept = 0, keep = 0;
            while (keep < blocks_.size() && kept + blocks_[keep].size <= kKeptBytes) kept += blocks_[keep++].size;
            blocks_.resize(keep);
        }
    }

  private:
    static constexpr size_t kFirstBlock = 64 * 1024;
    static constexpr size_t kLargestBlock = 4 * 1024 * 1024;
    static constexpr size_t kKeptBytes = 8 * 1024 * 1024;

    struct Block {
        std::unique_ptr<std::byte[]> data;
        size_t size = 0;
    };
    std::vector<Block> blocks_;
    size_t block_ = 0;
    size_t used_ = 0;
};

// Allocates from the thread's scratch arena; giving back is the arena's, at the end of a scope.
template <class T>
struct ScratchAllocator {
    using value_type = T;
    ScratchAllocator() = default;
    template <class U>
    ScratchAllocator(const ScratchAllocator<U>&) {}
    T* allocate(size_t n) {
        return static_cast<T*>(ScratchArena::Current().Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T*, size_t) {}
    template <class U>
    bool operator==(const ScratchAllocator<U>&) const {
        return true;
    }
};

using ScratchString = std::basic_string<char, std::char_traits<char>, ScratchAllocator<char>>;
// The same document shape as Value (members in their order), kept in the scratch arena.
using ScratchValue = nlohmann::basic_json<nlohmann::ordered_map, std::vector, ScratchString, bool, std::int64_t,
                                          std::uint64_t, double, ScratchAllocator>;

// Everything a document built in the scope took from the arena is given back when it ends.
class ScratchScope {
  public:
    ScratchScope() : arena_(ScratchArena::Current()), mark_(arena_.Here()) {}
    ~ScratchScope() { arena_.Release(mark_); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

    // Parses `text` into a document living in this scope and never visited again to be freed;
    // nullptr with the parser's message in `error` when the text is not JSON.
    ScratchValue* Parse(std::string_view text, std::string& error) {
        try {
            auto* doc = static_cast<ScratchValue*>(
                arena_.Allocate(sizeof(ScratchValue), alignof(ScratchValue)));
            return new (doc) ScratchValue(ScratchValue::parse(text.begin(), text.end()));
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return nullptr;
        }
    }

  private:
    ScratchArena& arena_;
    ScratchArena::Mark mark_;
};

}  // namespace engine::json::detail
