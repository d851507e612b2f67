/*
 * Decides whether a login answer, a friends list or a leaderboard can be used, before a caller
 * takes values from it. Each function runs its tests on one AnswerCheck for the answer itself,
 * then gives nested objects and list entries a check of their own. The first nested check that
 * fails is returned in place of the outer one, so the reported problem names the part at fault.
 */
#include "online/AnswerChecks.h"

#include "online/FlowerRecord.h"

#include <string>
#include <utility>

namespace online {

// Everything of a login answer the game stores, checked before any of it is.
AnswerCheck CheckLoginAnswer(const engine::Json& answer) {
    AnswerCheck check("login answer", answer);
    check.Text("token", 512)
        .Text("name", 256)
        .OptionalText("name_formatted", 256)
        .Integer("id", 1, 2'147'483'647)
        .OptionalInteger("num_friend_requests", 0, 1'000'000)
        .OptionalText("controls", 1024)
        .OptionalText("preferences", 64 * 1024);
    // The scores are looked at only when they form an object, and each of the four figures in it
    // may be missing.
    if (check.Ok() && answer["high_score"].IsObject()) {
        AnswerCheck scores("login answer high_score", answer["high_score"]);
        for (const char* member : {"score", "speed", "score_index", "speed_index"})
            scores.OptionalInteger(member, 0, 2'147'483'647);
        if (!scores.Ok()) return scores;
    }
    // A flower that is present must pass as a whole, or the entire login answer is refused with
    // the flower's problem.
    if (check.Ok() && !answer["flower"].IsNull()) {
        AnswerCheck flower = online::CheckFlowerRecord(answer["flower"], "login answer flower");
        if (!flower.Ok()) return flower;
    }
    return check;
}

// The list answer: the requests and the friends, each with an id and a name to show.
AnswerCheck CheckFriendsList(const engine::Json& answer) {
    AnswerCheck check("friends list", answer);
    for (const char* list : {"requests", "friends"}) {
        if (!check.Ok()) return check;
        const engine::Json people = answer[list];
        // Both lists must be arrays: an empty one passes, a missing one refuses the answer.
        if (!people.IsArray()) return AnswerCheck(std::string("friends list ") + list, engine::Json());
        for (std::size_t i = 0; i < people.Size(); ++i) {
            AnswerCheck person(std::string("friends list ") + list + " entry", people[i]);
            person.Integer("id", 1, 2'147'483'647).Text("name_formatted", 256);
            if (!person.Ok()) return person;
        }
    }
    return check;
}

// The two tables and where they start: each row a name to show and its figure.
AnswerCheck CheckLeaderboard(const engine::Json& answer) {
    AnswerCheck check("leaderboard", answer);
    check.OptionalInteger("score_offset", 0, 2'147'483'647).OptionalInteger("speed_offset", 0, 2'147'483'647);
    for (const auto& [list, figure] :
         {std::pair{"high_scores", "score"}, std::pair{"high_speeds", "speed"}}) {
        const engine::Json rows = answer[list];
        if (!check.Ok()) return check;
        // An absent table is skipped, while one of 1001 rows is refused.
        if (rows.IsNull()) continue;
        if (!rows.IsArray() || rows.Size() > 1000)
            return AnswerCheck(std::string("leaderboard ") + list, engine::Json());
        for (std::size_t i = 0; i < rows.Size(); ++i) {
            AnswerCheck row(std::string("leaderboard ") + list + " row", rows[i]);
            row.Text("name_formatted", 256).Integer(figure, 0, AnswerCheck::kMaxAmount);
            if (!row.Ok()) return row;
        }
    }
    return check;
}

} // namespace online
