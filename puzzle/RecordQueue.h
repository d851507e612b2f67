#pragma once
#include "engine/Json.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

// The game records waiting for the server, oldest first: JSON record objects joined by ",", as
// the local store keeps them. A record leaves only when the server said it has it; none is
// dropped because of whose session it was played in.
class RecordQueue {
public:
    // The queued records, one text each; anything between or around whole objects is dropped.
    static std::vector<std::string> Split(std::string_view queue);
    static std::string Join(const std::vector<std::string>& records);

    struct Batch {
        std::vector<std::string> queued; // the records as the queue holds them
        std::vector<std::string> sent;   // the same, as sent (signed for this session)
        int otherAccounts = 0;           // kept back: played by another account on this device
        int signedAgain = 0;             // played in an ended session of this player
        int unreadable = 0;              // kept back: not a record the server could read
    };

    // The next batch of player `userId` in the session of `token`: at most the server's cap, oldest
    // first, leaving out the records in `tried`. A record of this player whose check value binds an
    // ended session is signed again for this one; the records of other accounts wait for theirs.
    static Batch NextBatch(const std::vector<std::string>& queue, int userId, std::string_view token,
                           const std::set<std::string>& tried);

    // For each record sent, whether the answer settles it: the server has it ("accepted" or
    // "duplicate") or will never take it ("unverified", "outdated"); nothing when the answer does
    // not say it of every record. A refusal (`refusal`: an error status) stored nothing, so only
    // the records it will never take are settled by it.
    static std::optional<std::vector<bool>> Settled(const engine::Json& answer, std::size_t sent,
                                                    bool refusal = false);

    // The queue without `settled` (each taken out once).
    static std::vector<std::string> Without(std::vector<std::string> queue,
                                            const std::vector<std::string>& settled);
};

} // namespace puzzle
