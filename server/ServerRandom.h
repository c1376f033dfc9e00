#pragma once

#include <cstdint>

namespace server {

// The server's own generator (never the engine's, which the ride owns): one 64-bit state,
// so that the whole generator is kept in the store beside what it decided.
class ServerRandom {
public:
    explicit ServerRandom(std::uint64_t state = 0) : state_(state) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state() const { return state_; }

private:
    std::uint64_t state_;
};

}  // namespace server
