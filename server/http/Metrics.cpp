/*
 * Counts what the server does in process-wide atomics and renders them as Prometheus text.
 * Counting calls touch only atomics, so they can run on different threads without a lock; the one
 * mutex guards the replaceable hashing probe. Rendering reads the counters one after another while
 * counting goes on, so a page is not a snapshot of a single instant.
 */
#include "server/http/Metrics.h"

#include <cstdio>

namespace server {

namespace {

// Labels come ready-made with their braces, or empty. 17 significant digits keep whole counts
// exact up to 2^53, where a double itself stops being exact.
void Line(std::string& out, std::string_view name, std::string_view labels, double value) {
    char number[48];
    std::snprintf(number, sizeof number, "%.17g", value);
    out.append(name).append(labels).append(" ").append(number).append("\n");
}

void Header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

} // namespace

void Histogram::observe(double seconds) {
    std::size_t bucket = 0;
    // A bound belongs to its own bucket, as "le" demands: 0.005 lands in index 2, 0.03 in index 5
    // (up to 0.05), and 7 passes every bound into the extra last slot.
    while (bucket < bounds.size() && seconds > bounds[bucket])
        ++bucket;
    ++counts_[bucket];
    // Whole microseconds are summed, the fraction cut off, so the total stays an integer atomic.
    micros_ += static_cast<std::uint64_t>(seconds * 1e6);
}

void Histogram::render(std::string& out, std::string_view name, std::string_view help) const {
    Header(out, name, "histogram", help);
    const std::string bucket = std::string(name) + "_bucket";
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // Slots hold separate counts but the format wants cumulative ones: slots 2, 3, 1 are
        // printed as 2, 5, 6.
        total += counts_[i];
        char label[48];
        std::snprintf(label, sizeof label, "{le=\"%g\"}", bounds[i]);
        Line(out, bucket, label, static_cast<double>(total));
    }
    total += counts_[bounds.size()];
    Line(out, bucket, "{le=\"+Inf\"}", static_cast<double>(total));
    Line(out, std::string(name) + "_sum", "", static_cast<double>(micros_.load()) / 1e6);
    // Reuses the running total, so it equals the +Inf bucket even if observations arrive
    // meanwhile.
    Line(out, std::string(name) + "_count", "", static_cast<double>(total));
}

Metrics& Metrics::instance() {
    static Metrics metrics;
    return metrics;
}

void Metrics::countAnswer(int status, double seconds) {
    // A status outside 100 to 599 has no slot; it is still timed below.
    if (status >= 100 && status < static_cast<int>(answers_.size()))
        ++answers_[static_cast<std::size_t>(status)];
    requests_.observe(seconds);
    if (status == 429) countRefused("rate_limit");
}

void Metrics::countRefused(std::string_view limit) {
    std::size_t index = 0;
    // Stops at the last entry without comparing it, so an unknown name counts as "other".
    while (index + 1 < limits_.size() && limits_[index] != limit)
        ++index;
    ++refused_[index];
}

void Metrics::watchHashing(std::function<std::pair<int, int>()> probe) {
    std::lock_guard lock(probeMutex_);
    hashing_ = std::move(probe);
}

std::string Metrics::render() const {
    std::string out;
    Header(out, "elemora_http_requests_total", "counter", "Requests answered, by status.");
    bool any = false;
    for (std::size_t status = 100; status < answers_.size(); ++status)
        if (const auto count = answers_[status].load(); count > 0) {
            Line(out, "elemora_http_requests_total", "{code=\"" + std::to_string(status) + "\"}",
                 static_cast<double>(count));
            any = true;
        }
    if (!any) Line(out, "elemora_http_requests_total", "{code=\"200\"}", 0);
    requests_.render(out, "elemora_http_request_duration_seconds",
                     "From a request's first byte to its answer's last.");
    database_.render(
        out, "elemora_database_transaction_seconds",
        "Time requests spent in database transactions, waits for locks and connections included.");
    Header(out, "elemora_open_connections", "gauge", "Client connections open now.");
    Line(out, "elemora_open_connections", "", static_cast<double>(connections_.load()));
    std::pair<int, int> hashing{0, 0};
    {
        // The probe runs under this lock, so it must not call watchHashing or render itself.
        std::lock_guard lock(probeMutex_);
        if (hashing_) hashing = hashing_();
    }
    Header(out, "elemora_password_hashes_running", "gauge", "Password hashes being computed now.");
    Line(out, "elemora_password_hashes_running", "", hashing.first);
    Header(out, "elemora_password_hashes_waiting", "gauge", "Requests waiting for a password-hashing slot.");
    Line(out, "elemora_password_hashes_waiting", "", hashing.second);
    Header(out, "elemora_refused_total", "counter",
           "Requests and connections refused, by the limit that refused them.");
    for (std::size_t i = 0; i < limits_.size(); ++i)
        Line(out, "elemora_refused_total", "{limit=\"" + std::string(limits_[i]) + "\"}",
             static_cast<double>(refused_[i].load()));
    return out;
}

} // namespace server
