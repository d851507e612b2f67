#pragma once
#include "engine/Json.h"
#include "online/ServerAnswer.h"

namespace online {

// The checks of the online answers, each before any of its answer is used (the garden's flower
// and bee records are checked in garden/FlowerRecord).

// A login answer: its session, name and id, the high scores and the flower it brings.
AnswerCheck CheckLoginAnswer(const engine::Json& answer);
// The friends list: the requests and the friends, each with an id and a name to show.
AnswerCheck CheckFriendsList(const engine::Json& answer);
// The leaderboard: two tables of names and figures, and where each starts.
AnswerCheck CheckLeaderboard(const engine::Json& answer);

} // namespace online
