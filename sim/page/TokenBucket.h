#pragma once
// The flood guard of one client: a bucket of `capacity` tokens refilled at `perSecond`; each
// message takes one. Time is passed in, so a test can hold the clock still.

#include <algorithm>
#include <chrono>

namespace ombrel::sim::page {

class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double capacity, double perSecond, Clock::time_point now)
        : m_capacity(capacity), m_perSecond(perSecond), m_tokens(capacity), m_last(now) {}

    bool take(Clock::time_point now)
    {
        if (now > m_last) {
            const double seconds = std::chrono::duration<double>(now - m_last).count();
            m_tokens = std::min(m_capacity, m_tokens + seconds * m_perSecond);
            m_last = now;
        }
        if (m_tokens < 1.0)
            return false;
        m_tokens -= 1.0;
        return true;
    }

private:
    double m_capacity;
    double m_perSecond;
    double m_tokens;
    Clock::time_point m_last;
};

} // namespace ombrel::sim::page
