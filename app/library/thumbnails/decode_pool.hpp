#pragma once
// The thumbnail decoders' data-parallel pool: a oneTBB arena whose threads carry the names
// "thumbnail-decode-{}". Kept behind this type so that headers seen by Qt code don't include
// oneTBB (whose names collide with Qt's keyword macros).
#include <functional>
#include <memory>

namespace vantrel::library::thumbnails {

class DecodePool {
public:
    explicit DecodePool(unsigned threads);
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Runs the work inside the arena (in place on one of its threads) and waits for it.
    void execute(const std::function<void()>& work);
    unsigned threads() const { return threads_; }

private:
    struct Arena;
    std::unique_ptr<Arena> arena_;
    unsigned threads_;
};

}  // namespace vantrel::library::thumbnails
