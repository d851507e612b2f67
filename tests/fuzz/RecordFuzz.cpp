// libFuzzer entry: the record queue as the store keeps it, and the server's answer about a batch.
// Any text splits into records without fault, splitting what Join wrote gives the same records,
// and a batch never holds more than the queue.
#include "engine/Json.h"
#include "puzzle/RecordQueue.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> records = puzzle::RecordQueue::Split(text);
    if (puzzle::RecordQueue::Split(puzzle::RecordQueue::Join(records)) != records) std::abort();
    const auto batch = puzzle::RecordQueue::NextBatch(records, 12, "a-session-token", {});
    if (batch.queued.size() > records.size() || batch.sent.size() != batch.queued.size()) std::abort();
    (void)puzzle::RecordQueue::Settled(engine::Json::Parse(text), batch.sent.size());
    (void)puzzle::RecordQueue::Without(records, batch.queued);
    return 0;
}
