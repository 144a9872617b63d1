// date.h's stream parser trips a false maybe-uninitialized warning in g++ 12 at -O2.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/core/Clock.h"

#include <cstdio>
#include <future>
#include <mutex>
#include <stdexcept>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    Clock::TimePoint base{};
    int64_t nanosAtSet = 0;
    std::chrono::system_clock::duration offset{};
    const date::time_zone* zone = nullptr;
};

ClockState& S() {
    static ClockState s;
    return s;
}

}  // namespace

// A fixed clock adds the frame time passed since Set. Set to 12:00:00 with the frame clock at 5 s,
// then advanced by an hour, it reads 13:00:03 at 8 s.
Clock::TimePoint Clock::UtcNow() {
    auto& s = S();
    if (!s.fixed) return std::chrono::system_clock::now() + s.offset;
    auto elapsed = std::chrono::nanoseconds(Time::unscaledNanos - s.nanosAtSet);
    return s.base + s.offset + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

const date::time_zone* Clock::Zone() {
    auto& s = S();
    // The zone is looked up once and kept, so a later change of the machine's zone goes unnoticed
    // until UseSystem clears it.
    if (!s.zone) {
        try {
            s.zone = date::current_zone();
        } catch (const std::exception&) {
            s.zone = date::locate_zone("UTC");
        }
    }
    return s.zone;
}

void Clock::PrepareZones() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only the library's own database is touched (its loading is thread-safe); the clock's
        // state stays the UI thread's. The program's end waits for a read still under way.
        static auto ready = std::async(std::launch::async, [] {
            try {
                (void)date::current_zone()->to_local(std::chrono::system_clock::now());
            } catch (const std::exception&) {
                // Zone() falls back to UTC when it asks again.
            }
        });
    });
}

std::string Clock::ZoneName() { return std::string(Zone()->name()); }

Clock::LocalTime Clock::ToLocal(TimePoint utc) { return Zone()->to_local(utc); }
// When clocks go back, a local time can occur twice, and earliest picks the first. A time skipped
// when clocks go forward maps to the moment of the change instead of throwing.
Clock::TimePoint Clock::FromLocal(LocalTime local) { return Zone()->to_sys(local, date::choose::earliest); }

Clock::LocalTime Clock::LocalNow() { return ToLocal(UtcNow()); }

date::year_month_day Clock::TodayLocal() { return date::year_month_day{date::floor<date::days>(LocalNow())}; }

date::weekday Clock::WeekdayLocal() { return date::weekday{date::floor<date::days>(LocalNow())}; }

int64_t Clock::UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(UtcNow().time_since_epoch()).count();
}

void Clock::Set(TimePoint utc) {
    auto& s = S();
    s.fixed = true;
    s.base = utc;
    // Drops earlier Advance calls, so the calendar starts exactly at utc.
    s.offset = {};
    s.nanosAtSet = Time::unscaledNanos;
}

void Clock::SetLocal(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &tail);
    auto ymd = date::year{y} / mo / d;
    // The extra %c catches trailing text: "2026-12-27 23:59:00Z" gives 7 fields and is refused, as
    // is a short text with fewer than 6. Second 60 is accepted and carries over, so 23:59:60
    // becomes midnight of the next day.
    if (n != 6 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) {
        throw std::invalid_argument("not a local date and time: " + text);
    }
    LocalTime local =
        date::local_days{ymd} + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(sec);
    Set(FromLocal(local));
}

void Clock::Advance(std::chrono::system_clock::duration d) { S().offset += d; }

// An unknown name makes locate_zone throw before the assignment, so the previous zone stays.
void Clock::SetZone(const std::string& name) { S().zone = date::locate_zone(name); }

// The fresh state also drops the offset and the cached zone, which Zone() then looks up again.
void Clock::UseSystem() { S() = ClockState{}; }

}  // namespace engine
